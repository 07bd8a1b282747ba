/*
 * Holds the drug tables (dose rules, kinetics and pump concentrations) with span accessors and key
 * lookups. It also holds the multipliers that scale doses by age and weight and half-lives by age
 * and temperature. doseMultiplier uses isChild and dosingWeight, so it shares the dose planner's
 * age cutoff and weight clamp.
 */
#include "content/drug_rules.h"

#include "content/find_row.h"
#include "content/dose_plan.h"

#include <algorithm>
#include <array>

namespace orv::content {

namespace {

// Intervals are 3 and 2 clinical minutes at 6 run seconds per minute (5
// minutes for lidocaine). Weight-based and situation-based doses (children,
// a patient with a pulse, anaphylaxis) are worked out from these rows in
// dose_plan.cpp.
constexpr std::array<DoseRule, 13> kDoseRules{{
    {"epi", 18, 1, 1, "mg", std::nullopt, "", "肾上腺素"},
    {"atropine", 18, 1, 1, "mg", 3, "阿托品总量已达 3 mg 上限（ACLS 规定），继续给药无额外获益", "阿托品"},
    {"amiodarone", 18, 300, 150, "mg", 450,
     "胺碘酮已达上限（首剂 300 mg + 追加 150 mg = 450 mg），继续给药无额外获益", "胺碘酮"},
    {"magnesium", 12, 2, 2, "g", std::nullopt, "", "该药"},
    {"bicarb", 12, 125, 125, "ml", std::nullopt, "", "该药"},
    {"morphine", 0, 5, 5, "mg", std::nullopt, "", "该药"},
    {"esmolol", 0, 50, 50, "mg", std::nullopt, "", "该药"},
    {"rocuronium", 0, 50, 50, "mg", std::nullopt, "", "该药"},
    {"lidocaine", 30, 1.5, 0.75, "mg", 3,
     "利多卡因已达上限（首剂 1–1.5 mg/kg + 追加 0.75 mg/kg，总量 3 mg/kg），继续给药无额外获益", "利多卡因",
     true},
    {"furosemide", 0, 20, 20, "mg", std::nullopt, "", "该药"},
    {"nicardipine", 0, 5, 5, "mg", std::nullopt, "", "该药"},
    {"calcium", 0, 10, 10, "ml", std::nullopt, "", "该药"},
    {"adenosine", 0, 6, 12, "mg", std::nullopt, "", "腺苷"},
}};

// Columns are onset, peak and half-life in run seconds, then the reference amount; the half-life
// multipliers below apply to the third column.
constexpr std::array<DrugKinetics, 16> kKinetics{{
    {"epi", 8, 14, 54, 1},
    {"norepi", 10, 20, 48, 0.1},
    {"dopamine", 12, 24, 60, 5},
    {"atropine", 8, 14, 90, 1},
    {"amiodarone", 10, 20, 240, 300},
    {"lidocaine", 6, 12, 90, 100},
    {"esmolol", 5, 10, 54, 50},
    {"morphine", 10, 20, 120, 5},
    {"rocuronium", 3, 6, 18, 50},
    {"magnesium", 8, 16, 120, 2},
    {"furosemide", 10, 20, 90, 20},
    {"nicardipine", 8, 18, 72, 5},
    {"naloxone", 5, 10, 36, 0.4},
    {"calcium", 5, 10, 60, 10},
    {"bicarb", 6, 12, 90, 125},
    // Adenosine acts within seconds and is gone as fast.
    {"adenosine", 1, 2, 1, 6},
}};

// Concentrations in micrograms per millilitre, one row for each drug the pump can run.
constexpr std::array<PumpDrug, 2> kPumpDrugs{{
    {"dopamine", 1600, "多巴胺"},
    {"norepi", 16, "去甲肾上腺素"},
}};

}  // namespace

std::span<const DoseRule> doseRules() {
    return kDoseRules;
}
const DoseRule* findDoseRule(std::string_view drug) {
    return findRow(kDoseRules, drug, &DoseRule::drug);
}

std::span<const DrugKinetics> drugKinetics() {
    return kKinetics;
}
const DrugKinetics* findKinetics(std::string_view drug) {
    return findRow(kKinetics, drug, &DrugKinetics::drug);
}

std::span<const PumpDrug> pumpDrugs() {
    return kPumpDrugs;
}
const PumpDrug* findPumpDrug(std::string_view drug) {
    return findRow(kPumpDrugs, drug, &PumpDrug::drug);
}

double doseMultiplier(double ageYears, double weightKg) {
    // Weight is clamped first, then weight ÷ 70 is held within 0.15–1: a 20 kg child gets about
    // 0.29, a 5 kg infant the floor of 0.15, and any adult 1.
    return isChild(ageYears) ? std::clamp(dosingWeight(weightKg) / 70, 0.15, 1.0) : 1;
}

double halfLifeAgeMultiplier(double ageYears) {
    // Uses the same 12-year cutoff as isChild; the 70 check comes before 60, so a 75-year-old gets
    // 1.35, not 1.15.
    if (ageYears <= 12) return 0.8;
    if (ageYears >= 70) return 1.35;
    if (ageYears >= 60) return 1.15;
    return 1;
}

double halfLifeTempMultiplier(double tempC) {
    // Adds 8% per degree below 35 °C: at 30 °C the factor is 1 + 0.08 × 5 = 1.4, and 35 °C or
    // above gives 1.
    return tempC < 35 ? 1 + 0.08 * (35 - tempC) : 1;
}

}  // namespace orv::content
