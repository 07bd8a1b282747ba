/*
 * Checks the rhythm catalogue, the baseline vitals and deterioration rules that refer to it, and
 * the difficulty and scene tables. Rhythm rows must be unique, carry a lowercase six-digit hex
 * colour and a default rate in [0, 200], and never be both shockable and pulsatile. Baselines and
 * deterioration rules may name only known rhythms, with at most one row per rhythm.
 */
#include "content/difficulties.h"
#include "content/rhythms.h"
#include "content/scenes.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace orv::content {
namespace {

TEST(RhythmCatalogue, HasNineteenUniqueRowsInPickerOrderWithPlausibleValues) {
    ASSERT_EQ(rhythms().size(), 19u);
    EXPECT_EQ(rhythms().front().key, "VF");
    EXPECT_EQ(rhythms().back().key, "Tamponade");
    std::set<std::string_view> keys;
    // Lowercase only: regex_match needs the whole string to match, so a colour such as #FFAA00
    // fails.
    const std::regex hex("#[0-9a-f]{6}");
    for (const RhythmInfo& r : rhythms()) {
        EXPECT_TRUE(keys.insert(r.key).second) << r.key;
        EXPECT_TRUE(std::regex_match(std::string(r.color), hex)) << r.key;
        EXPECT_FALSE(r.name.empty() || r.abbr.empty() || r.hint.empty() || r.explain.empty()) << r.key;
        EXPECT_GE(r.defaultHr, 0);
        EXPECT_LE(r.defaultHr, 200);
        // Only pulseless rhythms can be shocked.
        if (r.shockable) {
            EXPECT_FALSE(r.pulsatile) << r.key;
        }
    }
    std::set<std::string_view> shockable, pulseless;
    for (const RhythmInfo& r : rhythms()) {
        if (r.shockable) shockable.insert(r.key);
        if (!r.pulsatile) pulseless.insert(r.key);
    }
    EXPECT_EQ(shockable, (std::set<std::string_view>{"VF", "pVT", "VFlutter"}));
    // Asystole and PEA are pulseless but not shockable, so the two sets differ by exactly those
    // keys.
    EXPECT_EQ(pulseless, (std::set<std::string_view>{"VF", "pVT", "VFlutter", "Asystole", "PEA"}));
}

TEST(RhythmCatalogue, BaselineAndDeteriorationRowsReferToKnownRhythms) {
    std::set<std::string_view> seen;
    for (const BaselineVitals& b : baselines()) {
        EXPECT_NE(findRhythm(b.rhythm), nullptr) << b.rhythm;
        EXPECT_TRUE(seen.insert(b.rhythm).second) << b.rhythm;
        EXPECT_GT(b.sbp, b.dbp) << b.rhythm;
        EXPECT_LE(b.spo2, 100);
    }
    for (const char* none : {"VF", "pVT", "Asystole", "PEA"})
        EXPECT_EQ(findBaseline(none), nullptr);
    // VF has no baseline row, so the fallback returns the sinus row.
    EXPECT_EQ(baselineOrSinus("VF").rhythm, "NSR");

    seen.clear();
    for (const DeteriorationRule& d : deteriorationRules()) {
        EXPECT_NE(findRhythm(d.from), nullptr) << d.from;
        EXPECT_NE(findRhythm(d.to), nullptr) << d.to;
        // Each source rhythm may have only one deterioration rule.
        EXPECT_TRUE(seen.insert(d.from).second) << d.from;
        EXPECT_GT(d.sec, 0);
    }
    for (const char* stable : {"NSR", "Asystole", "HyperK"})
        EXPECT_EQ(findDeterioration(stable), nullptr);
}

TEST(DifficultyAndSceneTables, KeysAreUniqueAndDefaultsResolve) {
    ASSERT_EQ(difficulties().size(), 5u);
    // Both multipliers are compared exactly: 0 for demo and 1.3 for expert.
    EXPECT_EQ(findDifficulty("demo")->mul, 0);
    EXPECT_EQ(findDifficulty("expert")->mul, 1.3);
    EXPECT_EQ(findDifficulty("nightmare"), nullptr);
    ASSERT_EQ(scenes().size(), 7u);
    std::set<std::string_view> keys;
    for (const SceneDef& s : scenes()) {
        EXPECT_TRUE(keys.insert(s.key).second);
        EXPECT_TRUE(s.resources.defib) << "every scene has a defibrillator";
    }
    // An unknown scene key falls back to the er scene instead of failing.
    EXPECT_EQ(sceneOrDefault("moon").key, "er");
    EXPECT_TRUE(findScene("cathlab")->resources.dsa);
    EXPECT_FALSE(findScene("field")->resources.vent);
}

}  // namespace
}  // namespace orv::content
