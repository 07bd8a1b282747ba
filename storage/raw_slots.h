#pragma once

#include "storage/key_value_store.h"

#include <cstddef>
#include <string>
#include <string_view>

// The slot list as raw text, for the platform and diagnostics panel: no
// validation and no checksums, so a learner or teacher can repair by hand.
namespace orv::storage {

// The stored text unchanged, or "[]" when there is none.
std::string rawSlotsText(const KeyValueStore& store);

struct ReplaceResult {
    bool ok = false;
    std::size_t count = 0;  // records in the stored list
    std::string error;
};

// Stores the text unchanged when it is a JSON list; otherwise changes nothing
// and gives the parser's message or the shape message.
ReplaceResult replaceSlotsFromText(KeyValueStore& store, std::string_view text);

}  // namespace orv::storage
