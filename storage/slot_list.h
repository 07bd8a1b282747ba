#pragma once

#include "common/json.h"
#include "storage/key_value_store.h"
#include "storage/save_slot.h"

#include <vector>

namespace orv::storage {

// The stored slot records as they are; anything but a list reads as empty.
Json readSlotRecords(const KeyValueStore& store);

// Stores the slots as the slot list (silently, like every write).
void writeSlotList(KeyValueStore& store, const std::vector<SaveSlot>& slots);

}  // namespace orv::storage
