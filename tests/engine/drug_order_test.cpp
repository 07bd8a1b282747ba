/*
 * Exercises CaseRun::giveDrug as a fixed chain of gates. A finished run or an unknown key is
 * refused first; then a timeline frame and the rhythm judgement are recorded; then the access
 * line, contraindications, dosing interval and cumulative caps are checked before a dose is
 * accepted. Each outcome is read from the returned DoseEcho, the copy kept in run.doseEcho,
 * blockedMsg, interactWarn, log notes, toasts and mistake ids. Accepted doses are checked in pk
 * totals, drugLog and the adrenaline fields. Runs come from lineRun in demo difficulty, and time
 * moves in 1/16 s frames, so waits derived from the run clock compare exactly.
 */
#include "common/clock.h"
#include "common/number_text.h"
#include "drug_fixture.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

using test::hasNote;
using test::hasToast;
using test::lineRun;
using test::mistakes;
using test::totalGiven;
using test::wait;

// The earliest gate: a finished run, an unrecognised key or an empty key is refused before any
// frame, judgement, pk record or block message is written, and the echo still carries the key and
// the wall-clock time.
TEST(DrugOrder, RefusesAFinishedRunAndAnUnknownKeyBeforeAnythingElse) {
    const struct {
        const char* name;
        std::function<void(CaseRun&)> setup;
        std::string key;
        std::string msg;
    } cases[] = {
        {"finished", [](CaseRun& r) { r.finish("death", "放弃抢救"); }, "epi", "抢救已结束，无法给药"},
        {"unknown key", [](CaseRun&) {}, "adrenaline", "未知药物"},
        {"empty key", [](CaseRun&) {}, "", "未知药物"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is declared before the run, so it is destroyed after it and the wallClock
        // pointer stays valid while the run is used; echo.at reads 5000 from this clock rather
        // than from run time.
        FixedClock clock(5000);
        CaseRun run = lineRun("VF");
        run.wallClock = &clock;
        c.setup(run);
        // The frame count is taken after setup, so frames written by finish() itself are not
        // counted against the refused order.
        const size_t frames = run.timeline.size();
        const DoseEcho echo = run.giveDrug(c.key);
        EXPECT_FALSE(echo.ok);
        EXPECT_EQ(echo.msg, c.msg);
        EXPECT_EQ(echo.key, c.key);
        EXPECT_EQ(echo.at, 5000);
        ASSERT_TRUE(run.doseEcho);
        EXPECT_EQ(run.doseEcho->msg, c.msg);
        // A false judgement shows that the refusal happened before the rhythm was assessed.
        EXPECT_FALSE(run.rhythmJudged);
        EXPECT_EQ(run.timeline.size(), frames) << "no frame before the catalogue lookup passes";
        EXPECT_TRUE(run.pk.total.empty());
        EXPECT_TRUE(run.blockedMsg.empty());
        EXPECT_FALSE(run.epiGiven);
    }
}

// Once the key is known, one frame is recorded at the current run time, and only the four arrest
// drugs mark the rhythm as judged; magnesium and aspirin record a frame without judging.
TEST(DrugOrder, JudgesTheRhythmAndRecordsAFrameOnceTheDrugIsKnown) {
    const struct {
        std::string key;
        bool judged;
    } cases[] = {{"epi", true},       {"atropine", true},   {"amiodarone", true},
                 {"lidocaine", true}, {"magnesium", false}, {"aspirin", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CaseRun run = lineRun("VF");
        // Waiting 3 s makes lastFrameAt 3, which tells this frame apart from any frame written at
        // time 0.
        wait(run, 3);
        const size_t frames = run.timeline.size();
        run.giveDrug(c.key);
        EXPECT_EQ(run.rhythmJudged, c.judged);
        EXPECT_EQ(run.timeline.size(), frames + 1);
        EXPECT_EQ(run.lastFrameAt, 3);
    }
    // The frame comes before the access check, so a refused order still records one.
    CaseRun run = test::plainRun("VF", "demo");
    // plainRun gives no line, so the order fails at the access check, after the frame and the
    // judgement have already been written.
    wait(run, 3);
    const size_t frames = run.timeline.size();
    EXPECT_FALSE(run.giveDrug("epi").ok);
    EXPECT_TRUE(run.rhythmJudged);
    EXPECT_EQ(run.timeline.size(), frames + 1);
}

// Without IV, IO or CVC, only oral drugs and aminophylline in anaphylaxis pass, and adrenaline in
// anaphylaxis is given intramuscularly with an info note. Once a line is present, the IM note is
// not written.
TEST(DrugOrder, NeedsALineExceptForOralDrugsAndIntramuscularAdrenalineInAnaphylaxis) {
    const struct {
        std::string rhythm, key;
        std::function<void(CaseRun&)> line;
        bool ok;
        bool imNote;
    } cases[] = {
        {"VF", "epi", [](CaseRun&) {}, false, false},
        {"VF", "epi", [](CaseRun& r) { r.io = true; }, true, false},
        {"VF", "epi", [](CaseRun& r) { r.cvc = true; }, true, false},
        {"Anaphylaxis", "epi", [](CaseRun&) {}, true, true},
        {"Anaphylaxis", "epi", [](CaseRun& r) { r.iv = true; }, true, false},
        {"Anaphylaxis", "atropine", [](CaseRun&) {}, false, false},
        {"NSR", "aspirin", [](CaseRun&) {}, true, false},
        {"NSR", "salbutamol", [](CaseRun&) {}, true, false},
        {"Anaphylaxis", "aminophylline", [](CaseRun&) {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rhythm + " " + c.key);
        CaseRun run = test::plainRun(c.rhythm, "demo");
        c.line(run);
        const DoseEcho echo = run.giveDrug(c.key);
        EXPECT_EQ(echo.ok, c.ok);
        EXPECT_EQ(hasNote(run, "肌肉注射肾上腺素（IM）", "info"), c.imNote);
        if (!c.ok) {
            // The echo text and the toast text are worded differently and are asserted separately,
            // so changing one does not change the other.
            EXPECT_EQ(echo.msg, "没有通路，无法给药（先建 IV 或 IO）");
            EXPECT_TRUE(hasToast(run, "没有通路，无法给药（可先建立 IV 或 IO）", "warn"));
            // An access refusal counts as a mistake, but it is not a block: blockedMsg stays empty
            // and nothing reaches the kinetics.
            EXPECT_EQ(mistakes(run, "no_line_drug"), 1);
            EXPECT_TRUE(run.pk.total.empty());
            EXPECT_TRUE(run.blockedMsg.empty());
        }
    }
    // The missing line counts as one mistake however often it is tried.
    CaseRun run = test::plainRun("VF", "demo");
    run.giveDrug("epi");
    run.giveDrug("amiodarone");
    EXPECT_EQ(mistakes(run, "no_line_drug"), 1);
    EXPECT_EQ(test::countEvents(run, "toast"), 2);
}

// Blocks refuse the order with a danger note and leave the vitals and records untouched; warnings
// accept it and put the text in interactWarn with a warn note. The cases pin the thresholds:
// esmolol blocks at SBP 90 but not 95, potassium blocks at 6.1 but not 5.0, bicarbonate warns at
// 2.8 but not 3.0, and a block wins over a warning when both apply.
TEST(DrugOrder, ContraindicationsBlockOrWarnBeforeTheDoseGate) {
    enum Verdict { kNone, kWarn, kBlock };
    const struct {
        const char* name;
        std::string rhythm;
        std::function<void(CaseRun&)> setup;
        std::string key;
        Verdict verdict;
        std::string text;
    } cases[] = {
        {"calcium with digoxin", "NSR", [](CaseRun& r) { r.tags.insert("digoxin"); }, "calcium", kBlock,
         "洋地黄中毒时静推钙剂可能加重“石头心”毒性，禁用"},
        {"calcium chloride is not the gluconate row", "NSR", [](CaseRun& r) { r.tags.insert("digoxin"); },
         "calciumchloride", kNone, ""},
        {"calcium plain", "NSR", [](CaseRun&) {}, "calcium", kNone, ""},
        {"esmolol at sbp 90", "SVT", [](CaseRun& r) { r.sbp = 90; }, "esmolol", kBlock,
         "低血压/急性心衰时用艾司洛尔会直接导致循环崩溃"},
        {"esmolol in heart failure", "HeartFail", [](CaseRun&) {}, "esmolol", kBlock,
         "低血压/急性心衰时用艾司洛尔会直接导致循环崩溃"},
        {"esmolol at sbp 95", "SVT", [](CaseRun& r) { r.sbp = 95; }, "esmolol", kNone, ""},
        {"esmolol with airway disease", "SVT", [](CaseRun& r) { r.tags.insert("airway"); }, "esmolol", kWarn,
         "哮喘/气道痉挛患者使用 β 阻滞剂可能诱发支气管痉挛"},
        {"esmolol low pressure and airway", "SVT",
         [](CaseRun& r) {
             // Airway disease alone would only warn, but SBP 80 also triggers the block, and the
             // block takes precedence; interactWarn stays empty.
             r.tags.insert("airway");
             r.sbp = 80;
         },
         "esmolol", kBlock, "低血压/急性心衰时用艾司洛尔会直接导致循环崩溃"},
        {"flumazenil in VT", "VT", [](CaseRun&) {}, "flumazenil", kWarn,
         "混合中毒（尤其三环类）时用氟马西尼会诱发抽搐"},
        {"flumazenil toxic", "NSR", [](CaseRun& r) { r.tags.insert("toxic"); }, "flumazenil", kWarn,
         "混合中毒（尤其三环类）时用氟马西尼会诱发抽搐"},
        {"flumazenil plain", "NSR", [](CaseRun&) {}, "flumazenil", kNone, ""},
        {"kcl with K 6.1", "NSR",
         [](CaseRun& r) {
             // The lab value is text; 6.1 parses above the potassium limit and blocks.
             r.labResult = LabResult{"6.1", 120};
         },
         "kcl", kBlock, "血钾偏高时补钾会直接诱发室颤"},
        {"kcl with K 5.0", "NSR",
         [](CaseRun& r) {
             r.labResult = LabResult{"5.0", 120};
         },
         "kcl", kNone, ""},
        {"kcl without a lab", "NSR", [](CaseRun&) {}, "kcl", kNone, ""},
        {"kcl with an unreadable K", "NSR",
         [](CaseRun& r) {
             // A value that does not parse as a number gives the same result as having no lab at
             // all: the order is accepted.
             r.labResult = LabResult{"6.1x", 120};
         },
         "kcl", kNone, ""},
        {"norepi toxic", "NSR", [](CaseRun& r) { r.tags.insert("toxic"); }, "norepi", kWarn,
         "三环类中毒时儿茶酚胺易诱发恶性心律失常"},
        {"bicarb with K 2.8", "VF",
         [](CaseRun& r) {
             r.labResult = LabResult{"2.8", 120};
         },
         "bicarb", kWarn, "碳酸氢钠会进一步降低血钾，加重低钾心律失常"},
        {"bicarb with K 3.0", "VF",
         [](CaseRun& r) {
             r.labResult = LabResult{"3.0", 120};
         },
         "bicarb", kNone, ""},
        {"morphine in PEA", "PEA", [](CaseRun&) {}, "morphine", kWarn,
         "无脉患者用吗啡会加重低血压与呼吸抑制"},
        {"morphine after PEA turned to VF", "PEA", [](CaseRun& r) { r.setRhythm("VF"); }, "morphine", kWarn,
         "无脉患者用吗啡会加重低血压与呼吸抑制"},
        {"morphine in VF", "VF", [](CaseRun&) {}, "morphine", kNone, ""},
        {"aminophylline outside anaphylaxis", "NSR", [](CaseRun&) {}, "aminophylline", kWarn,
         "氨茶碱仅在过敏性休克早期有解除喉水肿的证据，其他情况慎用"},
        {"aminophylline in anaphylaxis", "Anaphylaxis", [](CaseRun&) {}, "aminophylline", kNone, ""},
    };
    // The morphine cases show that the pulseless warning still applies after a PEA run is switched
    // to VF, while a run that starts in VF gets none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun run = lineRun(c.rhythm);
        c.setup(run);
        // Vitals and rhythm are captured after setup, so the block branch can show that the
        // refused order changed nothing.
        const double hr = run.hr, sbp = run.sbp;
        const std::string rhythm = run.rhythm;
        const DoseEcho echo = run.giveDrug(c.key);
        switch (c.verdict) {
            case kBlock:
                EXPECT_FALSE(echo.ok);
                EXPECT_EQ(echo.msg, c.text);
                EXPECT_EQ(run.blockedMsg, c.text);
                EXPECT_TRUE(hasNote(run, c.text, "danger"));
                EXPECT_TRUE(run.interactWarn.empty());
                // A blocked order leaves the patient as it was.
                EXPECT_EQ(run.hr, hr);
                EXPECT_EQ(run.sbp, sbp);
                EXPECT_EQ(run.rhythm, rhythm);
                EXPECT_TRUE(run.pk.total.empty());
                EXPECT_TRUE(run.drugLog.empty());
                break;
            case kWarn:
                EXPECT_TRUE(echo.ok);
                EXPECT_EQ(run.interactWarn, c.text);
                EXPECT_TRUE(hasNote(run, c.text, "warn"));
                EXPECT_TRUE(run.blockedMsg.empty());
                break;
            case kNone:
                EXPECT_TRUE(echo.ok) << echo.msg;
                EXPECT_TRUE(run.interactWarn.empty());
                EXPECT_TRUE(run.blockedMsg.empty());
                break;
        }
    }
}

// After one dose and 10 s, the status and the refusal both report interval minus 10, for example
// adrenaline: interval 18, wait 8. The refusal must not add a pk dose. The wait then counts down
// in whole seconds, rounded up, until the interval has fully passed.
TEST(DrugOrder, IntervalsRefuseWithTheWaitAndAcceptWhenTheyHavePassed) {
    const struct {
        std::string key, rhythm;
        double interval;
        std::string label;
    } cases[] = {
        {"epi", "VF", 18, "肾上腺素"},
        {"atropine", "VF", 18, "阿托品"},
        {"amiodarone", "VF", 18, "胺碘酮"},
        {"magnesium", "VF", 12, "该药"},
        {"bicarb", "VF", 12, "该药"},
        // Lidocaine is repeated every 5–10 minutes, no longer at once.
        {"lidocaine", "VF", 30, "利多卡因"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CaseRun run = lineRun(c.rhythm);
        ASSERT_TRUE(run.giveDrug(c.key).ok);
        wait(run, 10);
        const double expectedWait = c.interval - 10;
        // The expected reason embeds the drug's label, its interval and the remaining wait, so any
        // change to that wording or number format must be made here too.
        const std::string reason =
            c.label + "需间隔 " + jsNumber(c.interval) + " 秒，还需等待 " + jsNumber(expectedWait) + " 秒";
        const AdminStatus status = run.adminStatus(c.key);
        EXPECT_FALSE(status.ready);
        EXPECT_EQ(status.wait, expectedWait);
        const DoseEcho refused = run.giveDrug(c.key);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.msg, reason);
        EXPECT_EQ(run.blockedMsg, reason);
        EXPECT_TRUE(hasNote(run, reason, "warn"));
        // The count guard avoids calling at() on a missing key, which would throw instead of
        // failing the check.
        EXPECT_EQ(run.pk.doses.count(c.key) ? run.pk.doses.at(c.key).size() : 0u, 1u);

        // Stopping one 1/16 s frame short leaves 0.0625 s, which still rounds up to 1; the next
        // frame reaches the interval exactly and makes the drug ready.
        wait(run, expectedWait - 0.0625);
        EXPECT_EQ(run.adminStatus(c.key).wait, 1) << "the wait is whole seconds, rounded up";
        wait(run, 0.0625);
        EXPECT_TRUE(run.adminStatus(c.key).ready);
        EXPECT_TRUE(run.giveDrug(c.key).ok);
    }
    // Drugs with a rule but no interval may follow each other at once.
    CaseRun run = lineRun("NSR");
    // Furosemide has a rule but no interval, so a second order at the same instant passes; the two
    // 20 mg doses total 40.
    EXPECT_TRUE(run.giveDrug("furosemide").ok);
    EXPECT_TRUE(run.giveDrug("furosemide").ok);
    EXPECT_EQ(totalGiven(run, "furosemide"), 40);
}

// epiReadyIn rounds the remaining time up: 8 s after 10 s, and still 8 with 7.5 s left. The status
// reports dose 1 before and after one adult dose, and total moves from 0 to 1.
TEST(DrugOrder, AdrenalineReadinessCountsDownInWholeSeconds) {
    CaseRun run = lineRun("VF");
    EXPECT_EQ(run.epiReadyIn(), 0);
    AdminStatus s = run.adminStatus("epi");
    EXPECT_TRUE(s.ready);
    EXPECT_EQ(s.total, 0);
    EXPECT_EQ(s.dose, 1);
    run.giveDrug("epi");
    wait(run, 10);
    EXPECT_EQ(run.epiReadyIn(), 8);
    wait(run, 0.5);
    EXPECT_EQ(run.epiReadyIn(), 8) << "7.5 s left reads as 8";
    s = run.adminStatus("epi");
    EXPECT_EQ(s.total, 1);
    EXPECT_EQ(s.dose, 1);
    // A drug without a dose rule is always ready and reports what was given.
    run.giveDrug("naloxone");
    s = run.adminStatus("naloxone");
    EXPECT_TRUE(s.ready);
    EXPECT_EQ(s.wait, 0);
    EXPECT_EQ(s.dose, 0);
    EXPECT_EQ(s.total, 1);
    EXPECT_EQ(run.adminStatus("nonsense").total, 0);
}

TEST(DrugOrder, CapsStopAtropineAndAmiodaroneExceptAtropineInOrganophosphatePoisoning) {
    const std::string atropineCap = "阿托品总量已达 3 mg 上限（ACLS 规定），继续给药无额外获益";
    {
        CaseRun run = lineRun("VF");
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(run.giveDrug("atropine").ok) << i;
            wait(run, 18);
        }
        const DoseEcho fourth = run.giveDrug("atropine");
        EXPECT_FALSE(fourth.ok);
        EXPECT_EQ(fourth.msg, atropineCap);
        EXPECT_EQ(run.blockedMsg, atropineCap);
        EXPECT_EQ(run.atropineTotal(), 3);
        const AdminStatus s = run.adminStatus("atropine");
        EXPECT_FALSE(s.ready);
        EXPECT_EQ(s.wait, 0);
        EXPECT_EQ(s.dose, 0);
        EXPECT_EQ(s.total, 3);
    }
    {
        // Organophosphate poisoning lifts the atropine cap. The heart rate is pinned at 40 before
        // each dose, so atropinisation only appears once the total reaches 4.
        RunOptions poisoned;
        poisoned.toxin = "organophosphate";
        CaseRun run = lineRun("NSR", poisoned);
        // A heart rate that stays low: only the fourth milligram atropinises.
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(run.atropinized) << i;
            run.hr = 40;
            ASSERT_TRUE(run.giveDrug("atropine").ok) << i;
            wait(run, 18);
        }
        EXPECT_EQ(run.atropineTotal(), 4);
        EXPECT_TRUE(run.atropinized);
        // The panel's status is the gate without the exemption.
        EXPECT_FALSE(run.adminStatus("atropine").ready);
        // The interval still holds.
        EXPECT_TRUE(run.giveDrug("atropine").ok);
        EXPECT_FALSE(run.giveDrug("atropine").ok);
    }
    {
        // Amiodarone gives 300 mg and then 150 mg. The status already offers 150 after the first
        // dose, and a third order is refused once 450 mg has been given.
        CaseRun run = lineRun("VF");
        ASSERT_TRUE(run.giveDrug("amiodarone").ok);
        EXPECT_TRUE(hasNote(run, "胺碘酮第 1 剂：300 mg（最多 300 + 150 mg）", "info"));
        EXPECT_EQ(run.adminStatus("amiodarone").dose, 150);
        wait(run, 18);
        ASSERT_TRUE(run.giveDrug("amiodarone").ok);
        EXPECT_TRUE(hasNote(run, "胺碘酮第 2 剂：150 mg（最多 300 + 150 mg）", "info"));
        EXPECT_EQ(run.amiodaroneDoses(), 2);
        wait(run, 18);
        const DoseEcho third = run.giveDrug("amiodarone");
        EXPECT_FALSE(third.ok);
        EXPECT_EQ(third.msg, "胺碘酮已达上限（首剂 300 mg + 追加 150 mg = 450 mg），继续给药无额外获益");
        EXPECT_EQ(totalGiven(run, "amiodarone"), 450);
    }
    {
        // An elderly patient gets the full 300 + 150 mg and no third dose (was 240, 120, 120 with the age
        // reduction).
        RunOptions elderly;
        // Age 75 changes neither the 300 and 150 mg doses nor the two-dose limit.
        elderly.age = 75;
        CaseRun run = lineRun("VF", elderly);
        const double expected[] = {300, 150};
        for (double dose : expected) {
            ASSERT_TRUE(run.giveDrug("amiodarone").ok) << dose;
            EXPECT_DOUBLE_EQ(run.pk.doses.at("amiodarone").back().amount, dose);
            wait(run, 18);
        }
        EXPECT_FALSE(run.giveDrug("amiodarone").ok);
    }
}

// A pediatric run at 20 kg gives adrenaline at run time 2.5 s. The echo time comes from the fixed
// wall clock in milliseconds, pk.last keeps the exact run time, and drugLog.t rounds 2.5 up to 3.
// The dose is 0.01 × 20 = 0.2 mg, logged with two decimals.
TEST(DrugOrder, AcceptedOrdersEchoRecordAndLogTheScaledDose) {
    FixedClock clock(1700000000123);
    RunOptions child;
    child.age = 8;
    CaseRun run = lineRun("VF", child, 20, true);
    run.wallClock = &clock;
    wait(run, 2.5);
    const DoseEcho echo = run.giveDrug("epi");
    EXPECT_TRUE(echo.ok);
    EXPECT_EQ(echo.key, "epi");
    EXPECT_EQ(echo.msg, "盐酸肾上腺素 已注入");
    EXPECT_EQ(echo.at, 1700000000123);
    ASSERT_TRUE(run.doseEcho);
    EXPECT_EQ(run.doseEcho->msg, echo.msg);

    // 0.01 mg/kg (was weight ÷ 70 = 0.29 mg).
    EXPECT_NEAR(totalGiven(run, "epi"), 0.2, 1e-12);
    EXPECT_EQ(run.pk.last.at("epi"), 2.5);
    ASSERT_EQ(run.drugLog.size(), 1u);
    EXPECT_EQ(run.drugLog[0].t, 3) << "run time to the nearest second, halves up";
    EXPECT_EQ(run.drugLog[0].key, "epi");
    EXPECT_EQ(run.drugLog[0].dose, 0.2);
    EXPECT_EQ(run.drugLog[0].note, "盐酸肾上腺素");
    EXPECT_TRUE(hasNote(run, "肾上腺素 0.20 mg（20 kg 按体重折算）", "info"));
    EXPECT_TRUE(run.epiGiven);
    EXPECT_EQ(run.epiAt, 2.5);

    // Atropine keeps a running total in its note; a drug without kinetics is not recorded.
    CaseRun adult = lineRun("VF");
    adult.giveDrug("atropine");
    EXPECT_TRUE(hasNote(adult, "阿托品累计 1.0 mg / 3 mg", "info"));
    EXPECT_TRUE(adult.giveDrug("aspirin").ok);
    EXPECT_EQ(adult.drugLog.size(), 1u);
    EXPECT_EQ(adult.pk.total.count("aspirin"), 0u);
    // A drug with kinetics but no dose rule records one unit, scaled for a child only (was 0.9 at 65 years).
    RunOptions old;
    // Age 65 does not scale the single naloxone unit; a pediatric 35 kg run at age 6 receives 0.5,
    // and drugLog records the same amount.
    old.age = 65;
    CaseRun senior = lineRun("NSR", old);
    senior.giveDrug("naloxone");
    EXPECT_DOUBLE_EQ(totalGiven(senior, "naloxone"), 1);
    RunOptions boy;
    boy.age = 6;
    CaseRun small = lineRun("NSR", boy, 35, true);
    small.giveDrug("naloxone");
    EXPECT_DOUBLE_EQ(totalGiven(small, "naloxone"), 0.5);
    EXPECT_EQ(small.drugLog.back().dose, 0.5);
}

// The second adrenaline order falls inside the interval and is refused. Its echo replaces the
// tampered one in run.doseEcho, so a stale message never survives a new order.
TEST(DrugOrder, GiveDrugClearsThePreviousEcho) {
    CaseRun run = lineRun("VF");
    run.giveDrug("epi");
    run.doseEcho->msg = "stale";
    const DoseEcho second = run.giveDrug("epi");
    EXPECT_FALSE(second.ok);
    EXPECT_NE(second.msg, "stale");
    EXPECT_EQ(run.doseEcho->msg, second.msg);
}

}  // namespace
}  // namespace orv
