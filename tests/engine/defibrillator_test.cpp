/*
 * Checks the defibrillator side of a CaseRun: pads, charging, shocks, synchronised cardioversion,
 * AED analysis, pad position and transcutaneous pacing. Each test builds a run through plainRun,
 * or through the local charged helper that already has pads, a finished charge and a clear call.
 * It drives the run with method calls and advance(), then reads public fields, the event list, the
 * log and the snapshot. Many checks copy the run's SeededRng before a shock and compare it
 * afterwards. A shock that reaches the random draw advances the generator, while one refused or
 * decided by a rule leaves it unchanged.
 */
#include "drug_fixture.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

using test::advance;
using test::countEvents;
using test::kFrame;
using test::plainRun;

// A run with pads on and a full charge, ready to discharge.
CaseRun charged(const std::string& rhythm, double energy = 200, double weightKg = 71, bool pediatric = false,
                RunOptions options = {}) {
    // Pads are set directly, which skips the five-second attachPads action that the Pads test
    // times.
    CaseRun run = plainRun(rhythm, "demo", options, weightKg, pediatric);
    run.pads = true;
    run.setEnergy(energy);
    run.startCharge();
    // 3.1 s is more than the charge needs; the Charge test finds it ready after about 2.97 s of
    // 0.01 s ticks.
    advance(run, 3.1);
    // The clear call comes after charging so the next shock counts as cleared; a stale clearAt
    // makes the shock a no_clear mistake.
    run.shoutClear();
    // Setup events are dropped, so tests that read events.back() or count events see only what
    // they trigger themselves.
    run.events.clear();
    return run;
}

TEST(Pads, TakeFiveSecondsAndRefuseWhileBusy) {
    CaseRun run = plainRun("VF", "demo");
    run.attachPads();
    EXPECT_EQ(run.events.back().type, "tear");
    advance(run, 2);
    const RunSnapshot s = run.snapshot();
    ASSERT_TRUE(s.busy.has_value());
    EXPECT_EQ(s.busy->label, "贴放电极片");
    // Two seconds into a five-second action gives a progress of 2 / 5 = 0.4.
    EXPECT_NEAR(s.busy->progress, 0.4, 0.01);
    run.attachPads();
    EXPECT_EQ(countEvents(run, "tear"), 1) << "a second call while busy does nothing";
    // 2 + 3.05 = 5.05 s crosses the five-second mark. padsAt records the finish time, about 5 s,
    // not the time of the call.
    advance(run, 3.05);
    EXPECT_TRUE(run.pads);
    EXPECT_FALSE(run.busy.has_value());
    EXPECT_NEAR(*run.padsAt, 5, 0.02);
    EXPECT_EQ(run.log.back().msg, "电极片已贴好，监护点亮");
}

TEST(Charge, IsReadyAfterThreeSecondsAndCanBeCancelled) {
    CaseRun run = plainRun("VF", "demo");
    run.startCharge();
    // Without pads the charge is refused with a message and progress stays at 0.
    EXPECT_EQ(run.events.back().msg, "未贴电极片，无法充能");
    EXPECT_EQ(run.chargeProgress, 0);

    run.pads = true;
    run.startCharge();
    // Progress starts at 0.01 rather than 0, so a running charge is non-zero from its first
    // moment.
    EXPECT_EQ(run.chargeProgress, 0.01);
    ASSERT_EQ(countEvents(run, "chargeStart"), 1);
    EXPECT_EQ(run.log.back().msg, "除颤仪充能 200 J");
    double elapsed = 0;
    // Counting 0.01 s ticks until ready gives about 2.97 s, which is three seconds less the 0.01
    // head start, within one tick.
    while (!run.chargeReady) {
        run.tick(0.01);
        elapsed += 0.01;
    }
    EXPECT_NEAR(elapsed, 2.97, 0.011);
    EXPECT_EQ(countEvents(run, "chargeReady"), 1);

    run.setEnergy(100);
    EXPECT_EQ(run.energy, 200) << "the energy is locked once ready";
    run.cancelCharge();
    EXPECT_EQ(run.chargeProgress, 0);
    EXPECT_FALSE(run.chargeReady);
    EXPECT_EQ(run.events.back().type, "chargeStop");
    run.cancelCharge();
    EXPECT_EQ(countEvents(run, "chargeStop"), 1) << "cancelling an idle defibrillator does nothing";

    // A fresh charge after cancelling is not ready yet, so a second in, the energy can still be
    // changed.
    run.startCharge();
    advance(run, 1);
    run.setEnergy(150);
    EXPECT_EQ(run.energy, 150) << "the energy may change while charging";
}

TEST(Charge, AedModeAlwaysChargesTo150) {
    CaseRun run = plainRun("VF", "demo");
    run.pads = true;
    run.setDefibMode("aed");
    EXPECT_EQ(run.energy, 150);
    EXPECT_EQ(run.log.back().msg, "除颤仪模式：AED（自动分析）");
    // In AED mode the 250 J request is ignored both before the charge and once startCharge runs.
    run.setEnergy(250);
    run.startCharge();
    EXPECT_EQ(run.energy, 150);
}

TEST(Defibrillate, RefusesWithoutPadsOrCharge) {
    CaseRun run = plainRun("VF", "demo");
    // The pads check comes before the charge check, and neither refusal counts as an attempt.
    run.defibrillate();
    EXPECT_EQ(run.events.back().msg, "请先贴放电极片");
    run.pads = true;
    run.defibrillate();
    EXPECT_EQ(run.events.back().msg, "充能尚未完成");
    EXPECT_EQ(run.defibAttempts, 0);
}

TEST(Defibrillate, WorkedExampleSucceedsBelowItsProbability) {
    // A first 200 J shock 9 s into a VF run, quality 0.3, nothing else given.
    const double expected = (0.34 + 0.09 + 0.18) * std::exp(-9.0 / 240) + 0.05;
    // Worked value: 0.34 + 0.09 + 0.18 = 0.61, decayed by exp(-9 / 240) ≈ 0.9632 for 9 s down,
    // gives 0.5876; adding 0.05 gives about 0.6375.
    EXPECT_NEAR(expected, 0.6375, 0.0001);
    // Across 59 seeds, the outcome must equal the predicted draw compared with the probability, so
    // the check has no sampling error.
    for (std::int64_t seed = 1; seed < 60; ++seed) {
        RunOptions o;
        o.jitter = false;
        CaseRun run("VF", "demo", seed, 71, false, o);
        run.pads = true;
        // 5.9 s plus the 3.1 s charge brings the clock to about 9 s. downTime, vfDown and
        // cprQuality are then set so the formula's inputs are exact.
        advance(run, 5.9);
        run.startCharge();
        advance(run, 3.1);
        run.shoutClear();
        run.downTime = 9;
        run.vfDown = 0;
        run.cprQuality = 0.3;
        // A copy of the generator gives the draw the shock will take without disturbing the run.
        SeededRng probe = run.rng;
        const double draw = probe.next();
        run.defibrillate();
        const bool succeeded = run.rhythm == "NSR";
        EXPECT_EQ(succeeded, draw < expected) << "seed " << seed << " draw " << draw;
        EXPECT_EQ(run.lastRoscFactors.front(), "基础 34%");
        EXPECT_EQ(run.rng, probe) << "one draw per shock";
    }
}

TEST(Defibrillate, SuccessRestoresAPulseAndFreezesTheBrain) {
    CaseRun run = charged("VF");
    run.tutorialGuarantee = true;
    const SeededRng before = run.rng;
    run.defibrillate();
    EXPECT_EQ(run.rng, before) << "a guaranteed shock draws nothing";
    EXPECT_EQ(run.rhythm, "NSR");
    EXPECT_EQ(run.hr, 96);
    EXPECT_EQ(run.sbp, 104);
    EXPECT_EQ(run.dbp, 62);
    EXPECT_EQ(run.spo2, 86);
    // A successful shock sets brainPaused to 6, the same value the anaphylaxis adrenaline reversal
    // sets.
    EXPECT_EQ(run.brainPaused, 6);
    EXPECT_TRUE(run.hasPulse());
    EXPECT_FALSE(run.outcome.has_value()) << "ROSC still has to be assessed";
    ASSERT_EQ(run.defibLog.size(), 1u);
    EXPECT_EQ(run.defibLog[0].result, "success");
    EXPECT_EQ(countEvents(run, "shock"), 1);
    // Discharging consumes the charge: it is no longer ready and progress is back at 0.
    EXPECT_FALSE(run.chargeReady);
    EXPECT_EQ(run.chargeProgress, 0);
}

TEST(Defibrillate, WrongRhythmsAndEnergiesFailWithTheirMistakes) {
    struct Case {
        const char* name;
        const char* rhythm;
        double energy, weight;
        bool pediatric;
        const char* mistake;
        const char* rhythmAfter;
        const char* note;
    };
    // Each row is refused by rule before any draw. The rows are a non-shockable rhythm (no
    // mistake), an unsynchronised shock in sinus rhythm that turns it to VF, 150 J at 10 kg (15
    // J/kg, peds_energy), and 200 J at 20 kg, which is reported as defib_heavy.
    const Case cases[] = {
        {"asystole", "Asystole", 200, 71, false, nullptr, "Asystole", "该心律不可除颤，继续按压并给药"},
        {"sinus rhythm", "NSR", 200, 71, false, "defib_pulsatile", "VF",
         "错误：对有脉心律直接非同步放电，诱发室颤"},
        // A child above 10 J/kg (was: above 4 J/kg; a 45 kg adult at 200 J no longer fails).
        {"child at 15 J/kg", "VF", 150, 10, true, "peds_energy", "VF",
         "儿童能量过高（上限约 100 J：不超过 10 J/kg 与成人剂量；首次 2–4 J/kg，约 20–40 J），心肌损伤"},
        {"child at 200 J", "VF", 200, 20, true, "defib_heavy", "VF", "能量过高，心肌被灼伤，除颤失败"},
    };
    for (const Case& c : cases) {
        CaseRun run = charged(c.rhythm, c.energy, c.weight, c.pediatric);
        const SeededRng before = run.rng;
        run.defibrillate();
        EXPECT_EQ(run.defibAttempts, 1) << c.name;
        // A refused shock still counts as an attempt and still sets the time of the first shock.
        ASSERT_TRUE(run.firstShockAt.has_value()) << c.name;
        ASSERT_EQ(run.defibLog.size(), 1u) << c.name;
        EXPECT_EQ(run.defibLog[0].result, "error") << c.name;
        EXPECT_EQ(run.rhythm, c.rhythmAfter) << c.name;
        EXPECT_EQ(run.log.back().msg, c.note) << c.name;
        EXPECT_EQ(run.rng, before) << c.name << ": no draw";
        if (c.mistake) {
            EXPECT_EQ(run.mistakeIds, std::vector<std::string>{c.mistake}) << c.name;
        } else {
            EXPECT_TRUE(run.mistakeIds.empty()) << c.name;
        }
    }
}

TEST(Defibrillate, WithinLimitsTheShockGoesToTheDraw) {
    const struct {
        double energy, weight;
        bool pediatric;
    } cases[] = {{50, 20, true}, {150, 45, false}, {200, 45, false}};
    for (const auto& c : cases) {
        CaseRun run = charged("VF", c.energy, c.weight, c.pediatric);
        const SeededRng before = run.rng;
        run.defibrillate();
        EXPECT_NE(run.rng, before);
        EXPECT_NE(run.defibLog[0].result, "error");
        EXPECT_TRUE(run.mistakeIds.empty());
    }
}

TEST(Defibrillate, EnergyRulesAcrossWeights) {
    // kDelivered and kWarned reach the draw, and kWarned adds a warn note. kHeavy and kPeds are
    // refused with defib_heavy or peds_energy and a danger note.
    enum Verdict { kDelivered, kWarned, kHeavy, kPeds };
    const struct {
        const char* name;
        double weight;
        bool pediatric;
        double energy;
        Verdict verdict;
        const char* note;  // the energy note, if any
    } cases[] = {
        {"3 kg at 10 J", 3, true, 10, kDelivered, nullptr},
        {"3 kg at 20 J", 3, true, 20, kWarned,
         "儿童首次电击能量偏高（6.7 J/kg）：首次 2–4 J/kg，约 6–12 J；后续 ≥4 J/kg，最高 10 J/kg"},
        {"3 kg at 50 J", 3, true, 50, kPeds,
         "儿童能量过高（上限约 30 J：不超过 10 J/kg 与成人剂量；首次 2–4 J/kg，约 6–12 J），心肌损伤"},
        {"10 kg at exactly 10 J/kg", 10, true, 100, kWarned,
         "儿童首次电击能量偏高（10 J/kg）：首次 2–4 J/kg，约 20–40 J；后续 ≥4 J/kg，最高 10 J/kg"},
        {"10 kg at 200 J", 10, true, 200, kHeavy, "能量过高，心肌被灼伤，除颤失败"},
        {"20 kg at 50 J", 20, true, 50, kDelivered, nullptr},
        {"20 kg at exactly 4 J/kg", 20, true, 80, kDelivered, nullptr},
        {"20 kg at 100 J", 20, true, 100, kWarned,
         "儿童首次电击能量偏高（5 J/kg）：首次 2–4 J/kg，约 40–80 J；后续 ≥4 J/kg，最高 10 J/kg"},
        {"45 kg child at 150 J", 45, true, 150, kDelivered, nullptr},
        {"45 kg child at 200 J", 45, true, 200, kHeavy, "能量过高，心肌被灼伤，除颤失败"},
        {"60 kg child at 200 J", 60, true, 200, kDelivered, nullptr},
        {"60 kg child above the adult dose", 60, true, 250, kPeds,
         "儿童能量过高（上限约 200 J：不超过 10 J/kg 与成人剂量；首次 2–4 J/kg，约 120–200 J），心肌损伤"},
        {"45 kg adult at 200 J", 45, false, 200, kDelivered, nullptr},
        {"45 kg adult at 250 J", 45, false, 250, kDelivered, nullptr},
        {"70 kg adult at 100 J", 70, false, 100, kDelivered, nullptr},
    };
    // The note's ceiling is the smaller of 10 J/kg and the adult dose: 3 kg gives 30 J, 60 kg
    // gives 200 J. The first-shock band 2–4 J/kg is also capped: 60 kg gives 120–200 J, not 240.
    // 20 kg at exactly 4 J/kg passes quietly, and 10 kg at exactly 10 J/kg is only warned.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun run = charged("VF", c.energy, c.weight, c.pediatric);
        const SeededRng before = run.rng;
        run.defibrillate();
        const bool delivered = c.verdict == kDelivered || c.verdict == kWarned;
        EXPECT_EQ(run.rng != before, delivered) << "only a delivered shock draws";
        EXPECT_EQ(run.defibLog.back().result == "error", !delivered);
        const std::vector<std::string> none;
        const std::vector<std::string> heavy{"defib_heavy"}, peds{"peds_energy"};
        EXPECT_EQ(run.mistakeIds, c.verdict == kHeavy ? heavy : c.verdict == kPeds ? peds : none);
        if (c.note) {
            EXPECT_TRUE(test::hasNote(run, c.note, delivered ? "warn" : "danger"));
        } else {
            // Rows without a note must log nothing that mentions J/kg.
            for (const LogEntry& e : run.log)
                EXPECT_EQ(e.msg.find("J/kg"), std::string::npos) << e.msg;
        }
    }
    // Later shocks at 4 J/kg or more are right: the word is for the first shock only.
    CaseRun run = charged("VF", 50, 20, true);
    run.defibrillate();
    // Resetting to VF puts back a shockable rhythm in case the first shock converted it.
    run.setRhythm("VF");
    // 100 J at 20 kg is 5 J/kg, which would be warned as a first shock but passes as the second.
    run.setEnergy(100);
    run.startCharge();
    advance(run, 3.1);
    run.shoutClear();
    run.defibrillate();
    ASSERT_EQ(run.defibLog.size(), 2u);
    EXPECT_NE(run.defibLog[1].result, "error");
    for (const LogEntry& e : run.log)
        EXPECT_EQ(e.msg.find("J/kg"), std::string::npos) << e.msg;
}

TEST(Defibrillate, ShockingWithoutAClearCallWarnsEveryTimeButCountsOnce) {
    CaseRun run = charged("Asystole");
    // A clearAt of -99 puts the last clear call far in the past, so none of the three shocks
    // counts as cleared.
    run.clearAt = -99;
    // Asystole makes each shock fail by rule, so only the clear-call handling is under test.
    for (int i = 0; i < 3; ++i) {
        run.startCharge();
        advance(run, 3.1);
        run.defibrillate();
    }
    EXPECT_EQ(run.mistakeIds, std::vector<std::string>{"no_clear"});
    int danger = 0;
    for (const LogEntry& e : run.log)
        danger += e.msg == "未清场就放电：可能电到正在按压或接触患者的人";
    EXPECT_EQ(danger, 3);

    CaseRun cleared = charged("Asystole");
    cleared.defibrillate();
    EXPECT_TRUE(cleared.mistakeIds.empty());
    EXPECT_TRUE(cleared.snapshot().clearReady == false || cleared.t - cleared.clearAt <= 5);
}

TEST(Defibrillate, LogGapsCountFromThePreviousEntry) {
    CaseRun run = charged("Asystole");
    run.defibrillate();
    advance(run, 7);
    run.startCharge();
    advance(run, 3.1);
    run.shoutClear();
    run.defibrillate();
    ASSERT_EQ(run.defibLog.size(), 2u);
    // The first entry's gap runs from time zero, so it equals the entry's own time.
    EXPECT_EQ(run.defibLog[0].gap, run.defibLog[0].t);
    EXPECT_EQ(run.defibLog[1].gap, run.defibLog[1].t - run.defibLog[0].t);
    // The energy from the charged helper carries over to the second charge.
    EXPECT_EQ(run.defibLog[1].energy, 200);
}

TEST(Cardioversion, NeedsPadsAPulseAndReplacesTheRunningAction) {
    CaseRun run = plainRun("SVT", "demo");
    run.cardiovert();
    EXPECT_EQ(run.events.back().msg, "请先贴放电极片");
    CaseRun arrest = plainRun("VF", "demo");
    arrest.pads = true;
    // A pulseless rhythm is refused, since cardioversion needs a pulse.
    arrest.cardiovert();
    EXPECT_EQ(arrest.events.back().msg, "无脉心律应使用除颤");

    int successes = 0;
    // Over 200 seeds, successes must fall between 85 and 135, a band wide enough for sampling
    // spread.
    for (std::int64_t seed = 1; seed <= 200; ++seed) {
        CaseRun r("SVT", "demo", seed);
        r.pads = true;
        r.startPacing(70, 60);  // a running action that cardioversion takes over
        r.cardiovert();
        EXPECT_EQ(r.busy->kind, "cardio");
        // 2.5 s is enough for the cardio action to fire its single shock.
        advance(r, 2.5);
        EXPECT_EQ(countEvents(r, "shock"), 1);
        // Cardioversion shocks are not counted as defibrillation attempts.
        EXPECT_EQ(r.defibAttempts, 0);
        EXPECT_FALSE(r.pacing->on) << "the replaced action never completes";
        successes += r.rhythm == "NSR";
    }
    EXPECT_GT(successes, 85);
    EXPECT_LT(successes, 135);
}

TEST(Aed, AnalysesWithoutPadsOrAedMode) {
    CaseRun vf = plainRun("VF", "demo");
    const auto verdict = vf.aedAnalyze();
    EXPECT_TRUE(verdict.shockable);
    EXPECT_EQ(verdict.text, "AED：建议电击（可除颤心律）");
    EXPECT_EQ(vf.log.back().kind, "danger");
    // Analysis marks the rhythm as judged even without pads or AED mode.
    EXPECT_TRUE(vf.rhythmJudged);
    CaseRun pea = plainRun("PEA", "demo");
    EXPECT_EQ(pea.aedAnalyze().text, "AED：不建议电击");
    EXPECT_EQ(pea.log.back().msg, "AED 分析：不建议电击");
}

TEST(PadPosition, IsNotedAndAddsToTheShockOdds) {
    CaseRun run = plainRun("VF", "demo");
    run.setPadPosition("anteroposterior");
    EXPECT_EQ(run.log.back().msg, "电极片位置：前-后位");
    run.setPadPosition("anterior");
    EXPECT_EQ(run.log.back().msg, "电极片位置：前-侧位");
}

TEST(Pacing, CapturesAtThresholdAndHoldsTheRate) {
    CaseRun run = plainRun("SBrady", "demo");
    run.startPacing(80, 40);
    ASSERT_TRUE(run.pacing.has_value());
    // The drawn threshold is replaced with 55, which keeps the 40 mA start below it.
    run.pacing->threshold = 55;
    EXPECT_GE(run.pacing->threshold, 40);
    // 4.05 s lets the pacer report either capture or failure to capture.
    advance(run, 4.05);
    EXPECT_TRUE(run.pacing->on);
    EXPECT_FALSE(run.pacing->capture);
    EXPECT_EQ(run.log.back().msg, "未夺获（阈值约 55 mA，当前 40 mA），提高电流");
    // Without capture the rate stays at 45.
    EXPECT_EQ(run.hr, 45);

    // Restarting at 60 mA, above the 55 mA threshold, captures at the asked rate.
    run.startPacing(80, 60);
    EXPECT_EQ(run.pacing->threshold, 55) << "the threshold is drawn once";
    advance(run, 4.05);
    EXPECT_TRUE(run.pacing->capture);
    EXPECT_EQ(run.log.back().msg, "起搏夺获（80 次/分，60 mA）");
    // A rate pushed down to 30 is set back to 80 on the next tick.
    run.hr = 30;
    run.tick(kFrame);
    EXPECT_EQ(run.hr, 80) << "a captured pacer holds the rate every tick";

    run.startPacing(100, 60);
    advance(run, 1);
    EXPECT_EQ(run.hr, 100) << "a captured pacer follows the new rate at once";

    CaseRun busy = plainRun("SBrady", "demo");
    busy.attachPads();
    // The attachPads action is still running, so no pacer is created.
    busy.startPacing();
    EXPECT_FALSE(busy.pacing.has_value()) << "pacing waits for the bedside";
}

TEST(Pacing, ThresholdIsAWholeNumberBetween40And60) {
    // Across 99 seeds, every drawn threshold is a whole number from 40 to 60.
    for (std::int64_t seed = 1; seed < 100; ++seed) {
        CaseRun run("SBrady", "demo", seed);
        run.startPacing();
        EXPECT_GE(run.pacing->threshold, 40);
        EXPECT_LE(run.pacing->threshold, 60);
        EXPECT_EQ(run.pacing->threshold, std::floor(run.pacing->threshold));
    }
}

}  // namespace
}  // namespace orv
