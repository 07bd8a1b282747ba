/*
 * Tests the core of a simulated resuscitation run: the seeded generator, the starting vitals and
 * events, the brain budget, the run limits, the timeline and determinism. Most cases build runs
 * through plainRun, which fixes seed 1 and turns jitter off, so each checked value comes straight
 * from the tables and can be traced by hand. Time passes through tick, in 1/60-second frames
 * unless a test picks a coarser step. A few tests call tickVitals or tickBrain alone so that only
 * one part of the step runs.
 */
#include "content/rhythms.h"
#include "engine/case_run.h"
#include "run_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

using test::advance;
using test::advanceToOutcome;
using test::kFrame;
using test::plainRun;

// next() returns the state divided by 2^32, so it stays in [0, 1). From seed 1, x ^= x << 13 gives
// 8193, x ^= x >> 17 changes nothing, and x ^= x << 5 gives 8193 ^ 262176 = 270369, the first
// expected state.
TEST(SeededRng, FollowsTheXorshift32SequenceAndMapsSeedZero) {
    const struct {
        std::int64_t seed;
        std::uint32_t states[5];
    } cases[] = {
        {1, {270369u, 67634689u, 2647435461u, 307599695u, 2398689233u}},
        {12345, {3336926330u, 1697253807u, 2816511904u, 1955480042u, 718842323u}},
        {0, {1359758873u, 3761132862u, 2075758394u, 25405621u, 3862129951u}},
    };
    for (const auto& c : cases) {
        SeededRng rng(c.seed);
        for (std::uint32_t expected : c.states) {
            EXPECT_DOUBLE_EQ(rng.next(), expected / 4294967296.0) << "seed " << c.seed;
            EXPECT_EQ(rng.getState(), expected);
        }
    }
    // Xorshift would stay at zero from a zero state; 1000 identical draws show that seed 0 is
    // replaced by 2654435769.
    SeededRng a(0), b(2654435769);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(a.next(), b.next());
    SeededRng r(7);
    // range is half-open: 20 itself must never come back.
    const double x = r.range(10, 20);
    EXPECT_GE(x, 10);
    EXPECT_LT(x, 20);
    r.setState(42);
    EXPECT_EQ(r.getState(), 42u);
}

TEST(CaseRunStart, SinusRhythmWithoutJitterTakesTheBaseline) {
    const CaseRun run = plainRun("NSR");
    EXPECT_EQ(run.hr, 78);
    EXPECT_EQ(run.sbp, 118);
    EXPECT_EQ(run.dbp, 74);
    EXPECT_EQ(run.spo2, 98);
    EXPECT_EQ(run.rr, 16);
    EXPECT_EQ(run.etco2, 38);
    EXPECT_EQ(run.temp, 36.8);
    // Both severity pairs checked in these tests fit 0.9 + severity / 2: 0.9 + 0.075 = 0.975 here,
    // and 0.9 + 0.446875 = 1.346875 for the pulseless starts.
    EXPECT_DOUBLE_EQ(run.severity, 0.15);
    EXPECT_DOUBLE_EQ(run.deteriorationMul(), 0.975);
    EXPECT_EQ(run.kNow, 4.1);
    ASSERT_FALSE(run.events.empty());
    EXPECT_EQ(run.events.back().msg, "病例开始：窦性心律");
    EXPECT_TRUE(run.log.empty()) << "start-up messages are events, not log entries";
}

TEST(CaseRunStart, PulselessStartsAreZeroWhateverIsForced) {
    RunOptions forced;
    forced.vitals.hr = 40;
    forced.vitals.sbp = 90;
    forced.vitals.spo2 = 91;
    forced.vitals.temp = 31;
    for (const char* key : {"VF", "pVT", "VFlutter", "Asystole", "PEA"}) {
        const CaseRun run = plainRun(key, "standard", forced);
        // A forced rate and temperature survive, but a pulseless start zeroes every pressure,
        // saturation, CO2 and breathing value, so the forced 90 and 91 are dropped.
        EXPECT_EQ(run.hr, 40) << key;
        EXPECT_EQ(run.temp, 31) << key;
        EXPECT_EQ(run.sbp + run.dbp + run.spo2 + run.etco2 + run.rr, 0) << key;
        EXPECT_DOUBLE_EQ(run.severity, 0.89375) << key;
        EXPECT_DOUBLE_EQ(run.deteriorationMul(), 1.346875) << key;
    }
    const CaseRun vf = plainRun("VF");
    // Unforced, VF starts at rate 0, while pVT starts at 150 even though it has no pulse.
    EXPECT_EQ(vf.hr, 0);
    EXPECT_EQ(plainRun("pVT").hr, 150);
}

TEST(CaseRunStart, JitterStaysWithinItsBandAndStartEffectsApply) {
    for (std::int64_t seed = 1; seed < 40; ++seed) {
        const CaseRun run("NSR", "standard", seed);
        // floor and ceil let the rounded value reach the band edges: 78 × 0.95 = 74.1 allows 74,
        // and 78 × 1.05 = 81.9 allows 82.
        EXPECT_GE(run.hr, std::floor(78 * 0.95));
        EXPECT_LE(run.hr, std::ceil(78 * 1.05));
        EXPECT_GE(run.sbp, std::floor(118 * 0.94));
        EXPECT_LE(run.sbp, std::ceil(118 * 1.06));
        EXPECT_EQ(run.rr, 16) << "the breathing rate is never jittered";
        EXPECT_EQ(run.hr, std::floor(run.hr)) << "jittered values are whole numbers";
    }
    EXPECT_TRUE(plainRun("Anaphylaxis").laryngealEdema);
    EXPECT_EQ(plainRun("HyperK").kNow, 6.8);
    EXPECT_EQ(plainRun("HypoK").kNow, 2.7);

    RunOptions trauma;
    trauma.tags = {"trauma"};
    // The trauma tag starts an active bleed at the thigh, even on a Pneumo run.
    const CaseRun pneumo = plainRun("Pneumo", "standard", trauma);
    EXPECT_TRUE(pneumo.bleed.active);
    EXPECT_EQ(pneumo.bleed.site, "thigh");

    RunOptions co;
    co.toxin = "carbonMonoxide";
    co.scene = "icu";
    // Carbon monoxide sets coLevel 0.8 and queues a warning first. The ICU scene's message comes
    // third, and that scene has no DSA capability.
    const CaseRun poisoned = plainRun("NSR", "standard", co);
    EXPECT_EQ(poisoned.coLevel, 0.8);
    ASSERT_EQ(poisoned.events.size(), 3u);
    EXPECT_EQ(poisoned.events[0].kind, "warn");
    EXPECT_EQ(poisoned.events[2].msg, "场景：重症监护室（ICU） —— 全套监护与呼吸机，可床旁血滤；无 DSA");
    EXPECT_FALSE(poisoned.caps.dsa);
}

TEST(CaseRunStart, BloodTypeIsDrawnAfterTheVitals) {
    // Without jitter the blood type is the generator's first draw.
    SeededRng rng(1);
    const char* types[] = {"A+", "A-", "B+", "B-", "AB+", "AB-", "O+", "O-"};
    // Seed 1's first draw is 270369 / 2^32, about 0.00006. Times 8 this floors to 0, so the
    // expected type is the first entry, "A+".
    EXPECT_EQ(plainRun("NSR").patientBlood, types[static_cast<int>(std::floor(rng.next() * 8))]);
}

TEST(BrainBudget, DrainsByDifficultyCompressionsAndCarbonMonoxide) {
    struct Case {
        const char* name;
        RunOptions options;
        bool compressing;
        double expectSeconds;
    };
    RunOptions co;
    co.toxin = "carbonMonoxide";
    // The budget of 150 drains at deteriorationMul per second. Untreated asystole at standard
    // therefore lasts 150 / 1.346875 seconds. Effective compressions scale the drain by 0.32, and
    // carbon monoxide scales it by 1.35.
    const Case cases[] = {
        {"untreated", {}, false, 150 / 1.346875},
        {"effective compressions", {}, true, 150 / (1.346875 * 0.32)},
        {"carbon monoxide", co, false, 150 / (1.346875 * 1.35)},
    };
    for (const Case& c : cases) {
        CaseRun run = plainRun("Asystole", "standard", c.options);
        run.caps.vent = false;
        while (!run.outcome && run.t < 400) {
            if (c.compressing) {
                run.cprHolding = true;
                // Stamping the last press at the current time on every frame keeps the
                // compressions counted as ongoing at quality 0.9.
                run.lastPressAt = run.t;
                run.cprQuality = 0.9;
            }
            run.tick(kFrame);
        }
        ASSERT_EQ(run.outcome, "death") << c.name;
        EXPECT_EQ(run.outcomeReason, "脑死亡不可逆") << c.name;
        EXPECT_NEAR(run.t, c.expectSeconds, 0.05) << c.name;
    }
    // The same expected times worked out: about 111.4, 348 and 82.5 seconds.
    EXPECT_NEAR(150 / 1.346875, 111.4, 0.05);
    EXPECT_NEAR(150 / (1.346875 * 0.32), 348, 0.1);
    EXPECT_NEAR(150 / (1.346875 * 1.35), 82.5, 0.05);
}

TEST(BrainBudget, DemoDrainsSlowlyAndNeverDeteriorates) {
    CaseRun run = plainRun("VF", "demo");
    advance(run, 60);
    // In demo the budget drains 0.001 per second, 0.06 over the minute, and VF has not
    // deteriorated by then.
    EXPECT_NEAR(run.brain, 150 - 60 * 0.001, 1e-6);
    EXPECT_EQ(run.rhythm, "VF");
}

TEST(BrainBudget, PausedBudgetAndPulseKeepItWhole) {
    CaseRun run = plainRun("VF");
    // brainPaused holds the budget for 6 s. At 5.9 s it is untouched and reported frozen; one more
    // second starts the count.
    run.brainPaused = 6;
    advance(run, 5.9);
    EXPECT_EQ(run.brain, 150);
    EXPECT_EQ(run.brainState(), "frozen");
    advance(run, 1);
    EXPECT_LT(run.brain, 150);
    EXPECT_EQ(run.brainState(), "counting");

    CaseRun sinus = plainRun("NSR");
    advance(sinus, 10);
    EXPECT_EQ(sinus.brain, 150);
    EXPECT_EQ(sinus.brainState(), "recovered");
    // A perfusing rhythm at a systolic pressure of 30 has no pulse.
    sinus.sbp = 30;
    // A pulse needs more than a perfusing rhythm. Once it is lost, even a single tickBrain call
    // drains the budget.
    EXPECT_FALSE(sinus.hasPulse());
    sinus.tickBrain(1);
    EXPECT_LT(sinus.brain, 150);
}

TEST(RunLimits, ExamEndsAtItsLimitEvenWithAPulseAndFinishedRunsStandStill) {
    CaseRun run = plainRun("NSR", "exam");
    run.examLimit = 180;
    // At steps of 0.08 s, the 180 s limit ends the run on the first frame at or past it, before
    // 180.08. This happens even though sinus rhythm has a pulse.
    advanceToOutcome(run, 200, 0.08);
    EXPECT_EQ(run.outcome, "death");
    EXPECT_EQ(run.outcomeReason, "考核超时");
    EXPECT_GE(run.t, 180);
    EXPECT_LT(run.t, 180.08);

    const double t = run.t;
    const double hr = run.hr;
    const auto events = run.events.size();
    // Once an outcome is set, a tick changes neither time, vitals nor events.
    run.tick(0.05);
    EXPECT_EQ(run.t, t);
    EXPECT_EQ(run.hr, hr);
    EXPECT_EQ(run.events.size(), events);
}

TEST(Timeline, SamplesEveryFiveSecondsAndKeepsTheLatestFrames) {
    CaseRun run = plainRun("NSR", "demo");
    advance(run, 60);
    // Frames at 0 (first tick), 5, 10, ... 60 at the most.
    ASSERT_GE(run.timeline.size(), 12u);
    EXPECT_EQ(run.timeline[1].t - run.timeline[0].t, 5);
    EXPECT_EQ(run.cprSamples.size(), run.timeline.size());

    // An event frame within a second of the last one adds nothing.
    const auto before = run.timeline.size();
    run.markFrame();
    run.markFrame();
    EXPECT_LE(run.timeline.size(), before + 1);

    // At one sample per 5 s, 2160 s would give about 432 frames. The count stays at 400 with the
    // oldest dropped, so the first frame is no longer at 0, and cprSamples is trimmed alongside
    // it.
    advance(run, 2100, 0.08);
    EXPECT_EQ(run.timeline.size(), 400u);
    EXPECT_EQ(run.cprSamples.size(), 400u);
    EXPECT_GT(run.timeline.front().t, 0);
}

TEST(Determinism, TwoRunsBuiltAlikeStayIdenticalFieldForField) {
    // Every rhythm in the content table runs twice with seed 99 for 5400 frames. Pads are attached
    // at frame 100 of every 600, and a press is held from frame 40 to 50 of every 300. The runs
    // are then compared by record, snapshot, generator and press history.
    for (const content::RhythmInfo& info : content::rhythms()) {
        const std::string key(info.key);
        CaseRun a(key, "standard", 99);
        CaseRun b(key, "standard", 99);
        for (int i = 0; i < 60 * 90; ++i) {
            if (i % 600 == 100) {
                a.attachPads();
                b.attachPads();
            }
            if (i % 300 == 40) {
                a.press();
                b.press();
            }
            if (i % 300 == 50) {
                a.releaseCpr();
                b.releaseCpr();
            }
            a.tick(kFrame);
            b.tick(kFrame);
        }
        EXPECT_EQ(toJsonText(a.toJSON()), toJsonText(b.toJSON())) << key;
        EXPECT_EQ(toJsonText(snapshotToJson(a.snapshot())), toJsonText(snapshotToJson(b.snapshot()))) << key;
        EXPECT_EQ(a.rng, b.rng);
        EXPECT_EQ(a.pressTimes, b.pressTimes);
        EXPECT_EQ(a.events.size(), b.events.size());
    }
}

}  // namespace
}  // namespace orv
