#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace orv::content {

// One row of the rhythm catalogue: what the monitor shows and how the rhythm
// behaves (can it be shocked, does it perfuse, the rate it starts at).
struct RhythmInfo {
    std::string_view key;
    std::string_view name;
    std::string_view abbr;
    std::string_view color;  // "#rrggbb"
    bool shockable;
    bool pulsatile;
    int defaultHr;  // 0: entering the rhythm leaves the rate alone
    std::string_view hint;
    std::string_view explain;
};

// Drift targets of a perfusing condition.
struct BaselineVitals {
    std::string_view rhythm;
    double sbp, dbp, spo2, rr, et;
};

// An untreated rhythm turns into `to` after `sec` seconds (scaled by the run's
// deterioration multiplier).
struct DeteriorationRule {
    std::string_view from;
    std::string_view to;
    double sec;
};

// All 19 rhythms in picker order.
std::span<const RhythmInfo> rhythms();
const RhythmInfo* findRhythm(std::string_view key);

std::span<const BaselineVitals> baselines();
const BaselineVitals* findBaseline(std::string_view rhythm);
// The row a perfusing target is read from: the rhythm's own, else sinus rhythm's.
const BaselineVitals& baselineOrSinus(std::string_view rhythm);

std::span<const DeteriorationRule> deteriorationRules();
const DeteriorationRule* findDeterioration(std::string_view rhythm);

// The reversible-cause keys a case may name, in the cause table's order
// (content/case_vocab.h holds the table).
std::span<const std::string_view> causeKeys();

}  // namespace orv::content
