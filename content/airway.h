#pragma once

#include <span>
#include <string_view>

namespace orv::content {

// A way to open the airway through the cricothyroid membrane: how long it
// takes at the bedside and how often it works.
struct CricKind {
    std::string_view key;  // "needle", "surgical"
    double durSec;
    double success;   // probability
    double spo2Gain;  // percentage points on success
    std::string_view label;
    std::string_view note;
};

// One of the three checks that confirm where an endotracheal tube lies.
struct AirwayCheck {
    std::string_view key;  // "etco2", "auscultation", "cxr"
    std::string_view label;
};

// A ventilator mode as the ventilator panel offers it.
struct VentModeDef {
    std::string_view key;  // "CMV", "AC", "SIMV", "PSV"
    std::string_view label;
    std::string_view note;
};

std::span<const CricKind> cricKinds();
const CricKind* findCricKind(std::string_view key);

std::span<const AirwayCheck> airwayChecks();
// The check of that key; any other key is the chest film, so two names for
// one film never count twice.
const AirwayCheck& airwayCheckOrFilm(std::string_view key);

std::span<const VentModeDef> ventModes();
const VentModeDef* findVentMode(std::string_view key);

}  // namespace orv::content
