#pragma once

#include "storage/key_value_store.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::storage {

// What an incoming slot does to a stored slot with the same id.
enum class ImportMode {
    Newest,    // the one saved later wins
    Incoming,  // the incoming one wins
    Keep,      // the stored one stays
};

// Pasted text larger than this is refused before parsing; far more than the
// program ever exports.
inline constexpr std::size_t kMaxImportBytes = 16u * 1024u * 1024u;

struct ImportResult {
    bool ok = false;
    int accepted = 0;
    int skipped = 0;
    int conflicts = 0;
    std::string error;  // when not ok: the parser's message or a shape message
};

// Imports an export ({saves: [...]}) or a bare list of slots into the data
// screen's list. Malformed text changes nothing; neither does an import that
// accepts no slot.
ImportResult importSlots(KeyValueStore& store, std::string_view text, ImportMode mode = ImportMode::Newest);

// The message for pasted text over kMaxImportBytes.
std::string tooLargeMessage();

}  // namespace orv::storage
