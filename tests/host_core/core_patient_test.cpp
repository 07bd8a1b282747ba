/*
 * GoogleTest cases that pin the numbers of the CorePatient simulation. step(dt) advances time,
 * pressures, oxygen, brain and charge toward the targets of the current rhythm. press records a
 * compression, give_epi allows a dose only after a minimum interval, and outcome stops all change
 * once brain reaches zero. patient builds a default patient with only difficulty and rhythm set,
 * current and base rhythm alike. Expected values are traced by hand from the rates the tests
 * quote.
 */
#include "host/core/core_patient.h"

#include <gtest/gtest.h>

namespace orv::host {
namespace {

CorePatient patient(CoreDifficulty difficulty, const std::string& rhythm) {
    CorePatient p;
    p.difficulty = difficulty;
    p.rhythm = p.base_rhythm = rhythm;
    return p;
}

TEST(CorePatient, BrainReachingZeroStaysThereAndLaterStepsAreIgnored) {
    CorePatient p = patient(CoreDifficulty::expert, "VF");
    int steps = 0;
    // The 1000-step cap keeps the loop finite if brain death never comes.
    while (p.outcome == CoreOutcome::running && steps < 1000) {
        p.step(1.0);
        ++steps;
    }
    ASSERT_EQ(p.outcome, CoreOutcome::brainDeath);
    EXPECT_EQ(p.brain, 0);
    // 150 s at 1.3 × 1 s per second ends in the 116th second.
    EXPECT_EQ(steps, 116);

    // Snapshot taken after death: later steps must leave time and pressure exactly as they were.
    const CorePatient before = p;
    p.press();
    p.step(5.0);
    p.step(5.0);
    EXPECT_EQ(p.brain, 0);
    EXPECT_EQ(p.outcome, CoreOutcome::brainDeath);
    EXPECT_EQ(p.t, before.t);
    EXPECT_EQ(p.sbp, before.sbp);
    EXPECT_EQ(p.spo2, before.spo2 + 2.4);  // the press itself still counts, the step does not
    // A dose is refused after death, though the interval rule would allow a first one.
    EXPECT_FALSE(p.give_epi());
}

TEST(CorePatient, SinusRhythmWithoutCompressionsApproachesItsTargetsFromBelow) {
    CorePatient p = patient(CoreDifficulty::standard, "NSR");
    double lastSbp = p.sbp;
    double lastSpo2 = p.spo2;
    // 2000 steps of 0.1 s make 200 s, long enough for sbp and spo2 to settle within 1e-6 of the
    // NSR targets 118 and 98.
    for (int i = 0; i < 2000; ++i) {
        p.step(0.1);
        ASSERT_GE(p.sbp, lastSbp) << "step " << i;
        ASSERT_GE(p.spo2, lastSpo2) << "step " << i;
        ASSERT_LE(p.sbp, 118) << "step " << i;
        ASSERT_LE(p.spo2, 98) << "step " << i;
        ASSERT_LE(p.dbp, 74) << "step " << i;
        lastSbp = p.sbp;
        lastSpo2 = p.spo2;
    }
    EXPECT_NEAR(p.sbp, 118, 1e-6);
    EXPECT_NEAR(p.spo2, 98, 1e-6);
    EXPECT_EQ(p.outcome, CoreOutcome::running);
    // The brain only lost time while the pressure was too low to feel a pulse.
    EXPECT_LT(p.brain, 150);
    EXPECT_GT(p.brain, 145);
}

TEST(CorePatient, PulselessWithoutCompressionsLosesPressureAndOxygenAndBrainAtFullRate) {
    CorePatient p = patient(CoreDifficulty::standard, "Asystole");
    // The starting values make one second's change exact: sbp drops 30 to 10, dbp ends at 0, spo2
    // loses 45% (90 to 49.5), and brain loses 1 at the standard multiplier of 1.
    p.sbp = 40;
    p.dbp = 20;
    p.spo2 = 90;
    p.step(1.0);
    EXPECT_DOUBLE_EQ(p.sbp, 10);
    EXPECT_DOUBLE_EQ(p.dbp, 0);
    EXPECT_DOUBLE_EQ(p.spo2, 90 - 90 * 0.45);
    EXPECT_DOUBLE_EQ(p.brain, 149);
}

TEST(CorePatient, EffectiveCompressionsSlowBrainLossAndDrivePressureTowardsSeventyTwo) {
    CorePatient p = patient(CoreDifficulty::standard, "VF");
    p.press();
    EXPECT_EQ(p.cpr_presses, 1u);
    // The expected 2.4 is one press's oxygen gain over the default patient, which has no pulse
    // yet.
    EXPECT_DOUBLE_EQ(p.cpr_quality, 0.34);
    EXPECT_DOUBLE_EQ(p.spo2, 2.4);
    p.step(0.5);
    // Above the quality threshold brain loss falls to 0.32 per second, so 0.5 s costs 0.16.
    // Quality gains 0.125 in the same half-second, and pressures reach 60% of the 72/40 targets.
    EXPECT_DOUBLE_EQ(p.brain, 150 - 0.5 * 0.32);
    EXPECT_DOUBLE_EQ(p.cpr_quality, 0.34 + 0.125);
    EXPECT_DOUBLE_EQ(p.sbp, 72 * 0.6);
    EXPECT_DOUBLE_EQ(p.dbp, 40 * 0.6);
}

TEST(CorePatient, WeakCompressionsCountAsNoneForTheBrain) {
    CorePatient p = patient(CoreDifficulty::standard, "VF");
    p.cpr_holding = true;
    p.cpr_quality = 0.25;  // not above the threshold
    p.step(1.0);
    // At 0.25 quality the brain loses the full 1 per second, as with no compressions.
    EXPECT_DOUBLE_EQ(p.brain, 149);
}

TEST(CorePatient, QualityFallsWhenCompressionsStopAndPressCapsAtOne) {
    CorePatient p = patient(CoreDifficulty::standard, "VF");
    for (int i = 0; i < 5; ++i)
        p.press();
    // Five presses would give 5 × 0.34 = 1.7, so quality is capped at 1.
    EXPECT_DOUBLE_EQ(p.cpr_quality, 1);
    p.cpr_holding = false;
    p.step(0.3);
    // Released, quality falls 2 per second: 0.3 s takes 1 down to 0.4, and the next second stops
    // at 0 instead of going negative.
    EXPECT_DOUBLE_EQ(p.cpr_quality, 0.4);
    p.step(1.0);
    EXPECT_DOUBLE_EQ(p.cpr_quality, 0);
}

TEST(CorePatient, PressAddsOxygenOnlyWithoutAPulse) {
    CorePatient p = patient(CoreDifficulty::standard, "NSR");
    p.sbp = 30;  // not above 30: no pulse
    p.press();
    EXPECT_DOUBLE_EQ(p.spo2, 2.4);
    p.sbp = 31;
    p.press();
    // sbp 31 under a sinus rhythm counts as a pulse, so the press adds nothing.
    EXPECT_DOUBLE_EQ(p.spo2, 2.4);
    p.spo2 = 99;
    p.rhythm = "PEA";
    p.press();
    // A pulseless rhythm adds oxygen whatever the pressure; 99 + 2.4 is capped at 100.
    EXPECT_DOUBLE_EQ(p.spo2, 100);
}

TEST(CorePatient, EpiIntervalIsEighteenSecondsInclusive) {
    struct Case {
        double now;
        bool given;
    };
    // 18.0 s after the last dose is allowed and 17.9 s is not; 0.0 repeats the last dose's own
    // time.
    for (const Case c : {Case{18.0, true}, Case{17.9, false}, Case{0.0, false}, Case{40.0, true}}) {
        CorePatient p = patient(CoreDifficulty::standard, "VF");
        p.last_epi_at = 0;
        p.epi_count = 1;
        p.t = c.now;
        EXPECT_EQ(p.give_epi(), c.given) << "at " << c.now;
        EXPECT_EQ(p.epi_count, c.given ? 2 : 1) << "at " << c.now;
        // last_epi_at was set at the start of each case, so it holds a value to compare.
        EXPECT_EQ(*p.last_epi_at, c.given ? c.now : 0) << "at " << c.now;
    }
    CorePatient first = patient(CoreDifficulty::standard, "VF");
    // With no earlier dose the first one goes; a second one at the same t is within 18 s and
    // refused.
    EXPECT_TRUE(first.give_epi());
    EXPECT_FALSE(first.give_epi());
}

TEST(CorePatient, ChargeCompletesAfterThreeSeconds) {
    CorePatient p = patient(CoreDifficulty::standard, "NSR");
    p.sbp = 118;
    // A tiny nonzero progress marks a charge under way. After 29 steps of 0.1 s it is about 0.0001
    // + 29/30 ≈ 0.9668, still short. Two more steps fill it, and progress is clamped to exactly 1.
    p.charge_progress = 0.0001;
    for (int i = 0; i < 29; ++i)
        p.step(0.1);
    EXPECT_FALSE(p.charge_ready);
    p.step(0.1);
    p.step(0.1);
    EXPECT_TRUE(p.charge_ready);
    EXPECT_EQ(p.charge_progress, 1);
    // Not charging stays not charging.
    CorePatient idle = patient(CoreDifficulty::standard, "NSR");
    // Progress 0 means not charging, and 10 s adds nothing to it.
    idle.step(10);
    EXPECT_EQ(idle.charge_progress, 0);
    EXPECT_FALSE(idle.charge_ready);
}

TEST(CorePatient, DifficultyMultipliersAndRhythmTables) {
    EXPECT_EQ(difficultyMultiplier(CoreDifficulty::demo), 0.001);
    EXPECT_EQ(difficultyMultiplier(CoreDifficulty::guided), 0.6);
    EXPECT_EQ(difficultyMultiplier(CoreDifficulty::standard), 1.0);
    EXPECT_EQ(difficultyMultiplier(CoreDifficulty::expert), 1.3);
    EXPECT_EQ(difficultyMultiplier(CoreDifficulty::exam), 1.0);

    for (const char* key : {"VF", "pVT", "VFlutter", "Asystole", "PEA"}) {
        EXPECT_TRUE(isPulselessRhythm(key)) << key;
        // Pulseless rhythms have no targets (an empty optional); every rhythm listed next has one.
        EXPECT_FALSE(coreRhythmTargets(key)) << key;
    }
    for (const char* key : {"NSR", "STachy", "SBrady", "SVT", "VT", "AFib", "AFlutter", "HyperK", "HypoK",
                            "MI", "HeartFail", "Pneumo", "Tamponade", "Anaphylaxis"}) {
        EXPECT_FALSE(isPulselessRhythm(key)) << key;
        EXPECT_TRUE(coreRhythmTargets(key)) << key;
    }
    const CoreRhythmTargets hf = *coreRhythmTargets("HeartFail");
    EXPECT_EQ(hf.spo2, 84);
    EXPECT_EQ(hf.sbp, 178);
    EXPECT_EQ(hf.dbp, 96);
}

TEST(CorePatient, DemoDifficultyStillLosesBrainSlowly) {
    CorePatient p = patient(CoreDifficulty::demo, "VF");
    p.step(10);
    // 10 s × 1 per second × 0.001 costs 0.01 of brain.
    EXPECT_DOUBLE_EQ(p.brain, 150 - 0.01);
}

}  // namespace
}  // namespace orv::host
