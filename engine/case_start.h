#pragma once

#include "common/random_source.h"
#include "content/case_def.h"
#include "engine/case_run.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv {

// How a case becomes a run, the same for the shell and the headless driver.

// Draws the patient: one uniform k for both age and weight (a heavier patient
// is also an older one), then surname, given name and sex, in that order.
content::PatientInfo drawPatient(const content::CaseDef& caseDef, RandomSource& random);

// The decision the case puts to the learner when it names none itself.
std::optional<BranchDef> defaultBranch(const content::CaseDef& caseDef);

// The deterioration factor for the learner's recent totals, newest first:
// faster for strong learners, slower for struggling ones.
double adaptiveMultiplier(std::span<const double> totals);

// The options a case's run is built with: its own notes plus the nurse, the
// senior doctor and the cause clue, its branch or the default one, and the
// patient's age.
RunOptions buildRunOptions(const content::CaseDef& caseDef, const content::PatientInfo& patient,
                           std::span<const double> historyTotals);

// The run of a case, ready to tick: built from the case and the drawn patient,
// with its case id, the exam time limit for `exam` and the starting energy.
// Nothing when the case's rhythm is not a rhythm key or the difficulty is unknown.
std::optional<CaseRun> startCaseRun(const content::CaseDef& caseDef, const std::string& difficulty,
                                    std::int64_t seed, const content::PatientInfo& patient,
                                    std::span<const double> historyTotals);

}  // namespace orv
