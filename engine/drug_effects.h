#pragma once

#include "content/dose_plan.h"
#include "engine/run_types.h"

#include <optional>
#include <string>

namespace orv {

class CaseRun;

namespace drugs {

// What an accepted order's effect is judged on, fixed when the order began.
struct OrderContext {
    std::string rhythm;                     // the rhythm at the start of the order
    std::optional<double> potassium;        // measured, none before a lab result
    std::optional<content::DosePlan> plan;  // the drug's dose rule for this patient
    std::optional<double> dose;             // the amount recorded, none for a drug without one
};

// The potassium the lab reported, none before a result or if its text is not a number.
std::optional<double> measuredPotassium(const CaseRun& run);

// A drug's current concentration, 0 when it has none.
double concentration(const PkState& pk, const std::string& drug);

// Doses of a drug still on record in the kinetics (each stays for six
// half-lives), counting the one just given.
int dosesOnRecord(const PkState& pk, const std::string& drug);

// The immediate, drug-specific effect of an accepted order.
void applyEffect(CaseRun& run, const std::string& key, const OrderContext& ctx);
// Whether a drug key has an effect of its own.
bool hasEffect(const std::string& key);

}  // namespace drugs
}  // namespace orv
