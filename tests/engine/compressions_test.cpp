/*
 * Tests chest compressions on a CaseRun. press and releaseCpr drive cprHolding, cprQuality,
 * pressTimes and the quality average. tick builds or decays quality, counts hands-off time and
 * fires the compressor reminder. cpr() turns recent press times and quality into a rate, a depth
 * and a feedback text with a tone. Runs come from plainRun on demo difficulty and are moved on
 * with advance, compress or single kFrame ticks.
 */
#include "engine/case_run.h"
#include "run_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::advance;
using test::compress;
using test::countEvents;
using test::kFrame;
using test::plainRun;

// After 2 of VF, one press starts a hold, sets quality to 0.34 and spo2 to 2.4, and puts the first
// sample into the quality average. Thirty more presses saturate quality at 1 and leave only 24
// press times, so the history is capped. A sinus patient keeps spo2 at 98.
TEST(Press, RaisesQualityOxygenAndRecordsTheCompression) {
    CaseRun run = plainRun("VF", "demo");
    advance(run, 2);
    run.press();
    EXPECT_TRUE(run.cprHolding);
    EXPECT_EQ(run.cprPresses, 1);
    EXPECT_DOUBLE_EQ(run.cprQuality, 0.34);
    EXPECT_DOUBLE_EQ(run.spo2, 2.4);
    EXPECT_EQ(run.firstCompressionAt, run.t);
    EXPECT_DOUBLE_EQ(run.qualitySum, 0.34);
    EXPECT_EQ(run.qualitySamples, 1);
    EXPECT_EQ(run.events.back().type, "press");

    for (int i = 0; i < 30; ++i)
        run.press();
    EXPECT_EQ(run.cprQuality, 1);
    EXPECT_EQ(run.pressTimes.size(), 24u);

    CaseRun sinus = plainRun("NSR", "demo");
    sinus.press();
    EXPECT_EQ(sinus.spo2, 98) << "a patient with a pulse gains no oxygen from a press";
}

// Taps at 110 per minute and releases each press after 0.14. Press and release are checked before
// each frame's tick, so a release always lands in a later frame than its press.
TEST(Press, TappingKeepsQualityLowAndEffectiveOnlyWhileHeld) {
    CaseRun run = plainRun("VF", "demo");
    double peak = 0;
    bool effectiveWhileReleased = false;
    const double end = 20;
    double nextPress = 0, releaseAt = -1;
    while (run.t < end) {
        if (run.t >= nextPress) {
            run.press();
            releaseAt = run.t + 0.14;
            // The next press is scheduled from the previous target rather than from run.t, so
            // frame rounding does not drift the 60/110 ≈ 0.545 spacing.
            nextPress += 60.0 / 110;
        }
        if (releaseAt >= 0 && run.t >= releaseAt) {
            run.releaseCpr();
            releaseAt = -1;
        }
        run.tick(kFrame);
        peak = std::max(peak, run.cprQuality);
        effectiveWhileReleased = effectiveWhileReleased || (!run.cprHolding && run.cprEffective());
    }
    EXPECT_GT(peak, 0.34);
    EXPECT_LT(peak, 0.42);
    EXPECT_FALSE(effectiveWhileReleased);
}

// A single held press keeps building quality for the first 0.5. Held for 2 more with no new press,
// quality falls below its starting 0.34.
TEST(Press, QualityDecaysWhenAHeldPressGoesStale) {
    CaseRun run = plainRun("VF", "demo");
    run.press();
    const double start = run.cprQuality;
    advance(run, 0.5);
    EXPECT_GT(run.cprQuality, start) << "a fresh held press builds quality";
    advance(run, 2);
    EXPECT_LT(run.cprQuality, start) << "a press held past its window decays";
}

// With no presses or only one, the interval is 0.6. Otherwise it is the mean of up to the last
// five gaps, clamped to a range. 0…5.5 uses the span from 1 to 5.5 and gives 0.9. Gaps of 0.05 are
// clamped up to 0.2, and a single gap of 9 is clamped down to 2.5.
TEST(PressInterval, AveragesTheLatestFiveGapsWithinLimits) {
    CaseRun run = plainRun("VF", "demo");
    EXPECT_EQ(run.pressIntervalSec(), 0.6);
    const struct {
        std::vector<double> times;
        double expected;
    } cases[] = {
        {{1}, 0.6},    {{1, 1.5}, 0.5}, {{0, 1, 2, 3, 4, 5, 5.5}, (5.5 - 1) / 5}, {{0, 0.05, 0.1}, 0.2},
        {{0, 9}, 2.5},
    };
    for (const auto& c : cases) {
        run.pressTimes.assign(c.times.begin(), c.times.end());
        EXPECT_DOUBLE_EQ(run.pressIntervalSec(), c.expected);
    }
}

// Rate comes from the press gaps (0.5 gives 120, 1 gives 60, 0.4 gives 150) and depth from
// quality. The rules apply in order and the last match wins. Quality 0.4 gives the shallow message
// over the rate check, and quality 0.1 gives the near-stop message even at 60 per minute. Empty
// times give rate 0 with the good message, so a rate of 0 does not raise the slow warning. Depth
// runs from 3.5 cm at quality 0 to 6.1 at 1.
TEST(CprFeedback, RateDepthAndTheLastRuleThatApplies) {
    struct Case {
        std::vector<double> times;
        double quality;
        int rate;
        const char* feedback;
        const char* tone;
    };
    const Case cases[] = {
        {{0, 0.5, 1.0, 1.5, 2.0, 2.5}, 0.6, 120, "质量良好（100–120 次/分，5–6 cm）", "ok"},
        {{0, 1, 2}, 0.6, 60, "按压过慢（60 次/分，目标 100–120）", "warn"},
        {{0, 0.4, 0.8}, 0.6, 150, "按压过快（150 次/分，目标 100–120）", "warn"},
        {{0, 0.5}, 0.4, 120, "按压过浅（4.5 cm，目标 5–6 cm）", "bad"},
        {{0, 1, 2}, 0.1, 60, "按压几乎中断，立即恢复高质量按压", "bad"},
        {{}, 0.6, 0, "质量良好（100–120 次/分，5–6 cm）", "ok"},
    };
    for (const Case& c : cases) {
        CaseRun run = plainRun("VF", "demo");
        run.pressTimes.assign(c.times.begin(), c.times.end());
        run.cprQuality = c.quality;
        const CprFeedback f = run.cpr();
        EXPECT_EQ(f.rate, c.rate);
        EXPECT_EQ(f.feedback, c.feedback);
        EXPECT_EQ(f.tone, c.tone);
    }
    CaseRun run = plainRun("VF", "demo");
    run.cprQuality = 0;
    EXPECT_DOUBLE_EQ(run.cpr().depthCm, 3.5);
    run.cprQuality = 1;
    EXPECT_DOUBLE_EQ(run.cpr().depthCm, 6.1);
}

// Ages 12 and under get the child or infant target, and 13 and above keep the adult 5–6 cm text.
// Ages under 1 are infants, since the one-year-old gets the child target. Depth also follows age:
// an infant reads 4.0 cm at quality 0.6 and 4.9 at 1, where a child or adult reads 5.1 at 0.6.
TEST(CprFeedback, DepthTargetFollowsTheAgeOfThePatient) {
    const std::vector<double> at120{0, 0.5, 1.0, 1.5, 2.0, 2.5};
    const struct {
        const char* name;
        double age;
        double quality;
        double depth;
        const char* feedback;
        const char* tone;
    } cases[] = {
        // An infant's chest is compressed about 4 cm, a third of its depth.
        {"infant, good", 0, 0.6, 4.0, "质量良好（100–120 次/分，约 4 cm）", "ok"},
        {"infant, shallow", 0.5, 0.4, 3.6, "按压过浅（3.6 cm，目标约 4 cm）", "bad"},
        {"infant, full", 0, 1, 4.9, "质量良好（100–120 次/分，约 4 cm）", "ok"},
        // A child about 5 cm.
        {"one-year-old, good", 1, 0.6, 5.1, "质量良好（100–120 次/分，约 5 cm）", "ok"},
        {"child, shallow", 8, 0.4, 4.5, "按压过浅（4.5 cm，目标约 5 cm）", "bad"},
        {"twelve-year-old, good", 12, 0.6, 5.1, "质量良好（100–120 次/分，约 5 cm）", "ok"},
        // Adolescents and adults 5–6 cm, with the texts they always had.
        {"adolescent, shallow", 13, 0.4, 4.5, "按压过浅（4.5 cm，目标 5–6 cm）", "bad"},
        {"adult, good", 50, 0.6, 5.1, "质量良好（100–120 次/分，5–6 cm）", "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.age = c.age;
        // The final argument is true for ages of 12 and under.
        CaseRun run = plainRun("VF", "demo", options, 20, c.age <= 12);
        run.pressTimes.assign(at120.begin(), at120.end());
        run.cprQuality = c.quality;
        const CprFeedback f = run.cpr();
        EXPECT_DOUBLE_EQ(f.depthCm, c.depth);
        EXPECT_EQ(f.feedback, c.feedback);
        EXPECT_EQ(f.tone, c.tone);
    }
}

// Hands-off time counts only after a press has happened, so 20 with no compressions adds nothing.
// After a press and release, 10.5 of idle time goes into pauseTotal and raises cpr_pause. Holding
// the press keeps pauseTotal at 0.
TEST(HandsOff, PausesCountOnlyAfterTheFirstPressAndRaiseTheMistakeOnce) {
    CaseRun run = plainRun("Asystole", "demo");
    advance(run, 20);
    EXPECT_EQ(run.pauseTotal, 0) << "no compressions at all: no hands-off time";
    EXPECT_EQ(run.mistakeCount, 0);

    run.press();
    run.releaseCpr();
    advance(run, 10.5);
    EXPECT_NEAR(run.pauseTotal, 10.5, 0.05);
    EXPECT_EQ(run.mistakeCount, 1);
    EXPECT_EQ(run.mistakeIds.front(), "cpr_pause");
    run.press();
    run.releaseCpr();
    advance(run, 12);
    EXPECT_EQ(run.mistakeCount, 1) << "cpr_pause is raised once per run";

    CaseRun held = plainRun("Asystole", "demo");
    held.press();
    advance(held, 3);
    EXPECT_EQ(held.pauseTotal, 0) << "a held press is not a pause";
}

TEST(CompressorChange, RemindsEveryTwelveSecondsWhilePulseless) {
    CaseRun run = plainRun("Asystole", "demo");
    advance(run, 12.1);
    EXPECT_EQ(run.shiftCount, 1);
    EXPECT_EQ(run.nextShiftAt, 24);
    EXPECT_EQ(run.events.back().msg, "已连续按压 2 分钟：建议换人，保持按压质量");

    CaseRun sinus = plainRun("NSR", "demo");
    advance(sinus, 12.1);
    EXPECT_EQ(sinus.shiftCount, 0);
    EXPECT_EQ(sinus.nextShiftAt, 24) << "the reminder clock runs regardless";

    run.cprQuality = 0.2;
    run.changeCompressor();
    EXPECT_EQ(run.shiftCount, 2);
    EXPECT_EQ(run.cprQuality, 0.55);
    EXPECT_EQ(run.log.back().msg, "已完成换人按压（中断应 <10 秒）");
}

// setVentMode stores the mode name and logs a line that matches each of the two modes.
TEST(VentMode, IsStoredAndNoted) {
    CaseRun run = plainRun("VF", "demo");
    run.setVentMode("continuous");
    EXPECT_EQ(run.ventMode, "continuous");
    EXPECT_EQ(run.log.back().msg, "通气模式：连续按压 + 10 次/分");
    run.setVentMode("ratio");
    EXPECT_EQ(run.log.back().msg, "通气模式：30:2");
}

// Sustained compressions through compress keep a VF patient's sbp above 20 and spo2 above 50. Each
// press logs exactly one press event.
TEST(Compressions, SustainedCprHoldsUpPressureOnAnArrest) {
    CaseRun run = plainRun("VF", "demo");
    compress(run, 30, 110, 0.4);
    EXPECT_GT(run.sbp, 20);
    EXPECT_GT(run.spo2, 50);
    EXPECT_EQ(countEvents(run, "press"), run.cprPresses);
}

}  // namespace
}  // namespace orv
