/*
 * Reads the slot list as raw JSON records, and writes a list of slots back as a whole, replacing
 * whatever was stored.
 */
#include "storage/slot_list.h"

#include "storage/keys.h"
#include "storage/store_access.h"

namespace orv::storage {

Json readSlotRecords(const KeyValueStore& store) {
    Json list = readJsonOr(store, keys::kSaves, Json::array());
    return list.is_array() ? std::move(list) : Json::array();
}

void writeSlotList(KeyValueStore& store, const std::vector<SaveSlot>& slots) {
    Json list = Json::array();
    for (const SaveSlot& slot : slots)
        list.push_back(slotToJson(slot));
    writeJson(store, keys::kSaves, list);
}

}  // namespace orv::storage
