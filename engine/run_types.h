#pragma once

#include "content/case_def.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class CaseRun;

// Message levels of notes, toasts and echoes: "info", "ok", "warn", "danger".
using Level = std::string;

// The case records a run is built from.
using ForcedVitals = content::CaseVitals;
using content::BranchDef;
using content::BranchOption;
using content::TimedNote;

// A bedside action a case performs by itself at a run time
// ("pads", "cpr", "charge", "shock", "epi", "iv", "cardio").
struct ScriptedAction {
    double at = 0;
    std::string action;
};

// Everything a case may add to a new run; absent members take their defaults.
struct RunOptions {
    std::optional<double> age;
    std::optional<std::string> toxin;
    std::optional<std::string> scene;
    std::vector<std::string> tags;
    ForcedVitals vitals;
    std::optional<std::string> cause;
    std::optional<BranchDef> branch;
    std::vector<TimedNote> events;
    std::vector<ScriptedAction> scripted;
    std::optional<double> autoMul;
    bool jitter = true;  // starting vitals are jittered unless this is false
};

// The one timed bedside action a run may have in progress. `onDone` runs
// when `t` reaches `dur`; it receives the run rather than capturing it, so a
// copied run completes its own action.
struct BusyAction {
    std::string kind;
    std::string label;
    double t = 0;
    double dur = 0;
    std::function<void(CaseRun&)> onDone;
};

// A sampled vital-sign record for trends, debrief and replay.
struct TimelineFrame {
    double t = 0;  // whole seconds
    double hr = 0, sbp = 0, dbp = 0, spo2 = 0, etco2 = 0;
    std::string rhythm;
};

struct CprSample {
    double t = 0;  // whole seconds
    double q = 0;  // quality, two decimals
};

// One entry of the queue the shell drains after every frame and operation.
struct RunEvent {
    std::string type;
    std::optional<std::string> msg;
    std::optional<Level> kind;
    std::optional<double> dur;
};

struct LogEntry {
    double t = 0;  // whole seconds, floored
    std::string msg;
    Level kind = "info";
};

// The latest procedure result at a body site, shown at that site.
struct SurfaceEcho {
    std::string site;
    bool ok = false;
    std::string msg;
    std::int64_t at = 0;  // wall-clock ms
};

struct DefibLogEntry {
    double t = 0;        // whole seconds
    double energy = 0;   // J
    std::string result;  // "success", "fail", "error"
    double gap = 0;      // whole seconds since the previous entry
};

struct PacingState {
    double rate = 70;
    double mA = 60;
    double threshold = 50;  // capture threshold, mA
    bool on = false;
    bool capture = false;
};

// Live compression feedback for the learner.
struct CprFeedback {
    int rate = 0;        // per minute
    double depthCm = 0;  // one decimal
    double quality = 0;
    std::string feedback;
    std::string tone;  // "ok", "warn", "bad"
};

struct PkDose {
    double at = 0;
    double amount = 0;
};

// Doses, concentrations and totals of the drugs with kinetics.
struct PkState {
    double now = 0;
    std::map<std::string, std::vector<PkDose>> doses;
    std::map<std::string, double> conc;   // present only while above 0.02
    std::map<std::string, double> last;   // time of the latest dose
    std::map<std::string, double> total;  // cumulative amount
};

struct DrugLogEntry {
    double t = 0;  // whole seconds
    std::string key;
    double dose = 0;  // one decimal
    std::string note;
};

// The result of a drug order, shown under the drug panel.
struct DoseEcho {
    std::string key;
    bool ok = false;
    std::string msg;
    std::int64_t at = 0;  // wall-clock ms
};

struct BleedState {
    bool active = false;
    std::string site = "thigh";  // "thigh" or "neck"
    double amount = 0;           // seconds of uncontrolled bleeding
    bool tourniquet = false;     // controlled, by whatever means
};

struct FluidTally {
    double crystalMl = 0;
    double colloidMl = 0;
    double bloodUnits = 0;
};

struct LabResult {
    std::string k;  // one decimal, as text
    double hb = 0;  // g/L
};

struct LabRow {
    std::string key, name, value, unit, ref;
    std::optional<bool> bad;
};

struct AlarmLimits {
    double hrLow = 50, hrHigh = 130, spo2Low = 90, sbpLow = 90;
};

struct DefibSelfTestItem {
    std::string name;
    bool ok = false;
    std::string note;
};

struct DefibSelfTest {
    bool ok = false;
    std::vector<DefibSelfTestItem> items;
};

// Input of the ROSC probability model.
struct RoscContext {
    double base = 0.34;
    double cprQuality = 0;
    bool causeHandled = false;
    double downSeconds = 0;
    double tempC = 36.8;
    double vfAmp = 0.92;
    int amiodarone = 0;
    bool epiGiven = false;
    bool acidosis = false;
};

struct RoscResult {
    double p = 0;
    std::vector<std::string> factors;
};

}  // namespace orv
