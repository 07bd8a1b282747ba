/*
 * Gives the data screen its view of the save slots: readSlots decodes each stored record, rejects
 * those that fail to decode or carry a checksum that no longer matches, sends them to quarantine
 * and sorts the rest. Rename, move and remove all read through readSlots and write through
 * writeSlots, so every edit also drops rejected records from the stored list and renumbers `order`
 * from 0.
 */
#include "storage/data_slots.h"

#include "storage/keys.h"
#include "storage/name_text.h"
#include "storage/slot_list.h"
#include "storage/store_access.h"
#include "storage/time_text.h"

#include <algorithm>

namespace orv::storage {

namespace {

// A record already in quarantine is not added again: every read of the data
// screen sees the same damaged slot, and repeats would push older distinct
// records out of the last 20.
void quarantine(KeyValueStore& store, const std::vector<Json>& rejected) {
    // A stored value that is not an array is replaced by an empty list and overwritten.
    Json list = readJsonOr(store, keys::kSavesQuarantine, Json::array());
    if (!list.is_array()) list = Json::array();
    bool added = false;
    for (const Json& record : rejected) {
        // Records are compared by whole JSON equality.
        if (std::find(list.begin(), list.end(), record) != list.end()) continue;
        list.push_back(record);
        added = true;
    }
    // Nothing is written when every rejected record was already there.
    if (!added) return;
    // Trims from the front so the newest stay: 23 entries lose their first 3.
    if (list.size() > kQuarantineLimit) list.erase(list.begin(), list.end() - kQuarantineLimit);
    writeJson(store, keys::kSavesQuarantine, list);
}

}  // namespace

SlotRows readSlots(KeyValueStore& store) {
    SlotRows out;
    std::vector<Json> rejected;
    for (const Json& record : readSlotRecords(store)) {
        auto slot = dataSlotFromRecord(record);
        // A slot without a checksum passes; only a present and wrong checksum rejects it.
        if (!slot || (slot->checksum && *slot->checksum != saveChecksum(slot->data))) {
            rejected.push_back(record);
            continue;
        }
        // Schema 1 rows are counted but still returned as usable.
        if (slot->schema == 1) ++out.migrated;
        out.rows.push_back(std::move(*slot));
    }
    out.bad = static_cast<int>(rejected.size());
    if (!rejected.empty()) quarantine(store, rejected);
    // Stable sort: missing order counts as 0, equal orders put the larger savedAt first, and rows
    // equal on both keep their stored order.
    std::stable_sort(out.rows.begin(), out.rows.end(), [](const SaveSlot& a, const SaveSlot& b) {
        const double oa = a.order.value_or(0);
        const double ob = b.order.value_or(0);
        if (oa != ob) return oa < ob;
        return a.savedAt > b.savedAt;
    });
    return out;
}

std::vector<SaveSlot> writeSlots(KeyValueStore& store, std::vector<SaveSlot> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Order is rewritten from the index, so a swap or removal becomes the stored position.
        rows[i].order = static_cast<double>(i);
        sealSlot(rows[i]);
    }
    writeSlotList(store, rows);
    return rows;
}

std::vector<SaveSlot> renameSlot(KeyValueStore& store, std::string_view id, std::string_view text) {
    std::vector<SaveSlot> rows = readSlots(store).rows;
    // Trimmed first, then cut to 30 UTF-16 units; an all-space name ends up empty and clears the
    // custom name.
    const std::string name = cutToUtf16Units(trimSpaces(text), kMaxSlotNameLength);
    for (SaveSlot& row : rows) {
        // The loop does not stop at the first match: every row with that id gets the name.
        if (row.id != id) continue;
        if (name.empty())
            row.name.reset();
        else
            row.name = name;
    }
    return writeSlots(store, std::move(rows));
}

std::vector<SaveSlot> moveSlot(KeyValueStore& store, std::string_view id, int delta) {
    std::vector<SaveSlot> rows = readSlots(store).rows;
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const SaveSlot& r) { return r.id == id; });
    if (it != rows.end()) {
        const auto from = static_cast<long long>(it - rows.begin());
        // With delta -1 the first row has no neighbour at -1, so the list is written unchanged.
        const long long to = from + delta;
        if (to >= 0 && to < static_cast<long long>(rows.size()))
            std::swap(rows[static_cast<std::size_t>(from)], rows[static_cast<std::size_t>(to)]);
    }
    return writeSlots(store, std::move(rows));
}

std::vector<SaveSlot> removeSlot(KeyValueStore& store, std::string_view id) {
    std::vector<SaveSlot> rows = readSlots(store).rows;
    // Removes every row with that id; an unknown id rewrites the list unchanged.
    std::erase_if(rows, [&](const SaveSlot& r) { return r.id == id; });
    return writeSlots(store, std::move(rows));
}

std::string exportSlots(const std::vector<SaveSlot>& rows, const Clock& clock) {
    Json saves = Json::array();
    for (const SaveSlot& row : rows)
        saves.push_back(slotToJson(row));
    Json out = Json::object();
    out["version"] = 2;
    out["exportedAt"] = isoTimestamp(clock.nowMs());
    out["saves"] = std::move(saves);
    return toJsonText(out, 2);
}

}  // namespace orv::storage
