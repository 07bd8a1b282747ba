/*
 * Checks the per-drug effects applied by CaseRun::giveDrug. These include bounded shifts of vital
 * signs, teaching traps that raise a mistake and harm the patient, and rhythm conversions. Other
 * branches depend on measured potassium or the blood gas, or set paralysis timing or treatment
 * flags, and some drugs only log a note. Most tests build a run with lineRun, set the fields an
 * effect reads, give one drug, then check fields, mistakes counted by id, and hasNote by message
 * and log level. Table rows use SCOPED_TRACE so a failure names its row. Several tests copy the
 * SeededRng to show that a drug draws from it only in the one case that needs a draw.
 */
#include "engine/drug_effects.h"
#include "common/number_text.h"
#include "content/drugs.h"
#include "drug_fixture.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

using test::hasNote;
using test::lineRun;
using test::mistakes;
using test::wait;

using Step = std::function<void(CaseRun&)>;
// A no-op step for rows that need no setup or no extra check.
const Step kAsIs = [](CaseRun&) {};

TEST(DrugEffects, EveryCatalogueDrugHasAnEffect) {
    for (const content::DrugDef& d : content::drugs())
        EXPECT_TRUE(drugs::hasEffect(std::string(d.key))) << d.key;
    // The full drug name is not a catalogue key; the catalogue uses epi.
    EXPECT_FALSE(drugs::hasEffect("adrenaline"));
}

// Bounded raises and lowerings: a value past the bound stays where it is.
TEST(DrugEffects, BoundedRaisesAndLoweringsStopAtTheirBound) {
    const struct {
        std::string key, rhythm;
        // A pointer to the CaseRun member the drug moves, so one loop covers sbp, hr, temp, spo2,
        // kNow and rr.
        double CaseRun::*field;
        double before, after;
    } cases[] = {
        {"labetalol", "NSR", &CaseRun::sbp, 85, 85},
        {"labetalol", "NSR", &CaseRun::sbp, 130, 110},
        {"labetalol", "NSR", &CaseRun::sbp, 105, 100},
        {"urapidil", "NSR", &CaseRun::sbp, 110, 100},
        {"nitroprusside", "NSR", &CaseRun::sbp, 130, 108},
        {"nitroprusside", "NSR", &CaseRun::sbp, 100, 95},
        {"paracetamol", "NSR", &CaseRun::temp, 28, 28},
        {"paracetamol", "NSR", &CaseRun::temp, 39, 38.8},
        {"paracetamol", "NSR", &CaseRun::temp, 36.9, 36.8},
        {"norepi", "NSR", &CaseRun::sbp, 80, 94},
        {"norepi", "NSR", &CaseRun::sbp, 145, 150},
        {"norepi", "NSR", &CaseRun::sbp, 160, 160},
        {"phenylephrine", "NSR", &CaseRun::sbp, 100, 112},
        {"dopamine", "NSR", &CaseRun::sbp, 140, 145},
        {"dopamine", "NSR", &CaseRun::hr, 150, 160},
        {"dobutamine", "NSR", &CaseRun::sbp, 135, 140},
        {"dobutamine", "NSR", &CaseRun::hr, 146, 150},
        {"hydrocortisone", "NSR", &CaseRun::sbp, 90, 102},
        {"hydrocortisone", "NSR", &CaseRun::sbp, 125, 125},
        {"isoproterenol", "NSR", &CaseRun::hr, 50, 75},
        {"isoproterenol", "NSR", &CaseRun::hr, 130, 140},
        {"salbutamol", "NSR", &CaseRun::spo2, 90, 96},
        {"salbutamol", "NSR", &CaseRun::spo2, 97, 100},
        {"insulin", "NSR", &CaseRun::kNow, 6.8, 6.4},
        {"insulin", "NSR", &CaseRun::kNow, 3.6, 3.5},
        {"insulin", "NSR", &CaseRun::kNow, 3.2, 3.2},
        {"methylene", "NSR", &CaseRun::spo2, 85, 91},
        {"methylene", "NSR", &CaseRun::spo2, 96, 96},
        {"nitroglycerin", "NSR", &CaseRun::sbp, 150, 132},
        {"nitroglycerin", "NSR", &CaseRun::sbp, 120, 102},
        {"nitroglycerin", "NSR", &CaseRun::sbp, 100, 100},
        {"diltiazem", "AFib", &CaseRun::hr, 130, 90},
        {"diltiazem", "AFib", &CaseRun::hr, 100, 70},
        {"deslanoside", "AFib", &CaseRun::hr, 130, 110},
        {"deslanoside", "HeartFail", &CaseRun::sbp, 126, 130},
        {"deslanoside", "NSR", &CaseRun::hr, 130, 130},
        {"flumazenil", "NSR", &CaseRun::rr, 6, 10},
        {"flumazenil", "NSR", &CaseRun::rr, 9, 13},
        {"flumazenil", "NSR", &CaseRun::rr, 12, 12},
        {"epi", "VF", &CaseRun::sbp, 20, 32},
        {"epi", "VF", &CaseRun::sbp, 135, 140},
    };
    // Each row sets one field, gives the drug and checks the exact result. Labetalol lowers 130 by
    // 20 to 110, stops 105 at 100, and leaves 85 alone since it is already under 100. Insulin
    // lowers 6.8 by 0.4 but stops 3.6 at 3.5. Norepi raises 80 by 14 and caps 145 at 150.
    // Diltiazem takes 130 to 90 but stops 100 at 70.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " from " + jsNumber(c.before));
        CaseRun run = lineRun(c.rhythm);
        // Writes the start value through the member pointer before the dose.
        run.*c.field = c.before;
        // ASSERT_TRUE ends the whole test at the first refused dose, not just this row.
        ASSERT_TRUE(run.giveDrug(c.key).ok);
        // DOUBLE_EQ allows for rounding in fractional steps such as 39 to 38.8.
        EXPECT_DOUBLE_EQ(run.*c.field, c.after);
    }
}

// The teaching traps: each wrong drug raises its mistake and harms the patient.
TEST(DrugEffects, TeachingTrapsRaiseTheirMistakeAndHarm) {
    // setup runs before the dose and check runs after it. An empty text skips the note check, and
    // every row must raise its mistake exactly once.
    const struct {
        const char* name;
        std::string rhythm;
        Step setup;
        std::string key;
        std::string rhythmAfter;
        std::string mistake;
        std::string text;
        Step check;
    } cases[] = {
        {"adrenaline in sinus rhythm", "NSR", kAsIs, "epi", "VF", "epi_nsr",
         "医疗差错：窦性心律推注肾上腺素，诱发室颤", kAsIs},
        {"potassium in hyperkalaemia before a lab", "HyperK", kAsIs, "kcl", "VF", "kcl_hyperk",
         "致命错误：高钾患者推钾，直接室颤", kAsIs},
        {"amiodarone in sinus rhythm", "NSR", kAsIs, "amiodarone", "NSR", "amiodarone_nsr",
         "医疗差错：窦性心律使用抗心律失常药", [](CaseRun& r) { EXPECT_EQ(r.hr, 44); }},
        {"nicardipine at normal pressure", "NSR", kAsIs, "nicardipine", "NSR", "nicardipine_hypo",
         "医疗差错：血压偏低再用降压药", [](CaseRun& r) { EXPECT_EQ(r.sbp, 100); }},
        {"nicardipine floor", "NSR", [](CaseRun& r) { r.sbp = 30; }, "nicardipine", "NSR", "nicardipine_hypo",
         "医疗差错：血压偏低再用降压药", [](CaseRun& r) { EXPECT_EQ(r.sbp, 20); }},
        {"furosemide with normal potassium", "NSR",
         [](CaseRun& r) {
             // A measured potassium of 4.2 makes the diuretic trap fire: the rhythm becomes HypoK.
             r.labResult = LabResult{"4.2", 130};
         },
         "furosemide", "HypoK", "furosemide_normal", "血钾 4.2 mmol/L 正常，使用呋塞米诱发低钾",
         [](CaseRun& r) { EXPECT_EQ(r.baseRhythm, "NSR") << "only NSR and STachy move the base rhythm"; }},
        {"bicarbonate with a normal gas", "NSR", [](CaseRun& r) { r.rr = 24; }, "bicarb", "NSR",
         "bicarb_no_acidosis",
         "当前 pH 7.35（在正常范围）、乳酸 1.2 mmol/L：没有代谢性酸中毒，碳酸氢钠会造成代谢性碱中毒、"
         "氧解离曲线左移、加重缺氧",
         [](CaseRun& r) {
             // The refused bicarbonate still harms, but it neither counts as given nor relieves
             // acid.
             EXPECT_EQ(r.hr, 68);
             EXPECT_EQ(r.spo2, 94);
             EXPECT_FALSE(r.bicarbGiven);
             EXPECT_EQ(r.acidRelief, 0);
         }},
        {"bicarbonate with an alkalotic gas", "NSR", [](CaseRun& r) { r.rr = 40; }, "bicarb", "NSR",
         "bicarb_no_acidosis",
         "当前 pH 7.49（已偏碱）、乳酸 1.2 mmol/L：没有代谢性酸中毒，碳酸氢钠会造成代谢性碱中毒、"
         "氧解离曲线左移、加重缺氧",
         kAsIs},
        {"bicarbonate floors", "NSR",
         [](CaseRun& r) {
             // The respiratory rate of 24 keeps the gas normal as in the first bicarbonate row;
             // the low hr and spo2 probe the floors of 30 and 0.
             r.rr = 24;
             r.hr = 35;
             r.spo2 = 2;
         },
         "bicarb", "NSR", "bicarb_no_acidosis", "",
         [](CaseRun& r) {
             EXPECT_EQ(r.hr, 30);
             EXPECT_EQ(r.spo2, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun run = lineRun(c.rhythm);
        c.setup(run);
        ASSERT_TRUE(run.giveDrug(c.key).ok);
        EXPECT_EQ(run.rhythm, c.rhythmAfter);
        // mistakes counts by id, so exactly one entry of this id must exist.
        EXPECT_EQ(mistakes(run, c.mistake), 1);
        if (!c.text.empty()) {
            EXPECT_TRUE(hasNote(run, c.text, "danger"));
        }
        c.check(run);
    }
}

TEST(DrugEffects, PotassiumChlorideInHyperkalaemiaIsBlockedOnceALabShowsIt) {
    CaseRun run = lineRun("HyperK");
    // With a measured potassium of 6.8, the dose is refused outright. Unlike the unmeasured trap
    // row, the rhythm stays and no mistake is raised.
    run.labResult = LabResult{"6.8", 120};
    const DoseEcho echo = run.giveDrug("kcl");
    EXPECT_FALSE(echo.ok);
    EXPECT_EQ(echo.msg, "血钾偏高时补钾会直接诱发室颤");
    EXPECT_EQ(run.rhythm, "HyperK");
    EXPECT_EQ(mistakes(run, "kcl_hyperk"), 0);

    CaseRun low = lineRun("HypoK");
    ASSERT_TRUE(low.giveDrug("kcl").ok);
    // In hypokalaemia the dose is taken as treatment and the note reminds of the dilution and rate
    // limits.
    EXPECT_TRUE(low.hypoKTreated);
    EXPECT_TRUE(hasNote(low, "补钾后室早减少（外周静脉浓度需 ≤40 mmol/L、速度 ≤10 mmol/h）", "ok"));
    CaseRun plain = lineRun("NSR");
    plain.giveDrug("kcl");
    EXPECT_TRUE(
        hasNote(plain, "氯化钾已推入：外周静脉需稀释至 40 mmol/L 以下，避免静脉炎与心脏停搏", "info"));
    EXPECT_EQ(plain.rhythm, "NSR");
}

TEST(DrugEffects, AdrenalineInAnaphylaxisReversesItUnlessTheLarynxIsAlreadyClosed) {
    // Early and intramuscular: the pressure rises and the airway opens.
    CaseRun early = test::plainRun("Anaphylaxis", "demo");
    // Worked numbers: the early reversal raises sbp 70 by 26 to 96 and dbp 40 by 18 to 58.
    early.sbp = 70;
    early.dbp = 40;
    ASSERT_TRUE(early.giveDrug("epi").ok);
    EXPECT_TRUE(early.anaphylaxisTreated);
    EXPECT_FALSE(early.laryngealEdema);
    EXPECT_EQ(early.brainPaused, 6);
    EXPECT_EQ(early.sbp, 96);
    EXPECT_EQ(early.dbp, 58);
    EXPECT_TRUE(hasNote(early, "肾上腺素逆转过敏性休克，气道痉挛缓解", "ok"));
    EXPECT_EQ(early.rhythm, "Anaphylaxis");

    // After 30 s the oedema stays and needs a surgical airway.
    CaseRun late = test::plainRun("Anaphylaxis", "demo");
    // 31 s is past the 30 s window, so the laryngeal oedema stays despite the dose.
    wait(late, 31);
    late.sbp = 70;
    ASSERT_TRUE(late.giveDrug("epi").ok);
    EXPECT_TRUE(late.anaphylaxisTreated);
    EXPECT_TRUE(late.laryngealEdema);
    EXPECT_EQ(late.sbp, 96);
    // The late dose does not pause the brain countdown.
    EXPECT_EQ(late.brainPaused, 0);
    EXPECT_TRUE(hasNote(late, "肾上腺素已推注：血压回升，但喉头水肿无缓解，需环甲膜穿刺", "danger"));

    // Once treated, a further dose acts as a plain vasopressor; in anaphylaxis
    // it is 0.5 mg after 5 minutes (was 1 mg after 3).
    wait(early, 30);
    early.sbp = 100;
    ASSERT_TRUE(early.giveDrug("epi").ok);
    EXPECT_EQ(early.sbp, 112);
    EXPECT_TRUE(hasNote(early, "肾上腺素 0.5 mg：外周阻力上升", "ok"));
    // epiAt keeps 0 because the first dose was given at time zero.
    EXPECT_EQ(early.epiAt, 0) << "the first dose's time is kept";
}

TEST(DrugEffects, AtropineActsOnBradycardiaAndTitratesInOrganophosphatePoisoning) {
    const struct {
        const char* name;
        std::string rhythm;
        bool poisoned;
        double hr;
        std::string rhythmAfter;
        double hrAfter;
        bool atropinized;
        std::string text, level;
    } cases[] = {
        {"sinus bradycardia", "SBrady", false, 45, "STachy", 120, false,
         "阿托品第 1 剂：心率上升（累计 1.0 / 3 mg）", "ok"},
        {"ventricular fibrillation", "VF", false, 0, "VF", 0, false, "阿托品对当前心律作用有限", "warn"},
        {"poisoned, slow", "NSR", true, 60, "NSR", 78, false,
         "阿托品 1.0 mg：心率 78 次/分，仍未达阿托品化，需继续追加", "warn"},
        {"poisoned, near the ceiling", "NSR", true, 110, "NSR", 110, true,
         "达到阿托品化：心率 110 次/分、皮肤干燥、肺部湿啰音减少（累计 1.0 mg），维持并逐步减量", "ok"},
        {"poisoned, just below", "NSR", true, 87, "NSR", 105, false,
         "阿托品 1.0 mg：心率 105 次/分，仍未达阿托品化，需继续追加", "warn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        // The organophosphate toxin switches atropine from its bradycardia effect to titration.
        if (c.poisoned) options.toxin = "organophosphate";
        CaseRun run = lineRun(c.rhythm, options);
        // Worked numbers: poisoned rates rise by 18 (60 to 78, 87 to 105). A rate of 110 counts as
        // atropinized and is left as it is, while 105 does not count.
        run.hr = c.hr;
        ASSERT_TRUE(run.giveDrug("atropine").ok);
        EXPECT_EQ(run.rhythm, c.rhythmAfter);
        EXPECT_EQ(run.hr, c.hrAfter);
        EXPECT_EQ(run.atropinized, c.atropinized);
        EXPECT_TRUE(hasNote(run, c.text, c.level)) << run.log.back().msg;
    }
}

TEST(DrugEffects, FurosemideFollowsTheConditionAndTheMeasuredPotassium) {
    const struct {
        const char* name;
        std::string rhythm;
        std::optional<std::string> k;
        std::string text, level;
        bool hfTreated;
        // noLab and normal are the expected counts of furosemide_no_lab and furosemide_normal.
        int noLab, normal;
        std::string rhythmAfter;
    } cases[] = {
        {"heart failure, no lab", "HeartFail", std::nullopt, "呋塞米利尿，肺水肿减轻；未查血钾，利尿后需复查",
         "ok", true, 1, 0, "HeartFail"},
        {"heart failure, low K", "HeartFail", "3.1", "利尿后血钾 3.1 mmol/L 更低，需同时补钾", "warn", true,
         0, 0, "HeartFail"},
        {"heart failure, normal K", "HeartFail", "4.2", "呋塞米利尿，肺水肿减轻", "ok", true, 0, 0,
         "HeartFail"},
        {"hyperkalaemia", "HyperK", std::nullopt, "呋塞米排钾", "ok", false, 0, 0, "HyperK"},
        {"measured high K", "NSR", "5.6", "呋塞米排钾", "ok", false, 0, 0, "NSR"},
        {"normal K, upper bound", "NSR", "5.0", "血钾 5 mmol/L 正常，使用呋塞米诱发低钾", "danger", false, 0,
         1, "HypoK"},
        {"normal K, lower bound", "NSR", "3.5", "血钾 3.5 mmol/L 正常，使用呋塞米诱发低钾", "danger", false,
         0, 1, "HypoK"},
        {"no lab", "NSR", std::nullopt, "未查血钾，盲目利尿有低钾风险", "warn", false, 1, 0, "NSR"},
        {"measured low K", "NSR", "3.1",
         "血钾 3.1 mmol/L 已偏低，呋塞米继续排钾会加重低钾、诱发室性心律失常，应先补钾", "warn", false, 0, 0,
         "NSR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun run = lineRun(c.rhythm);
        // The potassium bounds 3.5 and 5.0 both count as normal, while 3.1 is low and 5.6 high.
        if (c.k) run.labResult = LabResult{*c.k, 120};
        ASSERT_TRUE(run.giveDrug("furosemide").ok);
        EXPECT_TRUE(hasNote(run, c.text, c.level)) << run.log.back().msg;
        EXPECT_EQ(run.hfTreated, c.hfTreated);
        EXPECT_EQ(mistakes(run, "furosemide_no_lab"), c.noLab);
        EXPECT_EQ(mistakes(run, "furosemide_normal"), c.normal);
        EXPECT_EQ(run.rhythm, c.rhythmAfter);
        // A second unmeasured dose is not a second mistake.
        run.giveDrug("furosemide");
        EXPECT_EQ(mistakes(run, "furosemide_no_lab"), c.noLab);
    }
}

TEST(DrugEffects, BicarbonateCorrectsAnAcidoticGas) {
    CaseRun run = lineRun("VF");
    // A pulseless run becomes acidotic after enough time; 30 s passes that point.
    wait(run, 30);  // more than 25 s without a pulse
    ASSERT_TRUE(run.acidotic());
    ASSERT_TRUE(run.giveDrug("bicarb").ok);
    EXPECT_TRUE(run.bicarbGiven);
    // One dose sets acidRelief to 45, which is enough for acidotic() to turn false.
    EXPECT_EQ(run.acidRelief, 45);
    EXPECT_FALSE(run.acidotic());
    EXPECT_TRUE(hasNote(run, "纠酸：pH 6.91、乳酸 6.2 mmol/L → 碳酸氢钠 125 ml（复查血气）", "ok"));
    EXPECT_EQ(mistakes(run, "bicarb_no_acidosis"), 0);
}

TEST(DrugEffects, RocuroniumParalysisGrowsWithTheTotalGiven) {
    CaseRun run = lineRun("NSR");
    ASSERT_TRUE(run.giveDrug("rocuronium").ok);
    // The first dose at time zero paralyses until 30 s.
    EXPECT_EQ(run.paralyzeUntil, 30);
    EXPECT_TRUE(hasNote(run, "罗库溴铵已推入：约 30 秒内无自主呼吸，必须球囊通气或已插管", "warn"));
    wait(run, 5);
    ASSERT_TRUE(run.giveDrug("rocuronium").ok);
    // A second dose at 5 s brings the total to 60 s of apnoea counted from the new dose: 5 + 60 =
    // 65.
    EXPECT_EQ(run.paralyzeUntil, 65);
    EXPECT_TRUE(hasNote(run, "罗库溴铵已推入：约 60 秒内无自主呼吸，必须球囊通气或已插管", "warn"));
    EXPECT_EQ(run.apneaRemainSec(), 60);

    // A child's small dose rounds to no whole unit and still paralyses for 30 s.
    RunOptions child;
    child.age = 6;
    // A 20 kg paediatric run aged 6 gets a weight-scaled dose.
    CaseRun small = lineRun("NSR", child, 20, true);
    small.giveDrug("rocuronium");
    EXPECT_EQ(small.paralyzeUntil, 30);
}

TEST(DrugEffects, RhythmDrugsActOnlyOnTheRhythmsTheyTreat) {
    const struct {
        std::string key, rhythm, rhythmAfter, text, level;
    } cases[] = {
        {"adenosine", "SVT", "NSR", "腺苷终止室上速", "ok"},
        // Adenosine only unmasks flutter waves; it does not convert flutter (it used to).
        {"adenosine", "AFlutter", "AFlutter", "腺苷短暂阻断房室结，显露扑动波，不能终止房扑", "info"},
        {"adenosine", "AFib", "AFib", "腺苷对当前心律无效", "warn"},
        {"amiodarone", "VF", "VF", "胺碘酮提高除颤成功率（首剂 300 mg / 追加 150 mg）", "ok"},
        {"amiodarone", "pVT", "pVT", "胺碘酮提高除颤成功率（首剂 300 mg / 追加 150 mg）", "ok"},
        // VT with a pulse gets 150 mg slowly, not the arrest bolus it used to be told about.
        {"amiodarone", "VT", "VT",
         "胺碘酮 150 mg 缓慢静推（10 分钟以上）：有脉室速药物复律，无效时同步电复律", "ok"},
        {"amiodarone", "AFib", "AFib", "胺碘酮已推入", "info"},
        {"polarize", "HyperK", "NSR", "极化液促钾内流", "ok"},
        {"polarize", "NSR", "NSR", "极化液已输注", "info"},
        {"calcium", "HyperK", "NSR", "葡萄糖酸钙稳定心肌", "ok"},
        {"calcium", "NSR", "NSR", "葡萄糖酸钙已推入", "info"},
        {"calciumchloride", "HyperK", "NSR", "氯化钙稳定心肌（需大静脉）", "ok"},
        {"calciumchloride", "NSR", "NSR", "氯化钙已推入", "info"},
        {"diltiazem", "AFib", "AFib", "地尔硫䓬减慢心室率", "ok"},
        {"deslanoside", "NSR", "NSR", "西地兰仅用于房颤伴心衰", "warn"},
        {"deslanoside", "AFib", "AFib", "西地兰强心并减慢房室传导", "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " in " + c.rhythm);
        CaseRun run = lineRun(c.rhythm);
        ASSERT_TRUE(run.giveDrug(c.key).ok);
        EXPECT_EQ(run.rhythm, c.rhythmAfter);
        EXPECT_TRUE(hasNote(run, c.text, c.level)) << run.log.back().msg;
        // hyperKTreated is set only in the HyperK rows; the same drugs in sinus rhythm just log.
        EXPECT_EQ(run.hyperKTreated, c.rhythm == "HyperK");
    }
    CaseRun run = lineRun("AFib");
    // At an sbp of 90, diltiazem leaves the rate unchanged and warns.
    run.sbp = 90;
    const double hr = run.hr;
    run.giveDrug("diltiazem");
    EXPECT_EQ(run.hr, hr);
    EXPECT_TRUE(hasNote(run, "低血压时慎用地尔硫䓬", "warn"));
}

TEST(DrugEffects, AdenosineInFlutterSlowsTheMonitoredRateForAFewSecondsOnly) {
    CaseRun flutter = lineRun("AFlutter");
    ASSERT_EQ(flutter.hr, 150);
    ASSERT_TRUE(flutter.giveDrug("adenosine").ok);
    // Every fourth flutter wave conducts: the sawtooth shows between the complexes.
    EXPECT_EQ(flutter.snapshot().hr, 38);
    EXPECT_EQ(flutter.hr, 150) << "the conducted rate returns by itself";
    wait(flutter, 2);
    // A save taken during the block restores it, since the dose time is saved.
    std::optional<CaseRun::Restored> restored = CaseRun::fromJSON(flutter.toJSON());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->sim.snapshot().hr, 38);
    // After four seconds in all the block is over and the monitor shows the conducted 150 again.
    wait(flutter, 2);
    EXPECT_EQ(flutter.snapshot().hr, 150);
    EXPECT_EQ(flutter.rhythm, "AFlutter") << "the flutter continues";

    CaseRun svt = lineRun("SVT");
    ASSERT_TRUE(svt.giveDrug("adenosine").ok);
    EXPECT_EQ(svt.rhythm, "NSR");
    EXPECT_EQ(svt.snapshot().hr, svt.hr) << "sinus rhythm after SVT is not blocked";
}

TEST(DrugEffects, EsmololSlowsFastRhythmsAndRemembersTheRateToReturnTo) {
    CaseRun run = lineRun("SVT");
    ASSERT_TRUE(run.giveDrug("esmolol").ok);
    EXPECT_EQ(run.esmololBaseHr, 180);
    // Each dose takes 55 off the rate: 180 to 125, then 70. The rate to return to is recorded only
    // once.
    EXPECT_EQ(run.hr, 125);
    EXPECT_TRUE(
        hasNote(run, "艾司洛尔减慢心室率；半衰期约 9 分钟（游戏内约 54 秒），停药后心率会回升", "ok"));
    ASSERT_TRUE(run.giveDrug("esmolol").ok);
    EXPECT_EQ(run.esmololBaseHr, 180) << "the first dose's rate is kept";
    EXPECT_EQ(run.hr, 70);

    CaseRun sinus = lineRun("NSR");
    const size_t notes = sinus.log.size();
    ASSERT_TRUE(sinus.giveDrug("esmolol").ok);
    EXPECT_EQ(sinus.hr, 78);
    EXPECT_EQ(sinus.esmololBaseHr, 0);
    // In sinus rhythm esmolol leaves no note and no remembered rate.
    EXPECT_EQ(sinus.log.size(), notes);
}

TEST(DrugEffects, NicardipineTreatsHeartFailureAndLowersHighPressureQuietly) {
    CaseRun failing = lineRun("HeartFail");
    failing.sbp = 170;
    ASSERT_TRUE(failing.giveDrug("nicardipine").ok);
    EXPECT_TRUE(failing.hfTreated);
    // In heart failure sbp falls by 32 (170 to 138); in sinus rhythm it falls by 26 with no log
    // line and no mistake.
    EXPECT_EQ(failing.sbp, 138);
    EXPECT_TRUE(hasNote(failing, "尼卡地平降压，肺水肿减轻", "ok"));

    CaseRun high = lineRun("NSR");
    high.sbp = 170;
    const size_t notes = high.log.size();
    ASSERT_TRUE(high.giveDrug("nicardipine").ok);
    EXPECT_EQ(high.sbp, 144);
    EXPECT_EQ(high.log.size(), notes);
    EXPECT_EQ(mistakes(high, "nicardipine_hypo"), 0);
}

TEST(DrugEffects, SedativesAndBrainSupportFreezeTheBrainBudget) {
    const struct {
        std::string key;
        double after;
        std::string text;
    } cases[] = {
        {"morphine", 12, "吗啡镇痛，脑存活倒计时暂时冻结"},
        {"glucose50", 5, "50% 葡萄糖 40 ml 静推，脑能量供应恢复"},
        {"diazepam", 3, "地西泮静推，抽搐停止"},
        {"phenobarbital", 3, "苯巴比妥控制抽搐"},
        {"levetiracetam", 3, "左乙拉西坦二线抗癫痫"},
        {"propofol", 3, "丙泊酚镇静，注意血压下降"},
        {"midazolam", 3, "咪达唑仑镇静/抗惊厥"},
        {"fentanyl", 3, "芬太尼镇痛，注意呼吸抑制"},
        {"naloxone", 0, "纳洛酮拮抗阿片，呼吸抑制解除（吗啡效应被逆转）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CaseRun run = lineRun("VF");
        // Starting every row from 1 shows the value each drug leaves; naloxone clears it to 0.
        run.brainPaused = 1;
        ASSERT_TRUE(run.giveDrug(c.key).ok);
        EXPECT_EQ(run.brainPaused, c.after);
        EXPECT_TRUE(hasNote(run, c.text, "ok"));
    }
    CaseRun seizing = lineRun("STachy");
    seizing.rr = 8;
    seizing.giveDrug("diazepam");
    // Diazepam restores the respiratory rate from 8 to 14 in STachy but leaves it at 8 in sinus
    // rhythm.
    EXPECT_EQ(seizing.rr, 14);
    CaseRun calm = lineRun("NSR");
    calm.rr = 8;
    calm.giveDrug("diazepam");
    EXPECT_EQ(calm.rr, 8);
}

TEST(DrugEffects, AntidotesAndTreatmentFlags) {
    const struct {
        std::string key;
        bool CaseRun::*flag;
        std::string text, level;
    } cases[] = {
        {"pralidoxime", &CaseRun::antidoteGiven, "无有机磷中毒证据，氯解磷定收益有限", "warn"},
        {"methylene", &CaseRun::antidoteGiven, "亚甲蓝静推，高铁血红蛋白还原", "ok"},
        {"hydroxo", &CaseRun::antidoteGiven, "羟钴胺 5 g 静滴，氰离子被结合清除", "ok"},
        {"fomepizole", &CaseRun::antidoteGiven, "甲吡唑阻断醇脱氢酶，毒性代谢物停止生成", "ok"},
        {"flumazenil", &CaseRun::antidoteGiven, "氟马西尼已推入，注意抽搐风险", "warn"},
        {"lipid", &CaseRun::antidoteGiven, "20% 脂肪乳静推，亲脂性毒物被吸附", "ok"},
        {"heparin", &CaseRun::miTreated, "肝素已推入，抗凝开始", "ok"},
        {"aspirin", &CaseRun::miTreated, "阿司匹林 300 mg 嚼服（抗血小板）", "ok"},
        {"urokinase", &CaseRun::thrombolysisGiven, "尿激酶溶栓", "ok"},
        {"lidocaine", &CaseRun::lidocaineGiven, "利多卡因抑制室性异位节律", "ok"},
        {"amiodarone", &CaseRun::amiodaroneGiven, "胺碘酮已推入", "info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CaseRun run = lineRun("NSR");
        run.hr = 60;  // keeps amiodarone's sinus-rhythm trap out of the way
        // The rhythm is set to AFib on an NSR run, so every drug acts on a non-sinus rhythm.
        run.rhythm = "AFib";
        ASSERT_TRUE(run.giveDrug(c.key).ok);
        EXPECT_TRUE(run.*c.flag);
        EXPECT_TRUE(hasNote(run, c.text, c.level)) << run.log.back().msg;
    }
    RunOptions poisoned;
    poisoned.cause = "toxins";
    CaseRun run = lineRun("NSR", poisoned);
    run.hr = 50;
    run.giveDrug("pralidoxime");
    // With a toxin cause, pralidoxime raises the rate from 50 to 70 and marks the cause as
    // handled.
    EXPECT_EQ(run.hr, 70);
    EXPECT_TRUE(hasNote(run, "氯解磷定复活胆碱酯酶，肌颤与分泌物减少", "ok"));
    EXPECT_TRUE(run.causeHandled());
}

TEST(DrugEffects, NoteOnlyDrugsSayWhatTheyDo) {
    const struct {
        std::string key;
        double sbp;
        std::string text, level;
    } cases[] = {
        {"ketorolac", 118, "酮咯酸镇痛（非阿片类）", "ok"},
        {"magnesium", 118, "硫酸镁已推入（尖端扭转型首选）", "ok"},
        {"thiamine", 118, "维生素 B1 100 mg 静注，预防 Wernicke 脑病", "ok"},
        {"vitamink", 118, "维生素 K₁ 逆转华法林效应（起效需数小时）", "ok"},
        {"protamine", 118, "鱼精蛋白中和肝素", "ok"},
        {"txa", 118, "氨甲环酸抑制纤溶，减少出血", "ok"},
        {"dexamethasone", 118, "地塞米松抗炎、减轻喉水肿", "ok"},
        {"mannitol", 118, "甘露醇渗透性脱水，降低颅压", "ok"},
        {"mannitol", 90, "低血压时慎用甘露醇", "warn"},
        {"succinylcholine", 118, "琥珀胆碱起效：约 45 秒肌松，立即插管", "warn"},
        {"vecuronium", 118, "维库溴铵维持肌松（30–40 分钟）", "info"},
        {"aminophylline", 118, "氨茶碱已推入", "info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CaseRun run = lineRun("NSR");
        run.sbp = c.sbp;
        ASSERT_TRUE(run.giveDrug(c.key).ok);
        EXPECT_TRUE(hasNote(run, c.text, c.level)) << run.log.back().msg;
        // These drugs change neither sbp nor the paralysis timer; mannitol only warns when sbp is
        // 90.
        EXPECT_EQ(run.sbp, c.sbp);
        EXPECT_EQ(run.paralyzeUntil, 0);
    }
}

TEST(DrugEffects, UterotonicsControlObstetricBleedingOnly) {
    const struct {
        std::string key;
        bool pregnant;
        double sbpAfter;
        std::string text, level;
    } cases[] = {
        {"oxytocin", true, 96, "缩宫素促使子宫收缩，出血减少、血压回升", "ok"},
        {"oxytocin", false, 80, "缩宫素仅用于产科出血", "warn"},
        {"carboprost", true, 100, "卡前列素氨丁三醇强效宫缩，出血明显减少", "ok"},
        {"carboprost", false, 80, "卡前列素仅用于难治性产后出血", "warn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + (c.pregnant ? " pregnant" : ""));
        RunOptions options;
        if (c.pregnant) options.tags = {"pregnant"};
        CaseRun run = lineRun("NSR", options);
        run.sbp = 80;
        ASSERT_TRUE(run.giveDrug(c.key).ok);
        // The pregnant tag makes the drug set bleed.tourniquet and raise sbp 80 by 16 for oxytocin
        // or 20 for carboprost; without the tag nothing changes.
        EXPECT_EQ(run.bleed.tourniquet, c.pregnant);
        EXPECT_EQ(run.sbp, c.sbpAfter);
        EXPECT_TRUE(hasNote(run, c.text, c.level));
    }
    RunOptions pregnant;
    pregnant.tags = {"pregnant"};
    CaseRun run = lineRun("NSR", pregnant);
    run.sbp = 115;
    run.giveDrug("carboprost");
    // Carboprost stops 115 at 120.
    EXPECT_EQ(run.sbp, 120);
}

TEST(DrugEffects, AminophyllineDrawsTheGeneratorOnlyEarlyInAnaphylaxis) {
    int clearedRuns = 0;
    for (std::int64_t i = 1; i <= 40; ++i) {
        // Multiplying i by a large constant and reducing modulo 2^31 − 1 spreads the 40 seeds
        // apart.
        const std::int64_t seed = (i * 2654435761LL) % 2147483647;
        SCOPED_TRACE(seed);
        RunOptions options;
        options.jitter = false;
        CaseRun run("Anaphylaxis", "demo", seed, 71, false, options);
        run.iv = true;
        SeededRng expected = run.rng;
        // A copy of the generator predicts the single 50% draw the early dose takes.
        const bool cleared = expected.chance(0.5);
        run.giveDrug("aminophylline");
        EXPECT_EQ(run.rng, expected);
        EXPECT_EQ(run.laryngealEdema, !cleared);
        EXPECT_EQ(hasNote(run, "氨茶碱早期使用，喉头水肿解除", "ok"), cleared);
        EXPECT_EQ(hasNote(run, "氨茶碱已推入", "info"), !cleared);
        clearedRuns += cleared ? 1 : 0;
    }
    // Both outcomes occur across the seeds.
    EXPECT_GT(clearedRuns, 0);
    EXPECT_LT(clearedRuns, 40);
    CaseRun late = lineRun("Anaphylaxis");
    wait(late, 10);
    const SeededRng before = late.rng;
    late.giveDrug("aminophylline");
    // After 10 s, and outside anaphylaxis, the dose takes no draw and the oedema stays.
    EXPECT_EQ(late.rng, before);
    EXPECT_TRUE(late.laryngealEdema);
    CaseRun other = lineRun("NSR");
    const SeededRng otherBefore = other.rng;
    other.giveDrug("aminophylline");
    EXPECT_EQ(other.rng, otherBefore);
}

}  // namespace
}  // namespace orv
