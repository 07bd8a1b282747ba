#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::content {

// The patient a dose is worked out for, as they are when the order is given.
struct DoseSubject {
    double ageYears = 50;
    double weightKg = 71;
    bool pulse = false;        // the patient has a pulse
    bool anaphylaxis = false;  // the underlying condition is anaphylaxis
};

// What the kind of dose is; notes and effect texts name the dose by it.
enum class DoseKind {
    Adult,        // the adult amount of the drug's rule
    AdultPulse,   // an adult with a pulse: amiodarone 150 mg, lidocaine 1 mg/kg
    Child,        // weight-based child dose
    ChildScaled,  // no child dose of its own: the adult dose × weight ÷ 70
    Anaphylaxis,  // intramuscular adrenaline for anaphylaxis
};

// A drug's dose rule as it applies to one patient: the amounts are what the
// patient receives, in the rule's unit.
struct DosePlan {
    DoseKind kind = DoseKind::Adult;
    double intervalSec = 0;
    double first = 0;
    double next = 0;
    std::optional<double> cap;
    std::string capMessage;
    std::string_view label;  // how the interval refusal names the drug
};

// A child, 12 years or younger: dosed by weight and compressed to a child's
// depth; adolescents are treated as adults.
bool isChild(double ageYears);

// The weight doses are worked out from: held within 0.5..250 kg, and 71 kg
// (the default patient) when the stored weight is not a number.
double dosingWeight(double weightKg);

// The drug's dose rule for this patient; none for a drug without a rule.
std::optional<DosePlan> planDose(std::string_view drug, const DoseSubject& who);

}  // namespace orv::content
