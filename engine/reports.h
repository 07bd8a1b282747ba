#pragma once

#include <string>
#include <vector>

namespace orv {

// Read-only reports a run computes on request for the monitor, the device
// panel and the snapshot. Each is rebuilt from the run state on every call.

// How the current potassium shows on the ECG.
struct PotassiumEcg {
    std::string stage;
    double tPeak = 1;
    bool wide = false;
    bool sine = false;
    bool arrest = false;
    double uWave = 0;
    bool ectopy = false;
    bool torsades = false;
    std::string note;
};

// A 12-lead reading.
struct Ecg12Reading {
    std::string region;
    std::string label;
    std::vector<std::string> elevated;
    std::vector<std::string> reciprocal;
    std::string note;
};

struct VentAlarms {
    bool highPressure = false;
    bool lowPressure = false;
    bool apnea = false;
    std::vector<std::string> notes;
};

struct VentState {
    int peak = 0;  // cmH2O
    VentAlarms alarms;
};

// How the lungs take the ventilator's breaths: stiff or obstructed airways,
// and the pressure trapped when the next breath comes before the last is out.
struct RespiratoryMechanics {
    double compliance = 60;  // ml/cmH2O
    double resistance = 12;  // cmH2O/l/s
    int autoPeep = 0;        // cmH2O
    std::string note;
};

struct Etco2Label {
    std::string label;
    std::string note;
    bool bad = false;
};

// The monitor's alarm tier (1 or 2), why it sounds and whether it is muted.
struct AlarmState {
    int tier = 1;
    std::vector<std::string> reasons;
    bool muted = false;
};

struct TempReport {
    double value = 36.8;
    std::string note;
};

struct PumpStatus {
    std::string kind = "none";  // "none", "occlusion", "empty"
    std::string note;
};

// Where a drug stands against its dosing rule: may it be given now, how long
// until it may, how much has been given and what the next dose would be.
struct AdminStatus {
    bool ready = true;
    double wait = 0;   // seconds
    double total = 0;  // amount given so far
    double dose = 0;   // next dose amount
};

// An arterial blood gas drawn from the current state, each value rounded as
// the gas sheet shows it.
struct BloodGas {
    double pH = 7.4;   // two decimals
    double pO2 = 95;   // mmHg, whole
    double pCO2 = 40;  // mmHg, whole
    double hco3 = 24;  // mmol/L, one decimal
    double be = 0;     // mmol/L, whole
    double lac = 1;    // mmol/L, one decimal
};

// Whether the blood-pressure cuff suits the patient; the error is only reported.
struct NibpCheck {
    double sbpError = 0;
    std::string note;
};

// Whether renal replacement is indicated, and why.
struct CrrtStatus {
    bool indicated = false;
    std::vector<std::string> reasons;
};

// Whether the patient qualifies for VA-ECMO; the reasons say what stands against it.
struct EcmoAssessment {
    bool ok = true;
    std::vector<std::string> reasons;
};

struct Measurement {
    int qrsMs = 90;
    int qtMs = 400;
    int hrFromRr = 0;
};

// What an arterial gas says about the acid-base state: a stable key, the
// learner's label and the reasoning with the values that led to it.
struct AcidBase {
    std::string type;  // "normal", "metabolicAcidosis", "respiratoryAcidosis",
                       // "metabolicAlkalosis", "respiratoryAlkalosis", "mixed"
    std::string label;
    std::string detail;
};

// Reads a gas as its values stand; every gas has exactly one reading.
AcidBase interpretAcidBase(const BloodGas& gas);

// The bedside electrolyte panel, mmol/L.
struct Electrolytes {
    double na = 140;
    double k = 4.1;  // one decimal
    double cl = 102;
    double ca = 2.25;
    double mg = 0.85;
};

// A handover in four parts: situation, background, assessment, recommendation.
struct Sbar {
    std::string s;
    std::string b;
    std::string a;
    std::string r;
};

}  // namespace orv
