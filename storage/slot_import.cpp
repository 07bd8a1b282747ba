/*
 * Merges slots from pasted text into the stored list. The text is size-checked, parsed with the
 * depth limit, and must be a list or an object whose saves member is a list. Each entry is read
 * through dataSlotFromRecord and matched by id against the stored slots, with the mode deciding
 * conflicts. The merged list is sorted newest first and written only when some slot was accepted.
 */
#include "storage/slot_import.h"

#include "storage/data_slots.h"
#include "storage/store_access.h"

#include <algorithm>

namespace orv::storage {

namespace {

constexpr const char* kShapeError = "格式应为 { saves: [] } 或数组";

ImportResult failure(std::string error) {
    ImportResult out;
    out.error = std::move(error);
    return out;
}

}  // namespace

std::string tooLargeMessage() {
    // With the 16 MiB limit, 16 * 1024 * 1024 / (1024 * 1024) gives 16.
    return "内容过大（超过 " + std::to_string(kMaxImportBytes / (1024 * 1024)) + " MB）";
}

ImportResult importSlots(KeyValueStore& store, std::string_view text, ImportMode mode) {
    if (text.size() > kMaxImportBytes) return failure(tooLargeMessage());
    std::string parseError;
    const auto parsed = parseStoredJson(text, &parseError);
    if (!parsed) return failure(parseError);

    const Json* incoming = nullptr;
    if (parsed->is_array()) {
        incoming = &*parsed;
    } else if (parsed->is_object()) {
        const auto saves = parsed->find("saves");
        if (saves != parsed->end() && saves->is_array()) incoming = &*saves;
    }
    if (!incoming) return failure(kShapeError);

    std::vector<SaveSlot> slots = readSlots(store).rows;
    ImportResult result;
    result.ok = true;
    for (const Json& record : *incoming) {
        auto slot = dataSlotFromRecord(record);
        if (!slot) {
            ++result.skipped;
            continue;
        }
        const auto existing =
            std::find_if(slots.begin(), slots.end(), [&](const SaveSlot& s) { return s.id == slot->id; });
        if (existing == slots.end()) {
            slots.push_back(std::move(*slot));
            ++result.accepted;
            continue;
        }
        ++result.conflicts;
        const bool replace =
            mode == ImportMode::Incoming || (mode == ImportMode::Newest && slot->savedAt > existing->savedAt);
        if (replace) {
            *existing = std::move(*slot);
            ++result.accepted;
        } else {
            ++result.skipped;
        }
    }
    if (result.accepted == 0) return result;

    std::stable_sort(slots.begin(), slots.end(),
                     [](const SaveSlot& a, const SaveSlot& b) { return a.savedAt > b.savedAt; });
    writeSlots(store, std::move(slots));
    return result;
}

}  // namespace orv::storage
