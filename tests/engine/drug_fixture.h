#pragma once

#include "engine/case_run.h"
#include "run_fixture.h"

#include <algorithm>
#include <string>

namespace orv::test {

// A run with the table vitals and an intravenous line, in demo difficulty so
// that nothing deteriorates while a test waits out dosing intervals.
inline CaseRun lineRun(const std::string& rhythm, RunOptions options = {}, double weightKg = 71,
                       bool pediatric = false) {
    CaseRun run = plainRun(rhythm, "demo", std::move(options), weightKg, pediatric);
    run.iv = true;
    return run;
}

// Frames of 1/16 s add up exactly, so waits computed from `t` are exact.
constexpr double kExactFrame = 0.0625;

inline void wait(CaseRun& run, double seconds) {
    advance(run, seconds, kExactFrame);
}

inline bool hasNote(const CaseRun& run, const std::string& text, const std::string& level) {
    return std::any_of(run.log.begin(), run.log.end(),
                       [&](const LogEntry& e) { return e.msg == text && e.kind == level; });
}

inline bool hasToast(const CaseRun& run, const std::string& text, const std::string& level) {
    return std::any_of(run.events.begin(), run.events.end(), [&](const RunEvent& e) {
        return e.type == "toast" && e.msg == text && e.kind == level;
    });
}

inline int mistakes(const CaseRun& run, const std::string& id) {
    return static_cast<int>(std::count(run.mistakeIds.begin(), run.mistakeIds.end(), id));
}

inline double totalGiven(const CaseRun& run, const std::string& drug) {
    auto it = run.pk.total.find(drug);
    return it == run.pk.total.end() ? 0 : it->second;
}

inline double conc(const CaseRun& run, const std::string& drug) {
    auto it = run.pk.conc.find(drug);
    return it == run.pk.conc.end() ? 0 : it->second;
}

}  // namespace orv::test
