/*
 * Converts stored slot records to and from SaveSlot. isValidSlotRecord gates both readers; they
 * share commonFields and differ only in how they fill difficultyKey, name, order and schema.
 * slotToJson writes a slot back with just its present optional members, and sealSlot stamps the
 * current schema and the checksum of the slot's data.
 */
#include "storage/save_slot.h"

#include "common/utf16_hash.h"

namespace orv::storage {

namespace {

std::optional<std::string> textMember(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    // A missing member and a member of the wrong type both give nothing.
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<double> numberMember(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// The fields both readers normalise the same way.
SaveSlot commonFields(const Json& record) {
    SaveSlot slot;
    // at() on id and data relies on the record having passed isValidSlotRecord, which both readers
    // check first.
    slot.id = record.at("id").get<std::string>();
    slot.caseId = jsonString(record, "caseId", "");
    slot.caseName = jsonString(record, "caseName", "未命名");
    slot.difficulty = jsonString(record, "difficulty", "标准");
    slot.t = jsonNumber(record, "t", 0);
    slot.savedAt = jsonNumber(record, "savedAt", 0);
    slot.data = record.at("data");
    // The checksum is copied as stored; nothing here compares it with the data.
    slot.checksum = textMember(record, "checksum");
    return slot;
}

}  // namespace

std::string saveChecksum(const Json& data) {
    return fnv1aUtf16Hex(toJsonText(data));
}

bool isValidSlotRecord(const Json& record) {
    if (!record.is_object()) return false;
    const auto id = record.find("id");
    if (id == record.end() || !id->is_string()) return false;
    const auto data = record.find("data");
    if (data == record.end() || !data->is_object()) return false;
    const auto rhythm = data->find("rhythm");
    return rhythm != data->end() && rhythm->is_string();
}

std::optional<SaveSlot> gameSlotFromRecord(const Json& record) {
    if (!isValidSlotRecord(record)) return std::nullopt;
    SaveSlot slot = commonFields(record);
    slot.difficultyKey = textMember(record, "difficultyKey");
    // Without its own difficultyKey, the key is taken from the run data's difficulty text, if that
    // is text.
    if (!slot.difficultyKey) slot.difficultyKey = textMember(slot.data, "difficulty");
    // A record with no numeric schema counts as schema 1 on the game side.
    slot.schema = numberMember(record, "schema").value_or(1);
    return slot;
}

std::optional<SaveSlot> dataSlotFromRecord(const Json& record) {
    if (!isValidSlotRecord(record)) return std::nullopt;
    SaveSlot slot = commonFields(record);
    slot.name = textMember(record, "name");
    slot.order = numberMember(record, "order");
    // An empty optional never equals 1.0, so a record with neither mark counts as schema 2 here,
    // unlike the game side's default of 1; a record marked schema 3 also becomes 2.
    const bool oldSchema = numberMember(record, "schema") == 1.0 || numberMember(slot.data, "v") == 1.0;
    slot.schema = oldSchema ? 1 : 2;
    return slot;
}

Json slotToJson(const SaveSlot& slot) {
    Json out = Json::object();
    out["id"] = slot.id;
    out["caseId"] = slot.caseId;
    out["caseName"] = slot.caseName;
    out["difficulty"] = slot.difficulty;
    if (slot.difficultyKey) out["difficultyKey"] = *slot.difficultyKey;
    out["t"] = slot.t;
    out["savedAt"] = slot.savedAt;
    out["data"] = slot.data;
    if (slot.name) out["name"] = *slot.name;
    if (slot.order) out["order"] = *slot.order;
    if (slot.checksum) out["checksum"] = *slot.checksum;
    out["schema"] = slot.schema;
    return out;
}

void sealSlot(SaveSlot& slot) {
    slot.schema = kCurrentSlotSchema;
    slot.checksum = saveChecksum(slot.data);
}

}  // namespace orv::storage
