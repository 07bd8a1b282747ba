#pragma once

#include "common/json.h"

#include <optional>
#include <string>

namespace orv::storage {

// One saved run in the slot list. The game side and the data screen read the
// same stored records into this shape, each keeping only the fields it knows:
// `difficultyKey` only on the game side, `name` and `order` only on the data screen.
struct SaveSlot {
    std::string id;  // "s<creation ms>", or "auto-<savedAt>" for a converted autosave
    std::string caseId;
    std::string caseName;
    std::string difficulty;  // the difficulty's display label
    std::optional<std::string> difficultyKey;
    double t = 0;                     // run time in seconds when saved
    double savedAt = 0;               // ms since the epoch
    Json data = Json::object();       // the saved-run record plus the patient card
    std::optional<std::string> name;  // custom title, at most 30 characters
    std::optional<double> order;      // position on the data screen
    std::optional<std::string> checksum;
    double schema = 2;  // 2 for every record written now
};

inline constexpr int kCurrentSlotSchema = 2;

// FNV-1a over the UTF-16 code units of the compact JSON text of `data`, the
// same text the slot stores, as 8 lowercase hex digits.
std::string saveChecksum(const Json& data);

// A stored record counts only with a text `id` and run data whose `rhythm` is text.
bool isValidSlotRecord(const Json& record);

// The game side's view of a stored record; nothing for an invalid one.
std::optional<SaveSlot> gameSlotFromRecord(const Json& record);
// The data screen's view of a stored record; nothing for an invalid one.
std::optional<SaveSlot> dataSlotFromRecord(const Json& record);

// The stored form: present members only, in the record's fixed order.
Json slotToJson(const SaveSlot& slot);

// Stamps a slot as written now: schema 2 and the checksum of its data.
void sealSlot(SaveSlot& slot);

}  // namespace orv::storage
