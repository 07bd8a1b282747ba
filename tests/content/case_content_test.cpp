// The written content of the built-in cases agrees with each case's own
// fields: what the learner reads matches what the monitor will show.
#include "content/case_catalogue.h"

#include "content/rhythms.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>

namespace orv::content {
namespace {

bool pulseless(const CaseDef& c) {
    const RhythmInfo* info = findRhythm(c.rhythm);
    return info && !info->pulsatile;
}

TEST(CaseContent, EveryTextIsWrittenAndNoTeachingPointIsCopied) {
    std::set<std::string> pearls;
    for (const CaseDef& c : builtinCases()) {
        EXPECT_FALSE(c.name.empty() || c.chief.empty() || c.exam.empty() || c.goal.empty()) << c.id;
        for (const std::string& p : c.pearls) {
            EXPECT_FALSE(p.empty()) << c.id;
            EXPECT_TRUE(pearls.insert(p).second) << c.id << " repeats the pearl " << p;
        }
        std::set<std::string> stepIds;
        for (const SopStep& step : c.sop) {
            EXPECT_FALSE(step.text.empty()) << c.id << " " << step.id;
            EXPECT_TRUE(stepIds.insert(step.id).second) << c.id << " repeats the step " << step.id;
        }
        EXPECT_EQ(c.exam.substr(c.exam.size() - 3), "。") << c.id;
    }
}

// A pulseless start is found without a pulse; a perfusing one never is.
TEST(CaseContent, TheExaminationFindsAPulseExactlyWhenTheRhythmHasOne) {
    const std::regex noPulse("无脉|搏动消失|搏动迅速消失|搏动未触及");
    for (const CaseDef& c : builtinCases()) {
        EXPECT_EQ(std::regex_search(c.exam, noPulse), pulseless(c)) << c.no << " " << c.id << ": " << c.exam;
    }
}

// Figures the examination quotes are the figures the run starts with.
TEST(CaseContent, QuotedVitalSignsAreTheForcedOnes) {
    struct Quote {
        std::regex pattern;
        std::optional<double> CaseVitals::*first;
        std::optional<double> CaseVitals::*second;
        bool perfusingOnly;
    };
    const Quote quotes[] = {
        {std::regex("血压 (\\d+)/(\\d+)"), &CaseVitals::sbp, &CaseVitals::dbp, true},
        {std::regex("率 (\\d+) 次/分"), &CaseVitals::hr, nullptr, false},
        {std::regex("血氧 (\\d+)%"), &CaseVitals::spo2, nullptr, true},
        {std::regex("体温 ([\\d.]+) ℃"), &CaseVitals::temp, nullptr, false},
        {std::regex("ETCO₂ (\\d+) mmHg"), &CaseVitals::et, nullptr, true},
        {std::regex("呼吸浅慢 (\\d+) 次/分"), &CaseVitals::rr, nullptr, true},
    };
    int checked = 0;
    for (const CaseDef& c : builtinCases()) {
        if (!c.vitals) continue;
        for (const Quote& q : quotes) {
            std::smatch m;
            if (!std::regex_search(c.exam, m, q.pattern)) continue;
            // The oxygen reading of a carbon monoxide victim is the probe's, not the forced one.
            ASSERT_FALSE(q.perfusingOnly && pulseless(c)) << c.id << " quotes a value its rhythm ignores";
            ASSERT_TRUE((*c.vitals.*q.first).has_value()) << c.id << ": " << m.str();
            EXPECT_EQ(std::stod(m[1]), *(*c.vitals.*q.first)) << c.id << ": " << m.str();
            if (q.second) {
                EXPECT_EQ(std::stod(m[2]), *(*c.vitals.*q.second)) << c.id << ": " << m.str();
            }
            ++checked;
        }
    }
    // Guards the patterns themselves: most cases with forced vitals quote some.
    EXPECT_GE(checked, 35);
}

}  // namespace
}  // namespace orv::content
