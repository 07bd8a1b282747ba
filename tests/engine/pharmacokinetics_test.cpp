#include "drug_fixture.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

using test::conc;
using test::kExactFrame;
using test::lineRun;
using test::totalGiven;
using test::wait;

// Advances only the kinetics and its clocks, so nothing else in the run
// (temperature drift, vital signs) can change the inputs.
void pharmOnly(CaseRun& run, double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kExactFrame));
    for (int i = 0; i < frames; ++i)
        run.tickPharm(kExactFrame);
}

TEST(Pharmacokinetics, OneAdultAdrenalineDoseRisesPeaksHalvesAndIsDropped) {
    CaseRun run = lineRun("VF");
    ASSERT_TRUE(run.giveDrug("epi").ok);
    const struct {
        double at;  // seconds after the dose
        double conc;
    } curve[] = {{4, 0}, {8, 0}, {11, 0.5}, {14, 1.0}, {41, std::pow(0.5, 0.5)}, {68, 0.5}, {122, 0.25}};
    for (const auto& p : curve) {
        wait(run, p.at - run.t);
        EXPECT_DOUBLE_EQ(conc(run, "epi"), p.conc) << "at " << p.at << " s";
        EXPECT_EQ(run.pk.conc.count("epi"), p.conc > 0 ? 1u : 0u) << "absent while at or below 0.02";
    }
    EXPECT_DOUBLE_EQ(run.pk.now, run.t);
    // 6 half-lives plus the onset: 6 × 54 + 8 = 332 s.
    wait(run, 332 - kExactFrame - run.t);
    ASSERT_EQ(run.pk.doses.count("epi"), 1u);
    EXPECT_EQ(run.pk.conc.count("epi"), 0u) << "long faded below 0.02";
    wait(run, kExactFrame);
    EXPECT_EQ(run.pk.doses.count("epi"), 0u);
    // Dropping the dose keeps what was given and when.
    EXPECT_EQ(totalGiven(run, "epi"), 1);
    EXPECT_EQ(run.pk.last.at("epi"), 0);
}

TEST(Pharmacokinetics, DosesAddUpAndTheConcentrationIsCapped) {
    CaseRun run = lineRun("VF");
    run.giveDrug("epi");
    wait(run, 18);
    ASSERT_TRUE(run.giveDrug("epi").ok);
    wait(run, 14);
    // The first dose is 32 s old (18 s past its peak), the second at its peak.
    EXPECT_NEAR(conc(run, "epi"), std::pow(0.5, 18.0 / 54) + 1, 1e-12);
    ASSERT_EQ(run.pk.doses.at("epi").size(), 2u);

    // 1 unit of naloxone against a reference of 0.4 would read 2.5.
    CaseRun opioid = lineRun("NSR");
    opioid.giveDrug("naloxone");
    pharmOnly(opioid, 10);
    EXPECT_EQ(conc(opioid, "naloxone"), 1.8);
}

TEST(Pharmacokinetics, AgeAndColdStretchEveryHalfLife) {
    const struct {
        const char* name;
        double age, weight, temp;
        double amount, factor;
    } cases[] = {
        {"adult", 50, 71, 36.8, 1, 1},
        // Old age slows clearance but no longer cuts the dose (was 0.8 and 0.9 mg).
        {"75 years at 30 °C", 75, 71, 30, 1, 1.89},
        {"75 years", 75, 71, 36.8, 1, 1.35},
        {"65 years at 34 °C", 65, 71, 34, 1, 1.15 * 1.08},
        // A child's adrenaline is 0.01 mg/kg (was weight ÷ 70).
        {"8-year-old of 20 kg", 8, 20, 36.8, 0.2, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.age = c.age;
        options.vitals.temp = c.temp;
        CaseRun run = lineRun("VF", options, c.weight, c.age <= 12);
        ASSERT_TRUE(run.giveDrug("epi").ok);
        EXPECT_NEAR(totalGiven(run, "epi"), c.amount, 1e-12);
        pharmOnly(run, 14);
        EXPECT_NEAR(conc(run, "epi"), c.amount, 1e-12) << "peak";
        pharmOnly(run, 50);
        EXPECT_NEAR(conc(run, "epi"), c.amount * std::pow(0.5, 50 / (54 * c.factor)), 1e-9);
        // The dose is dropped at 6 stretched half-lives plus the onset.
        const double dropAt = 6 * 54 * c.factor + 8;
        pharmOnly(run, (std::ceil((dropAt - run.pk.now) / kExactFrame) - 1) * kExactFrame);
        EXPECT_EQ(run.pk.doses.count("epi"), 1u) << "at " << run.pk.now;
        pharmOnly(run, kExactFrame);
        EXPECT_EQ(run.pk.doses.count("epi"), 0u) << "at " << run.pk.now;
    }
}

TEST(Pharmacokinetics, MorphineDepressesBreathingUntilItFallsToFifteenPercent) {
    CaseRun run = lineRun("NSR");
    ASSERT_TRUE(run.giveDrug("morphine").ok);
    wait(run, 20);
    EXPECT_DOUBLE_EQ(conc(run, "morphine"), 1);
    // The rate follows the target 16 × (1 − 0.75 c) at 0.8 per second; a
    // slowly falling target is tracked within a few hundredths.
    for (double at : {60.0, 140.0, 260.0, 340.0}) {
        wait(run, at - run.t);
        const double c = std::pow(0.5, (at - 20) / 120);
        EXPECT_NEAR(conc(run, "morphine"), c, 1e-12);
        EXPECT_NEAR(run.rr, 16 * (1 - 0.75 * c), 0.1) << "at " << at;
    }
    // 0.5^((t − 20) / 120) reaches 0.15 at about 348.4 s; then breathing returns.
    wait(run, 360 - run.t);
    EXPECT_LE(conc(run, "morphine"), 0.15);
    EXPECT_GT(conc(run, "morphine"), 0.02);
    EXPECT_NEAR(run.rr, 16, 0.01);

    // Two doses saturate the depression at a quarter of the baseline rate.
    CaseRun heavy = lineRun("NSR");
    heavy.giveDrug("morphine");
    heavy.giveDrug("morphine");
    wait(heavy, 60);
    EXPECT_GT(conc(heavy, "morphine"), 1.5);
    EXPECT_NEAR(heavy.rr, 4, 0.01);

    // A ventilator overrides the depression.
    CaseRun ventilated = lineRun("NSR");
    ventilated.ventOn = true;
    ventilated.giveDrug("morphine");
    wait(ventilated, 60);
    EXPECT_NEAR(ventilated.rr, ventilated.ventRate, 0.01);
}

TEST(Pharmacokinetics, NaloxoneEndsTheMorphineEffectButKeepsItsTotal) {
    CaseRun run = lineRun("NSR");
    run.giveDrug("morphine");
    wait(run, 30);
    ASSERT_GT(conc(run, "morphine"), 0.9);
    ASSERT_LT(run.rr, 6);
    ASSERT_TRUE(run.giveDrug("naloxone").ok);
    EXPECT_EQ(run.pk.conc.count("morphine"), 0u);
    EXPECT_EQ(run.pk.doses.count("morphine"), 0u);
    EXPECT_EQ(totalGiven(run, "morphine"), 5);
    EXPECT_EQ(run.adminStatus("morphine").total, 5);
    EXPECT_EQ(run.pk.last.at("morphine"), 0);
    EXPECT_EQ(run.brainPaused, 0);
    wait(run, 15);
    EXPECT_EQ(conc(run, "morphine"), 0);
    EXPECT_NEAR(run.rr, 16, 0.01);
    ASSERT_EQ(run.drugLog.size(), 2u);
    EXPECT_EQ(run.drugLog[0].key, "morphine");
}

TEST(Pharmacokinetics, HeartRateReboundsAsEsmololWearsOff) {
    CaseRun run = lineRun("SVT");
    ASSERT_TRUE(run.giveDrug("esmolol").ok);
    ASSERT_EQ(run.hr, 125);
    wait(run, 100);
    // Still above 0.12 (it falls below at about 175 s).
    EXPECT_GT(conc(run, "esmolol"), 0.12);
    EXPECT_EQ(run.esmololBaseHr, 180);
    EXPECT_LT(run.hr, 179);
    const double held = run.hr;
    wait(run, 50);
    EXPECT_EQ(run.hr, held) << "no rebound while the drug acts";
    wait(run, 100);
    EXPECT_LT(conc(run, "esmolol"), 0.12);
    // The climb stops within one beat of the remembered rate (steps of 0.25 land on 179).
    EXPECT_EQ(run.hr, 179);
    EXPECT_EQ(run.esmololBaseHr, 0);
}

TEST(Pharmacokinetics, TheKineticsClockRunsWithoutDoses) {
    CaseRun run = lineRun("NSR");
    run.tickPharm(0.5);
    run.tickPharm(0.25);
    EXPECT_EQ(run.pk.now, 0.75);
    EXPECT_TRUE(run.pk.conc.empty());
    EXPECT_TRUE(run.pk.doses.empty());
}

}  // namespace
}  // namespace orv
