#pragma once

#include "common/clock.h"

#include <cstdint>
#include <string>

namespace orv::storage {

// UTC time in the ISO-8601 form exports carry: "2026-11-26T08:05:09.042Z".
std::string isoTimestamp(std::int64_t epochMs);

// Local time as "YYYYMMDD-HHMMSS", safe in a file name.
std::string fileTimeStamp(const Clock& clock);

}  // namespace orv::storage
