#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv::content {

// Starting vital signs a case forces in place of the rhythm's baseline, in the
// monitor's units; a field left empty is drawn as usual.
struct CaseVitals {
    std::optional<double> hr;    // beats per minute
    std::optional<double> sbp;   // mmHg
    std::optional<double> dbp;   // mmHg
    std::optional<double> spo2;  // percent
    std::optional<double> rr;    // breaths per minute
    std::optional<double> et;    // end-tidal CO2, mmHg
    std::optional<double> temp;  // °C
};

// One step of a case's standard answer.
struct SopStep {
    std::string id;  // short ASCII key ("cpr", "warm"); user steps are "s1", "s2", ...
    std::string text;
};

// Where a case's content comes from, shown as its provenance line.
struct CaseMeta {
    std::string guideline;
    std::string reviewer;
    std::string version;
};

// A note a run writes to its log at a run time.
struct TimedNote {
    double at = 0;  // run seconds
    std::string msg;
    std::string kind = "info";  // "info", "ok", "warn", "danger"
};

struct BranchOption {
    std::string label;
    std::string effect;  // "thrombolysis", "transfer", "surgery"; anything else is conservative
    std::string note;
};

// A decision a run puts to the learner at a run time.
struct BranchDef {
    double at = 0;  // run seconds
    std::string prompt;
    std::vector<BranchOption> options;
};

// The range a patient's age or weight is drawn from.
struct CaseRange {
    double min = 0;
    double max = 0;
};

// One case of the library, built-in or written by the learner. Optional
// members that are empty are absent from the case's JSON form.
struct CaseDef {
    std::string id;  // stable key: history, mastery and notes are filed under it
    int no = 0;      // display number: 1-76 built-in, 77 up for user cases, 0 synthetic
    std::string name;
    std::string module;  // module key
    std::string rhythm;  // starting rhythm key
    CaseRange age;       // years; [0, 0] for a newborn
    CaseRange weight;    // kg
    bool pediatric = false;
    std::string chief;  // what the rescuer is told or sees on arrival
    std::string exam;
    std::string goal;
    std::vector<std::string> pearls;
    std::vector<std::string> tags;
    std::optional<std::string> scene;  // none: the emergency room, with no scene line in the log
    std::optional<std::string> cause;  // the hidden reversible cause
    std::optional<std::string> toxin;  // "carbonMonoxide" or "organophosphate"
    std::optional<int> stars;          // 1-3; none counts as 1
    std::optional<CaseVitals> vitals;
    std::vector<SopStep> sop;
    std::optional<CaseMeta> meta;
    std::optional<BranchDef> branch;
    std::vector<TimedNote> events;
    bool custom = false;  // written by the learner
};

// The patient drawn for one run; the shell shows this one before any case starts.
struct PatientInfo {
    std::string name = "王建国";
    int age = 67;     // whole years
    int weight = 71;  // whole kg
    std::string sex = "男";
};

}  // namespace orv::content
