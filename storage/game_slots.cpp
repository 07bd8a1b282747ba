/*
 * Gives the game its view of the save slots: listSlots decodes each record with
 * gameSlotFromRecord, checks no checksum and orders by savedAt, newest first. Add, overwrite and
 * delete each read through listSlots and write the result with writeSlotList, so a record that
 * does not decode is removed from the store by any write. Add and overwrite clear the custom name
 * and order and reseal the record before writing.
 */
#include "storage/game_slots.h"

#include "storage/slot_list.h"

#include <algorithm>

namespace orv::storage {

std::vector<SaveSlot> listSlots(const KeyValueStore& store) {
    std::vector<SaveSlot> slots;
    for (const Json& record : readSlotRecords(store)) {
        // Records that do not decode are skipped silently.
        if (auto slot = gameSlotFromRecord(record)) slots.push_back(std::move(*slot));
    }
    std::stable_sort(slots.begin(), slots.end(),
                     [](const SaveSlot& a, const SaveSlot& b) { return a.savedAt > b.savedAt; });
    return slots;
}

const SaveSlot* findSlotForCase(const std::vector<SaveSlot>& slots, std::string_view caseId) {
    const auto it =
        std::find_if(slots.begin(), slots.end(), [&](const SaveSlot& s) { return s.caseId == caseId; });
    return it == slots.end() ? nullptr : &*it;
}

std::vector<SaveSlot> addSlot(KeyValueStore& store, const Clock& clock, SaveSlot record) {
    record.id = "s" + std::to_string(clock.nowMs());
    record.name.reset();
    record.order.reset();
    sealSlot(record);
    std::vector<SaveSlot> slots = listSlots(store);
    slots.insert(slots.begin(), std::move(record));
    // The cap applies after the new slot is put in front, so the oldest slots by savedAt are the
    // ones cut.
    if (slots.size() > kMaxGameSlots) slots.resize(kMaxGameSlots);
    writeSlotList(store, slots);
    return slots;
}

std::vector<SaveSlot> overwriteSlot(KeyValueStore& store, std::string_view id, SaveSlot record) {
    std::vector<SaveSlot> slots = listSlots(store);
    for (SaveSlot& slot : slots) {
        // Every slot with that id gets a copy of the record; an unknown id rewrites the list
        // unchanged.
        if (slot.id != id) continue;
        record.id = slot.id;
        record.name.reset();
        record.order.reset();
        sealSlot(record);
        slot = record;
    }
    writeSlotList(store, slots);
    return slots;
}

std::vector<SaveSlot> deleteSlot(KeyValueStore& store, std::string_view id) {
    std::vector<SaveSlot> slots = listSlots(store);
    std::erase_if(slots, [&](const SaveSlot& s) { return s.id == id; });
    writeSlotList(store, slots);
    return slots;
}

SlotUpgrade upgradeSlots(KeyValueStore& store) {
    std::vector<SaveSlot> slots = listSlots(store);
    SlotUpgrade result;
    result.total = static_cast<int>(slots.size());
    // Counted first so the store is written only when at least one slot needs it; then all slots
    // are resealed, current ones included.
    result.upgraded = static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const SaveSlot& s) {
        return s.schema != kCurrentSlotSchema || !s.checksum;
    }));
    if (result.upgraded > 0) {
        for (SaveSlot& slot : slots)
            sealSlot(slot);
        writeSlotList(store, slots);
    }
    return result;
}

}  // namespace orv::storage
