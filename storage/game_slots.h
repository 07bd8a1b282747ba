#pragma once

#include "common/clock.h"
#include "storage/key_value_store.h"
#include "storage/save_slot.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The game side of the save slots: the save button, the continue list and
// the slot list of the results-and-saves screen. It writes its own
// normalised view, so a custom name or order from the data screen is dropped
// by its next write. Checksums are not verified here: a slot edited by hand
// is still listed and can be restored.
namespace orv::storage {

inline constexpr std::size_t kMaxGameSlots = 8;

// Valid slots, newest first (by savedAt; equal stamps keep their stored order).
std::vector<SaveSlot> listSlots(const KeyValueStore& store);

// The first slot of that case, or null.
const SaveSlot* findSlotForCase(const std::vector<SaveSlot>& slots, std::string_view caseId);

// Puts the record in front as a new slot "s<now>" and keeps the first 8;
// returns the list written. The ninth and older slots are lost.
std::vector<SaveSlot> addSlot(KeyValueStore& store, const Clock& clock, SaveSlot record);

// The slot with that id takes the record's fields but keeps its id; returns the list written.
std::vector<SaveSlot> overwriteSlot(KeyValueStore& store, std::string_view id, SaveSlot record);

// Returns the list written without that slot.
std::vector<SaveSlot> deleteSlot(KeyValueStore& store, std::string_view id);

struct SlotUpgrade {
    int upgraded = 0;  // slots that had an older schema or no checksum
    int total = 0;     // valid slots in the list
};

// Once at start-up: when any slot lacks schema 2 or a checksum, every slot is
// rewritten with schema 2 and a fresh checksum.
SlotUpgrade upgradeSlots(KeyValueStore& store);

}  // namespace orv::storage
