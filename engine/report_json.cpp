/*
 * Turns each report struct into a JSON object, one member per field under the short keys the
 * headless driver and snapshot read. Values are written as they stand, so any rounding happens
 * when the report is built, not here.
 */
#include "engine/report_json.h"

namespace orv {

Json reportJson(const BloodGas& gas) {
    return {{"pH", gas.pH},     {"pO2", gas.pO2}, {"pCO2", gas.pCO2},
            {"hco3", gas.hco3}, {"be", gas.be},   {"lac", gas.lac}};
}

Json reportJson(const AcidBase& reading) {
    return {{"type", reading.type}, {"label", reading.label}, {"detail", reading.detail}};
}

Json reportJson(const Electrolytes& panel) {
    return {{"na", panel.na}, {"k", panel.k}, {"cl", panel.cl}, {"ca", panel.ca}, {"mg", panel.mg}};
}

Json reportJson(const PotassiumEcg& stage) {
    // The stage's ECG features become flat members of the object, with the note last.
    return {{"stage", stage.stage},   {"tPeak", stage.tPeak},       {"wide", stage.wide},
            {"sine", stage.sine},     {"arrest", stage.arrest},     {"uWave", stage.uWave},
            {"ectopy", stage.ectopy}, {"torsades", stage.torsades}, {"note", stage.note}};
}

Json reportJson(const Ecg12Reading& reading) {
    // The lead lists become JSON arrays in their stored order.
    return {{"region", reading.region},
            {"label", reading.label},
            {"elevated", reading.elevated},
            {"reciprocal", reading.reciprocal},
            {"note", reading.note}};
}

Json reportJson(const Sbar& handover) {
    return {{"s", handover.s}, {"b", handover.b}, {"a", handover.a}, {"r", handover.r}};
}

}  // namespace orv
