#pragma once

#include "common/clock.h"
#include "storage/key_value_store.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace orv::storage {

struct OpenedStore {
    std::unique_ptr<KeyValueStore> store;  // never null
    // One line for the log when the program runs on something other than the
    // intact file (a fresh file after setting a damaged one aside, or memory).
    std::optional<std::string> warning;
};

// The store the program runs on. A missing file (and its folder) is created.
// A damaged file is renamed aside with a time stamp, never deleted, and a
// fresh file takes its place. When no file can be used the program runs on a
// MemoryStore, which loses everything at exit; the warning says so.
OpenedStore openStore(const std::filesystem::path& file, const Clock& clock);

}  // namespace orv::storage
