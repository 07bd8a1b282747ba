#include "storage/autosave.h"

#include "common/number_text.h"
#include "storage/data_slots.h"
#include "storage/keys.h"
#include "storage/store_access.h"

namespace orv::storage {

void attachPatient(Json& runRecord, Json patient) {
    runRecord["__patient"] = std::move(patient);
}

void writeAutosave(KeyValueStore& store, const Clock& clock, std::string_view caseId, double t,
                   const Json& data) {
    // Written member by member, the same compact text as the whole record
    // would give, without copying the run data inside a frame.
    std::string text = "{\"caseId\":" + toJsonText(Json(std::string(caseId)));
    text += ",\"t\":" + toJsonText(Json(t));
    text += ",\"savedAt\":" + toJsonText(Json(clock.nowMs()));
    text += ",\"data\":" + toJsonText(data);
    text += '}';
    writeText(store, keys::kAutosave, text);
}

std::optional<AutosaveRecord> readAutosave(const KeyValueStore& store) {
    auto stored = readJson(store, keys::kAutosave);
    if (!stored || !stored->is_object()) return std::nullopt;
    const auto t = stored->find("t");
    if (t == stored->end() || !t->is_number()) return std::nullopt;
    AutosaveRecord record;
    record.caseId = jsonString(*stored, "caseId", "");
    record.t = t->get<double>();
    record.savedAt = jsonNumber(*stored, "savedAt", 0);
    if (const auto data = stored->find("data"); data != stored->end()) record.data = std::move(*data);
    return record;
}

void clearAutosave(KeyValueStore& store) {
    removeKey(store, keys::kAutosave);
}

std::optional<SaveSlot> autosaveToSlot(KeyValueStore& store) {
    auto autosave = readAutosave(store);
    if (!autosave) return std::nullopt;
    SaveSlot slot;
    slot.id = "auto-" + jsNumber(autosave->savedAt);
    slot.caseId = autosave->caseId;
    slot.caseName = "自动存档 · " + autosave->caseId;
    slot.difficulty = "恢复";
    slot.t = autosave->t;
    slot.savedAt = autosave->savedAt;
    slot.data = std::move(autosave->data);
    slot.name = "自动存档";
    // Run data without a text rhythm would make a slot every reader drops:
    // the autosave stays rather than vanish.
    if (!isValidSlotRecord(slotToJson(slot))) return std::nullopt;

    std::vector<SaveSlot> rows = readSlots(store).rows;
    rows.insert(rows.begin(), slot);
    writeSlots(store, std::move(rows));
    clearAutosave(store);
    sealSlot(slot);
    slot.order = 0;
    return slot;
}

}  // namespace orv::storage
