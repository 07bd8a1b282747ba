#pragma once

#include "common/clock.h"
#include "common/json.h"
#include "storage/key_value_store.h"
#include "storage/save_slot.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv::storage {

// The single autosave of the run in progress, rewritten by the shell every
// 10 s during a run.
struct AutosaveRecord {
    std::string caseId;
    double t = 0;        // run time in seconds, not rounded
    double savedAt = 0;  // ms since the epoch
    Json data;           // the saved-run record plus the patient card
};

// Adds the patient card the bedside shows to a saved-run record, as the
// member `__patient`, before the record is autosaved or put in a slot.
void attachPatient(Json& runRecord, Json patient);

// Stores {caseId, t, savedAt: now, data} as the autosave (silently).
void writeAutosave(KeyValueStore& store, const Clock& clock, std::string_view caseId, double t,
                   const Json& data);

// The stored autosave; a record whose `t` is not a number counts as absent.
std::optional<AutosaveRecord> readAutosave(const KeyValueStore& store);

void clearAutosave(KeyValueStore& store);

// Turns the autosave into an ordinary slot in front of the data screen's
// rows and removes the autosave; returns the slot as written. Nothing when
// there is no autosave, or when its data could not make a valid slot (the
// autosave is then kept).
std::optional<SaveSlot> autosaveToSlot(KeyValueStore& store);

}  // namespace orv::storage
