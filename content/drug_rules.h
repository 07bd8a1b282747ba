#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace orv::content {

// How often a drug may be given, how much each dose is and where the total
// stops. Drugs without a rule have no interval, no cap and no dose amount.
struct DoseRule {
    std::string_view drug;
    double intervalSec;  // minimum run time between doses
    double first;        // amount of the first dose
    double next;         // amount of every later dose
    std::string_view unit;
    std::optional<double> cap;  // cumulative amount at which orders stop
    std::string_view capMessage;
    std::string_view label;  // how the interval refusal names the drug
    bool perKg = false;      // amounts and cap are per kilogram of body weight
};

// Onset, peak and half-life of a drug with kinetics, in run seconds, and the
// amount that gives concentration 1.
struct DrugKinetics {
    std::string_view drug;
    double onsetSec;
    double peakSec;
    double halfLifeSec;
    double ref;
};

// A vasopressor the syringe pump can run, at its fixed concentration.
struct PumpDrug {
    std::string_view drug;
    double ugPerMl;
    std::string_view label;
};

std::span<const DoseRule> doseRules();
const DoseRule* findDoseRule(std::string_view drug);

// The drugs that have kinetics, a drug-log entry and a concentration.
std::span<const DrugKinetics> drugKinetics();
const DrugKinetics* findKinetics(std::string_view drug);

std::span<const PumpDrug> pumpDrugs();
const PumpDrug* findPumpDrug(std::string_view drug);

// Multiplier on the recorded dose of a drug without a weight-based child
// dose (dose_plan.h): a child's dose is scaled by weight ÷ 70; adults get the
// full dose at every age.
double doseMultiplier(double ageYears, double weightKg);
// Multipliers on every half-life: age slows or speeds clearance, and so does
// a core temperature below 35 °C.
double halfLifeAgeMultiplier(double ageYears);
double halfLifeTempMultiplier(double tempC);

}  // namespace orv::content
