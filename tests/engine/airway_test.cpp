/*
 * Exercises the bedside airway actions of a case run: bag-mask breaths, intubation, laryngeal
 * mask, cricothyrotomy, confirmation, tube depth and the ventilator. A timed action holds run.busy
 * until its duration passes, and its chance is drawn on the completing frame. Tests therefore
 * start the action, force the next draw with forceNextDraw, then advance time. Results are read
 * from flags, vitals, the log, toasts, events and mistake counts, often after clearing events so
 * only new ones are counted.
 */
#include "airway_fixture.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

using test::advance;
using test::countEvents;
using test::forceNextDraw;
using test::hasNote;
using test::hasToast;
using test::intubateNow;
using test::kFrame;
using test::mistakes;
using test::plainRun;

// NaN and the infinities feed setters that must ignore non-finite input.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// --- Bag-valve-mask breaths ---

TEST(BagBreaths, AreRefusedThroughASwollenLarynxUntilACricothyrotomySucceeds) {
    // Anaphylaxis starts with laryngeal oedema, so this breath is refused: no count, no breath
    // time, no event.
    CaseRun run = plainRun("Anaphylaxis");
    run.bvm();
    EXPECT_TRUE(hasToast(run, "气道梗阻／面罩漏气，通气无效", "warn"));
    EXPECT_EQ(run.bvmCount, 0);
    EXPECT_TRUE(run.breatheTimes.empty());
    EXPECT_EQ(countEvents(run, "tear"), 0);

    run.cricothyrotomy("needle");
    // The draw is forced after the action starts and before it ends, because the chance is taken
    // on the completing frame.
    forceNextDraw(run, 0, 0.5);
    advance(run, 6);
    ASSERT_TRUE(run.cricDone);
    EXPECT_FALSE(run.laryngealEdema);
    // Clearing events first means the later count sees only the breath given after the
    // cricothyrotomy.
    run.events.clear();
    run.bvm();
    EXPECT_EQ(run.bvmCount, 1);
    EXPECT_EQ(countEvents(run, "tear"), 1);
}

TEST(BagBreaths, PassThroughATubeDespiteTheOedema) {
    CaseRun run = plainRun("Anaphylaxis");
    intubateNow(run);
    ASSERT_TRUE(run.intubated);
    EXPECT_TRUE(run.laryngealEdema);
    run.bvm();
    EXPECT_EQ(run.bvmCount, 1);
    // Once intubated the saturation climbs toward 96 whatever the oedema.
    advance(run, 20);
    EXPECT_GT(run.spo2, 95);
}

TEST(BagBreaths, RaiseWithinTheirCapsAndKeepTheLatestForty) {
    CaseRun run = plainRun("Asystole", "demo");
    run.bvm();
    EXPECT_EQ(run.spo2, 5);
    EXPECT_EQ(run.etco2, 3);
    EXPECT_EQ(run.rr, 10);
    EXPECT_EQ(run.breatheTimes.back(), run.t);

    // Each raise stops at its cap. SpO₂ 97 rises only to 100, and values already at or above their
    // caps, EtCO₂ 62 and rate 24, are left as they are.
    run.spo2 = 97;
    run.etco2 = 62;  // above the cap: a bounded raise leaves it there
    run.rr = 24;
    run.bvm();
    EXPECT_EQ(run.spo2, 100);
    EXPECT_EQ(run.etco2, 62);
    EXPECT_EQ(run.rr, 24);

    // Forty-five more breaths, half a second apart, make 47 in all. breatheTimes keeps only the
    // latest 40, the last at the current time.
    for (int i = 0; i < 45; ++i) {
        advance(run, 0.5);
        run.bvm();
    }
    EXPECT_EQ(run.bvmCount, 47);
    EXPECT_EQ(run.breatheTimes.size(), 40u);
    EXPECT_EQ(run.breatheTimes.back(), run.t);
}

// Gives `count` breaths one second apart from t = 0 and runs on to t = 11.
CaseRun breathsOneSecondApart(int count) {
    CaseRun run = plainRun("NSR");
    for (int i = 0; i < count; ++i) {
        run.bvm();
        advance(run, 1);
    }
    // Advancing by 11 - t lands exactly on t = 11 whatever the count, so the four-breath and
    // five-breath runs compare at the same moment.
    advance(run, 11 - run.t);
    return run;
}

TEST(OverVentilation, StartsWithTheFifthBreathInTwelveSeconds) {
    // Four breaths at t 0 to 3 stay within the limit, so EtCO₂ and SBP sit at their sinus values
    // of 38 and 118. A fifth breath at t = 4 puts five inside 12 s, and both fall.
    const CaseRun four = breathsOneSecondApart(4);
    EXPECT_NEAR(four.t, 11, 1e-6);
    EXPECT_NEAR(four.etco2, 38, 0.2);
    EXPECT_NEAR(four.sbp, 118, 1e-9);

    CaseRun five = breathsOneSecondApart(5);
    EXPECT_NEAR(five.etco2, 33, 0.5);
    EXPECT_NEAR(five.sbp, 115, 0.2);

    // Once the first breath is more than 12 s old only four remain: both recover.
    advance(five, 20);
    EXPECT_NEAR(five.etco2, 38, 0.1);
    EXPECT_NEAR(five.sbp, 118, 0.1);
}

TEST(OverVentilation, LowersTowardItsFloorsWithoutRaisingWhatIsBelow) {
    // Five immediate breaths start over-ventilation. tickAirway then lowers EtCO₂ from 1 to its
    // floor of 0, but leaves an SBP of 10, already under the 18 floor, untouched.
    CaseRun run = plainRun("Asystole", "demo");
    for (int i = 0; i < 5; ++i)
        run.bvm();
    run.etco2 = 1;
    run.sbp = 10;  // below the 18 mmHg floor
    run.tickAirway(1);
    EXPECT_EQ(run.etco2, 0);
    EXPECT_EQ(run.sbp, 10);
}

// --- Timed airway actions ---

TEST(Intubation, EndsOnTheFrameThatCompletesThreeAndAHalfSeconds) {
    CaseRun run = plainRun("NSR");
    run.intubate();
    ASSERT_TRUE(run.busy.has_value());
    EXPECT_EQ(run.busy->kind, "intubate");
    EXPECT_EQ(run.busy->label, "气管插管");
    forceNextDraw(run, 0, 0.6);
    // One frame short of 3.5 s the action must still be running; the single tick that follows ends
    // it.
    advance(run, 209 * kFrame);
    EXPECT_TRUE(run.busy.has_value());
    run.tick(kFrame);
    EXPECT_FALSE(run.busy.has_value()) << "210 frames of 1/60 s are 3.5 s";
    EXPECT_TRUE(run.intubated);
    EXPECT_TRUE(hasNote(run, "插管成功，气道已建立（需 EtCO₂ 与听诊确认）", "ok"));
    EXPECT_GE(run.etco2, 34);
}

TEST(Intubation, AFailedAttemptCostsSaturationAndTheNextDrawsAgain) {
    CaseRun run = plainRun("Asystole", "demo");
    run.spo2 = 5;
    run.intubate();
    forceNextDraw(run, 0.6, 1);
    advance(run, 3.5);
    EXPECT_FALSE(run.intubated);
    EXPECT_EQ(run.spo2, 0) << "the loss stops at 0";
    EXPECT_TRUE(hasNote(run, "插管未成功，咽喉水肿加重", "warn"));

    // The second attempt draws afresh. A draw under 0.6 succeeds and brings EtCO₂ to 34.
    run.intubate();
    forceNextDraw(run, 0, 0.6);
    advance(run, 3.5);
    EXPECT_TRUE(run.intubated);
    EXPECT_NEAR(run.etco2, 34, 0.1) << "a successful tube reads at least 34";

    run.intubate();
    EXPECT_FALSE(run.busy.has_value()) << "already intubated";
}

TEST(Intubation, NothingStartsWhileAnotherActionRuns) {
    CaseRun run = plainRun("NSR");
    // The pads take the busy slot, so intubation and mask placement are refused. Cricothyrotomy is
    // refused with a message in surfaceEcho.
    run.attachPads();
    run.intubate();
    run.placeSGA();
    EXPECT_EQ(run.busy->kind, "pads");
    run.cricothyrotomy("surgical");
    EXPECT_EQ(run.busy->kind, "pads");
    ASSERT_TRUE(run.surfaceEcho.has_value());
    EXPECT_EQ(run.surfaceEcho->site, "cric");
    EXPECT_FALSE(run.surfaceEcho->ok);
    EXPECT_EQ(run.surfaceEcho->msg, "正在贴放电极片，等读条结束");
    EXPECT_EQ(run.cricKind, "needle") << "a refused attempt keeps the kind";
}

TEST(Extubation, RemovesOnlyTheTube) {
    CaseRun run = plainRun("NSR");
    run.extubate();
    EXPECT_TRUE(run.log.empty()) << "no tube, nothing to remove";
    intubateNow(run);
    run.confirmAirway("etco2");
    run.toggleVent();
    // Extubation clears only the tube flag. The ventilator stays on, and both the stored
    // confirmation and airwayOpen remain.
    run.extubate();
    EXPECT_FALSE(run.intubated);
    EXPECT_TRUE(run.ventOn);
    EXPECT_EQ(run.airwayChecks.size(), 1u);
    EXPECT_TRUE(run.airwayOpen);
    EXPECT_EQ(run.log.back().msg, "已拔除气管导管");
}

TEST(LaryngealMask, OpensTheAirwayButNotTheOedemaOrTheVentilator) {
    CaseRun run = plainRun("Anaphylaxis");
    run.placeSGA();
    EXPECT_EQ(run.busy->label, "置入喉罩");
    // For the mask, draws in [0.9, 1) fail and draws below 0.9 succeed.
    forceNextDraw(run, 0.9, 1);
    advance(run, 4);
    EXPECT_FALSE(run.sgaPlaced);
    EXPECT_TRUE(hasNote(run, "喉罩置入失败，仍有漏气", "warn"));

    run.placeSGA();
    forceNextDraw(run, 0, 0.9);
    advance(run, 4);
    EXPECT_TRUE(run.sgaPlaced);
    EXPECT_TRUE(hasNote(run, "喉罩置入成功：密封性差、误吸风险高，不宜长时间使用", "warn"));
    EXPECT_TRUE(run.laryngealEdema);
    run.events.clear();
    run.bvm();
    EXPECT_EQ(run.bvmCount, 0) << "the oedema still blocks bag breaths";
    // The mask is not a tube, so the ventilator will not switch on.
    run.toggleVent();
    EXPECT_FALSE(run.ventOn);

    intubateNow(run);
    EXPECT_TRUE(run.sgaPlaced) << "intubation leaves the mask flag as it is";
    run.placeSGA();
    EXPECT_FALSE(run.busy.has_value()) << "no mask over a tube";
}

// One row of the table below; spo2After is the saturation expected after the completing frame,
// starting from 70.
struct CricCase {
    const char* difficulty;
    const char* kind;
    double drawLo, drawHi;
    bool done;
    const char* message;
    double spo2After;  // from 70
};

TEST(Cricothyrotomy, SucceedsByItsDrawOrAlwaysWhenGuided) {
    // A needle succeeds on draws under 0.85 and a surgical attempt under 0.95, and a guided run
    // succeeds even on a failing needle draw. Success lifts SpO₂ from 70 to 78 for needle and to
    // 84 for surgical, while failure leaves it at 70.
    const CricCase cases[] = {
        {"standard", "needle", 0.85, 1, false, "环甲膜穿刺未成功，继续球囊面罩通气", 70},
        {"guided", "needle", 0.85, 1, true, "环甲膜穿刺完成，气道开放", 78},
        {"standard", "needle", 0, 0.85, true, "环甲膜穿刺完成，气道开放", 78},
        {"standard", "surgical", 0.95, 1, false, "环甲膜切开未成功，继续球囊面罩通气", 70},
        {"standard", "surgical", 0, 0.95, true, "环甲膜切开完成，气道开放", 84},
    };
    for (const CricCase& c : cases) {
        SCOPED_TRACE(std::string(c.difficulty) + " " + c.kind + " " + std::to_string(c.drawLo));
        CaseRun run = plainRun("Anaphylaxis", c.difficulty);
        run.cricothyrotomy(c.kind);
        ASSERT_TRUE(run.busy.has_value());
        EXPECT_EQ(run.cricKind, c.kind);
        const double dur = run.busy->dur;
        EXPECT_EQ(dur, std::string(c.kind) == "needle" ? 6 : 10);
        // Stopping one frame early lets the draw be forced and SpO₂ be set just before the
        // completing tick.
        advance(run, dur - kFrame);
        ASSERT_TRUE(run.busy.has_value());
        forceNextDraw(run, c.drawLo, c.drawHi);
        const std::uint32_t before = run.rng.getState();
        run.spo2 = 70;
        run.tick(kFrame);
        EXPECT_NE(run.rng.getState(), before) << "every attempt draws, guided or not";
        EXPECT_EQ(run.cricDone, c.done);
        EXPECT_EQ(run.laryngealEdema, !c.done);
        ASSERT_TRUE(run.surfaceEcho.has_value());
        EXPECT_EQ(run.surfaceEcho->ok, c.done);
        EXPECT_EQ(run.surfaceEcho->msg, c.message);
        EXPECT_TRUE(hasNote(run, c.message, c.done ? "ok" : "warn"));
        // The same frame's drift moves SpO2 by well under 0.1.
        EXPECT_NEAR(run.spo2, c.spo2After, 0.1);
    }
}

TEST(Cricothyrotomy, IsNotRepeatedOnceDoneAndIgnoresUnknownKinds) {
    CaseRun run = plainRun("Anaphylaxis", "guided");
    const size_t queued = run.events.size();
    run.cricothyrotomy("scalpel");
    EXPECT_FALSE(run.busy.has_value());
    EXPECT_EQ(run.events.size(), queued) << "an unknown kind says nothing";
    EXPECT_FALSE(run.surfaceEcho.has_value());

    // Called with no argument, the procedure is a needle one lasting 6 s. cricKind stays needle
    // after the later surgical request is refused.
    run.cricothyrotomy();
    advance(run, 6);
    ASSERT_TRUE(run.cricDone);
    run.cricothyrotomy("surgical");
    EXPECT_FALSE(run.busy.has_value());
    EXPECT_TRUE(run.surfaceEcho->ok);
    EXPECT_EQ(run.surfaceEcho->msg, "气道已开放，无需重复穿刺");
    EXPECT_EQ(run.cricKind, "needle");
}

// --- Confirmation and tube depth ---

TEST(Confirmation, NeedsAnArtificialAirwayAndThreeDistinctChecks) {
    CaseRun run = plainRun("NSR");
    run.confirmAirway("etco2");
    EXPECT_TRUE(hasToast(run, "尚未建立人工气道", "warn"));
    EXPECT_TRUE(run.airwayChecks.empty());

    intubateNow(run);
    // Each step gives the key, the note logged, its level and the number of checks then stored.
    // Repeating etco2 changes nothing, and chestFilm and cxr both count as the chest film, stored
    // under cxr.
    const struct {
        const char* key;
        const char* note;
        const char* level;
        size_t stored;
    } steps[] = {
        {"etco2", "气道确认：EtCO₂ 波形（还差 2 项）", "warn", 1},
        {"etco2", "气道确认：EtCO₂ 波形（还差 2 项）", "warn", 1},
        {"auscultation", "气道确认：五点听诊（还差 1 项）", "warn", 2},
        {"chestFilm", "气道确认：床旁胸片，三件套完成", "ok", 3},
        {"cxr", "气道确认：床旁胸片，三件套完成", "ok", 3},
    };
    for (const auto& s : steps) {
        EXPECT_FALSE(run.airwayConfirmed() && s.stored < 3);
        run.confirmAirway(s.key);
        EXPECT_EQ(run.log.back().msg, s.note) << s.key;
        EXPECT_EQ(run.log.back().kind, s.level) << s.key;
        EXPECT_EQ(run.airwayChecks.size(), s.stored) << s.key;
    }
    EXPECT_TRUE(run.airwayChecks.count("cxr"));
    EXPECT_TRUE(run.airwayConfirmed());
}

TEST(Confirmation, NeverCompletesOnALaryngealMaskAlone) {
    CaseRun run = plainRun("NSR");
    // The mask flag is set directly. confirmAirway accepts all three checks and logs the
    // completion note, yet airwayConfirmed stays false without a tube.
    run.sgaPlaced = true;
    for (const char* key : {"etco2", "auscultation", "cxr"})
        run.confirmAirway(key);
    EXPECT_EQ(run.log.back().msg, "气道确认：床旁胸片，三件套完成");
    EXPECT_FALSE(run.airwayConfirmed());
}

TEST(TubeDepth, IsRoundedClampedAndJudged) {
    const char* tooDeep = "导管过深（>24 cm）：进入右主支气管，左肺不张、单肺通气";
    const char* tooShallow = "导管过浅（<21 cm）：容易脱出或漏气";
    const struct {
        double asked;
        double stored;
        const char* note;
        const char* level;
    } cases[] = {
        {30, 28, tooDeep, "danger"},      {20.6, 21, "导管深度 21 cm（门齿），位置合适", "ok"},
        {24.5, 25, tooDeep, "danger"},    {24.49, 24, "导管深度 24 cm（门齿），位置合适", "ok"},
        {17, 18, tooShallow, "danger"},   {20.4, 20, tooShallow, "danger"},
        {-1e9, 18, tooShallow, "danger"},
    };
    // Depth is rounded to whole cm and clamped to 18–28. From 21 to 24 it is judged fit, above 24
    // too deep and below 21 too shallow. So 24.5 rounds to 25 and fails, while 24.49 rounds to 24
    // and passes.
    for (const auto& c : cases) {
        CaseRun run = plainRun("NSR");
        run.setTubeDepth(c.asked);
        EXPECT_EQ(run.tubeDepthCm, c.stored) << c.asked;
        ASSERT_FALSE(run.log.empty());
        EXPECT_EQ(run.log.back().msg, c.note) << c.asked;
        EXPECT_EQ(run.log.back().kind, c.level) << c.asked;
    }
    // Non-finite depths are ignored with no log entry, leaving the default of 22.
    for (double bad : {kNaN, kInf, -kInf}) {
        CaseRun run = plainRun("NSR");
        run.setTubeDepth(bad);
        EXPECT_EQ(run.tubeDepthCm, 22);
        EXPECT_TRUE(run.log.empty());
    }
}

TEST(TubeDepth, ATubeInTheRightBronchusHoldsSaturationAt88) {
    CaseRun run = plainRun("NSR");
    intubateNow(run);
    // A tube at 28 cm holds SpO₂ at 88. Pulling back to 23 cm lets it recover to 98 within 20 s.
    run.setTubeDepth(28);
    advance(run, 20);
    EXPECT_NEAR(run.spo2, 88, 0.01);
    run.setTubeDepth(23);
    advance(run, 20);
    EXPECT_NEAR(run.spo2, 98, 0.01);
}

// --- Ventilator ---

TEST(Ventilator, IsRefusedWhereThereIsNoneWithoutAMistake) {
    // The field scene has no ventilator, so the request is refused with a toast and no mistake is
    // counted.
    RunOptions o;
    o.scene = "field";
    CaseRun run = plainRun("NSR", "standard", o);
    run.intubated = true;
    run.toggleVent();
    EXPECT_TRUE(hasToast(run, "现场 / 院前没有呼吸机，需先转运或呼叫支援", "warn"));
    EXPECT_FALSE(run.ventOn);
    EXPECT_EQ(run.mistakeCount, 0);
}

TEST(Ventilator, WithoutATubeCountsAMistakeOnEveryPress) {
    CaseRun run = plainRun("NSR");
    // Each press without a tube counts its own vent_no_tube mistake and event, and ventAt stays
    // empty.
    run.toggleVent();
    run.toggleVent();
    EXPECT_TRUE(hasToast(run, "需要先气管插管才能接呼吸机", "warn"));
    EXPECT_EQ(mistakes(run, "vent_no_tube"), 2);
    EXPECT_EQ(countEvents(run, "mistake"), 2);
    EXPECT_FALSE(run.ventOn);
    EXPECT_FALSE(run.ventAt.has_value());
}

TEST(Ventilator, WarnsWhenUnconfirmedAndKeepsItsFirstStart) {
    CaseRun run = plainRun("NSR");
    intubateNow(run);
    run.toggleVent();
    EXPECT_TRUE(run.ventOn);
    EXPECT_TRUE(hasNote(run, "未完成插管三件套确认（EtCO₂ / 听诊 / 胸片），通气前请先核实位置", "warn"));
    EXPECT_EQ(run.log.back().msg, "呼吸机已开启（12 次/分）");
    // ventAt records only the first start; switching off and on later leaves it at this time.
    const double firstOn = *run.ventAt;
    EXPECT_EQ(firstOn, run.t);

    run.toggleVent();
    EXPECT_FALSE(run.ventOn);
    EXPECT_EQ(run.log.back().msg, "呼吸机已停止");
    for (const char* key : {"etco2", "auscultation", "cxr"})
        run.confirmAirway(key);
    // The new rate of 16 shows in the start message. With the airway fully confirmed, only that
    // one line is logged.
    run.setVentRate(16);
    advance(run, 2);
    const size_t before = run.log.size();
    run.toggleVent();
    EXPECT_EQ(run.log.size(), before + 1) << "confirmed: no warning";
    EXPECT_EQ(run.log.back().msg, "呼吸机已开启（16 次/分）");
    EXPECT_EQ(*run.ventAt, firstOn);
}

TEST(Ventilator, CanAlwaysBeSwitchedOffEvenAfterExtubation) {
    CaseRun run = plainRun("NSR");
    intubateNow(run);
    run.toggleVent();
    run.extubate();
    ASSERT_TRUE(run.ventOn);
    run.events.clear();
    // Switching off skips the tube check, so it succeeds after extubation with no mistake.
    // Switching on again counts one.
    run.toggleVent();
    EXPECT_FALSE(run.ventOn);
    EXPECT_EQ(run.log.back().msg, "呼吸机已停止");
    EXPECT_EQ(run.mistakeCount, 0) << "stopping the machine is never a mistake";
    EXPECT_FALSE(hasToast(run, "需要先气管插管才能接呼吸机", "warn"));

    run.toggleVent();
    EXPECT_FALSE(run.ventOn) << "switching on again needs the tube";
    EXPECT_EQ(mistakes(run, "vent_no_tube"), 1);
}

TEST(Ventilator, RateAndModeTakeOnlyKnownValues) {
    CaseRun run = plainRun("NSR");
    run.setVentRate(16);
    EXPECT_EQ(run.ventRate, 16);
    // Zero, negative and non-finite rates are ignored, so the rate stays at 16.
    for (double bad : {0.0, -3.0, kNaN, kInf})
        run.setVentRate(bad);
    EXPECT_EQ(run.ventRate, 16);
    EXPECT_TRUE(run.log.empty()) << "the rate is stored without a note";

    run.setVentPattern("PSV");
    EXPECT_EQ(run.ventPattern, "PSV");
    EXPECT_EQ(run.log.back().msg, "呼吸机模式：PSV 压力支持 —— 仅支持自主呼吸，用于拔管前评估");
    EXPECT_EQ(run.log.back().kind, "info");
    // An unknown mode is ignored and logs nothing, so the log still holds only the PSV line.
    run.setVentPattern("HFOV");
    EXPECT_EQ(run.ventPattern, "PSV");
    EXPECT_EQ(run.log.size(), 1u);
}

TEST(Ventilator, DrivesTheBreathingDuringParalysis) {
    CaseRun run = plainRun("NSR");
    intubateNow(run);
    run.setVentRate(14);
    run.toggleVent();
    // paralyzeUntil is set 10 s ahead. While it lasts, the ventilator holds the rate at 14 and
    // EtCO₂ near 38.
    run.paralyzeUntil = run.t + 10;
    advance(run, 8);
    EXPECT_NEAR(run.rr, 14, 0.1);
    EXPECT_GE(run.etco2, 37.9);
    // Three more seconds pass the expiry, which resets paralyzeUntil to 0.
    advance(run, 3);
    EXPECT_EQ(run.paralyzeUntil, 0);
    EXPECT_FALSE(hasNote(run, "肌松作用消退，自主呼吸逐渐恢复", "info")) << "the ventilator kept breathing";
}

}  // namespace
}  // namespace orv
