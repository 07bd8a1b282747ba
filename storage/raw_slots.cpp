/*
 * Reads and replaces the stored slot list as raw text, checking only its size, JSON nesting and
 * syntax, and that the top level is a list.
 */
#include "storage/raw_slots.h"

#include "storage/keys.h"
#include "storage/slot_import.h"
#include "storage/store_access.h"

namespace orv::storage {

std::string rawSlotsText(const KeyValueStore& store) {
    return readTextOr(store, keys::kSaves, "[]");
}

ReplaceResult replaceSlotsFromText(KeyValueStore& store, std::string_view text) {
    ReplaceResult result;
    if (text.size() > kMaxImportBytes) {
        result.error = tooLargeMessage();
        return result;
    }
    const auto parsed = parseStoredJson(text, &result.error);
    if (!parsed) return result;
    if (!parsed->is_array()) {
        result.error = "存档格式应为 JSON 数组";
        return result;
    }
    // The given text itself is stored, not a re-serialised copy, and the entries inside the list
    // are not checked.
    writeText(store, keys::kSaves, text);
    result.ok = true;
    result.count = parsed->size();
    return result;
}

}  // namespace orv::storage
