/*
 * Checks the airway tables (cricothyrotomy kinds, ventilator modes and placement checks) for
 * unique keys, plausible values and exact-key lookup.
 */
#include "content/airway.h"

#include <gtest/gtest.h>

#include <set>

namespace orv::content {
namespace {

TEST(AirwayTables, HaveUniqueKeysAndPlausibleRows) {
    std::set<std::string_view> keys;
    // Each kind needs a unique key, a positive duration and gain, and a success rate in (0, 1].
    // The find function must return the address of that very table row, not a copy.
    for (const CricKind& k : cricKinds()) {
        EXPECT_TRUE(keys.insert(k.key).second) << k.key;
        EXPECT_GT(k.durSec, 0) << k.key;
        EXPECT_GT(k.success, 0) << k.key;
        EXPECT_LE(k.success, 1) << k.key;
        EXPECT_GT(k.spo2Gain, 0) << k.key;
        EXPECT_FALSE(k.label.empty() || k.note.empty()) << k.key;
        EXPECT_EQ(findCricKind(k.key), &k);
    }
    EXPECT_EQ(keys, (std::set<std::string_view>{"needle", "surgical"}));

    keys.clear();
    for (const VentModeDef& m : ventModes()) {
        EXPECT_TRUE(keys.insert(m.key).second) << m.key;
        // Each label starts with its key, as the ventilator panel shows it.
        EXPECT_EQ(m.label.substr(0, m.key.size()), m.key);
        EXPECT_FALSE(m.note.empty()) << m.key;
        EXPECT_EQ(findVentMode(m.key), &m);
    }
    EXPECT_EQ(keys, (std::set<std::string_view>{"CMV", "AC", "SIMV", "PSV"}));
    // Lookup is case-sensitive, so "ac" does not find the "AC" mode.
    EXPECT_EQ(findVentMode("ac"), nullptr) << "keys are matched exactly";
}

// Every key other than the two named checks falls back to the chest film, including "cxr" itself
// and the empty key. The table holds exactly three checks.
TEST(AirwayTables, AnyUnknownCheckIsTheChestFilm) {
    EXPECT_EQ(airwayCheckOrFilm("etco2").label, "EtCO₂ 波形");
    EXPECT_EQ(airwayCheckOrFilm("auscultation").label, "五点听诊");
    for (const char* other : {"cxr", "xray", ""}) {
        EXPECT_EQ(airwayCheckOrFilm(other).key, "cxr") << other;
        EXPECT_EQ(airwayCheckOrFilm(other).label, "床旁胸片") << other;
    }
    EXPECT_EQ(airwayChecks().size(), 3u);
}

}  // namespace
}  // namespace orv::content
