#include "content/dose_plan.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "content/drug_rules.h"

#include <algorithm>
#include <cmath>

namespace orv::content {

namespace {

constexpr double kDefaultWeightKg = 71;
constexpr double kMinWeightKg = 0.5;
constexpr double kMaxWeightKg = 250;
// Anaphylaxis: adrenaline into the thigh muscle, again after 5 clinical minutes.
constexpr double kAnaphylaxisIntervalSec = 30;

std::string mg(double amount) {
    return jsNumber(roundTo(amount, 2));
}

DosePlan fromRule(const DoseRule& rule, double weightKg) {
    const double f = rule.perKg ? weightKg : 1;
    DosePlan p;
    p.intervalSec = rule.intervalSec;
    p.first = rule.first * f;
    p.next = rule.next * f;
    if (rule.cap) p.cap = *rule.cap * f;
    p.capMessage = std::string(rule.capMessage);
    p.label = rule.label;
    return p;
}

void sameDose(DosePlan& p, DoseKind kind, double amount) {
    p.kind = kind;
    p.first = amount;
    p.next = amount;
}

// 1 mg every 3–5 min in arrest, 0.01 mg/kg up to 1 mg for a child; for
// anaphylaxis 0.5 mg intramuscularly (0.01 mg/kg up to 0.5 mg).
void adrenaline(DosePlan& p, const DoseSubject& who, double w, bool child) {
    const bool anaphylaxis = who.anaphylaxis && who.pulse;
    const double most = anaphylaxis ? 0.5 : 1;
    if (anaphylaxis) {
        p.intervalSec = kAnaphylaxisIntervalSec;
        sameDose(p, DoseKind::Anaphylaxis, child ? std::min(0.01 * w, most) : most);
    } else if (child) {
        sameDose(p, DoseKind::Child, std::min(0.01 * w, most));
    }
}

// A child: 0.02 mg/kg, at least 0.1 and at most 0.5 mg a dose, repeated once.
void atropine(DosePlan& p, double w) {
    const double dose = clampTo(0.02 * w, 0.1, 0.5);
    sameDose(p, DoseKind::Child, dose);
    p.cap = 2 * dose;
    p.capMessage =
        "阿托品已达儿童上限（0.02 mg/kg，可重复 1 次，共 " + mg(2 * dose) + " mg），继续给药无额外获益";
}

// Pulseless adult: 300 then 150 mg. Adult with a pulse: 150 mg over 10
// minutes. A child: 5 mg/kg up to 300 mg a dose.
void amiodarone(DosePlan& p, const DoseSubject& who, double w, bool child) {
    if (child) {
        // Three doses, never more in total than an adult's 450 mg.
        const double dose = std::min(5 * w, 300.0);
        sameDose(p, DoseKind::Child, dose);
        p.cap = std::min(3 * dose, 450.0);
        p.capMessage =
            "胺碘酮已达儿童上限（5 mg/kg，最多 3 剂，总量不超过成人的 450 mg），继续给药无额外获益";
    } else if (who.pulse) {
        sameDose(p, DoseKind::AdultPulse, 150);
        p.capMessage = std::string("胺碘酮已达上限（有脉每次 150 mg、10 分钟以上推注，共 450 mg），") +
                       "继续推注无额外获益，需要时改为维持泵入";
    }
}

// 1.5 mg/kg first in a pulseless adult, 1 mg/kg with a pulse or for a
// child; then 0.75 mg/kg, at most 3 mg/kg (the rule's per-kg row).
void lidocaine(DosePlan& p, const DoseSubject& who, double w, bool child) {
    if (child) {
        p.kind = DoseKind::Child;
        p.first = w;
    } else if (who.pulse) {
        p.kind = DoseKind::AdultPulse;
        p.first = w;
    }
}

// A child: 0.1 mg/kg up to 6 mg, then 0.2 mg/kg up to 12 mg.
void adenosine(DosePlan& p, double w) {
    p.kind = DoseKind::Child;
    p.first = std::min(0.1 * w, 6.0);
    p.next = std::min(0.2 * w, 12.0);
}

}  // namespace

bool isChild(double ageYears) {
    return ageYears <= 12;
}

double dosingWeight(double weightKg) {
    if (!std::isfinite(weightKg)) return kDefaultWeightKg;
    return clampTo(weightKg, kMinWeightKg, kMaxWeightKg);
}

std::optional<DosePlan> planDose(std::string_view drug, const DoseSubject& who) {
    const DoseRule* rule = findDoseRule(drug);
    if (!rule) return std::nullopt;
    const double w = dosingWeight(who.weightKg);
    const bool child = isChild(who.ageYears);
    DosePlan p = fromRule(*rule, w);
    if (drug == "epi") {
        adrenaline(p, who, w, child);
    } else if (drug == "amiodarone") {
        amiodarone(p, who, w, child);
    } else if (drug == "lidocaine") {
        lidocaine(p, who, w, child);
    } else if (child && drug == "atropine") {
        atropine(p, w);
    } else if (child && drug == "adenosine") {
        adenosine(p, w);
    } else if (child) {
        const double f = doseMultiplier(who.ageYears, w);
        p.kind = DoseKind::ChildScaled;
        p.first *= f;
        p.next *= f;
        if (p.cap) *p.cap *= f;
    }
    return p;
}

}  // namespace orv::content
