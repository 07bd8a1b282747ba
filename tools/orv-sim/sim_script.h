#pragma once

#include "common/json.h"

#include <optional>
#include <string>

namespace orv::sim {

// Runs a script of the headless run driver: builds the run (from
// rhythm/difficulty/seed or from a saved-run record), plays its steps and
// returns {snapshots, final, record, events, log}. A malformed script, an
// unknown op or a bad argument gives nothing and one line in `error`.
std::optional<Json> runScript(const Json& script, std::string& error);

}  // namespace orv::sim
