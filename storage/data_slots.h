#pragma once

#include "common/clock.h"
#include "storage/key_value_store.h"
#include "storage/save_slot.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The data screen's side of the save slots (the data section of the
// settings dialog). Unlike the game side it verifies checksums: a slot whose
// data no longer matches its checksum is hidden here and copied into the
// quarantine list.
namespace orv::storage {

inline constexpr std::size_t kQuarantineLimit = 20;
inline constexpr std::size_t kMaxSlotNameLength = 30;

struct SlotRows {
    std::vector<SaveSlot> rows;  // by `order` ascending (missing = 0), then newest first
    int bad = 0;                 // records rejected by this read
    int migrated = 0;            // rows of the older schema
};

// Reads and checks the slot list. Rejected records (invalid, or checksum
// present and wrong) are appended to the quarantine list, which keeps its
// last 20; they stay in the slot list until the list is next written.
SlotRows readSlots(KeyValueStore& store);

// Stores the rows in this order, each with `order` = its index, a fresh
// checksum and schema 2; returns them as written.
std::vector<SaveSlot> writeSlots(KeyValueStore& store, std::vector<SaveSlot> rows);

// Sets the custom title (trimmed, at most 30 characters; removed when empty).
std::vector<SaveSlot> renameSlot(KeyValueStore& store, std::string_view id, std::string_view text);

// Swaps the slot with its neighbour at index + delta when there is one; writes in any case.
std::vector<SaveSlot> moveSlot(KeyValueStore& store, std::string_view id, int delta);

std::vector<SaveSlot> removeSlot(KeyValueStore& store, std::string_view id);

// {version: 2, exportedAt, saves: rows}, indented by 2 spaces.
std::string exportSlots(const std::vector<SaveSlot>& rows, const Clock& clock);

}  // namespace orv::storage
