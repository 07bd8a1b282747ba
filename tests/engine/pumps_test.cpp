/*
 * Checks the syringe pump. startPump converts ml/h into μg/kg/min and names the dose band in a
 * note, a toast and lastPumpDose. It refuses some requests, and it treats a high rate in a light
 * patient as an overdose that records pump_high_rate and sends the rhythm to VF. Each
 * tickDrugEffects call then raises the pressure and, for high doses, slows the heart or draws for
 * VT. Runs come from lineRun(rhythm, options, weight, child), and the expected texts are built
 * with jsNumber, exactly as the notes are.
 */
#include "common/number_text.h"
#include "drug_fixture.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orv {
namespace {

using test::hasNote;
using test::hasToast;
using test::lineRun;
using test::mistakes;

// The table's values equal rate × 80/3 ÷ weight for dopamine and one hundredth of that for norepi,
// rounded to two places. For example, 5 × 80/3 ÷ 71 = 1.878 gives 1.88. A weight of 0 gives 0
// instead of dividing by zero. In the rows, dopamine at 5 is still in the low band, 10 is in the
// middle band and 13.33 is in the high band.
TEST(SyringePump, ConvertsMlPerHourToMicrogramsPerKgPerMinuteWithItsLevel) {
    const struct {
        std::string drug;
        double rate, weight;
        double ug;
        std::string ugText, level;
    } cases[] = {
        {"dopamine", 5, 71, 1.88, "1.88", "低剂量（多巴胺受体，肾血流）"},
        {"dopamine", 12, 71, 4.51, "4.51", "低剂量（多巴胺受体，肾血流）"},
        {"dopamine", 5, 10, 13.33, "13.33", "高剂量（α 效应，血管收缩）"},
        {"dopamine", 2, 10, 5.33, "5.33", "中剂量（β 为主，正性肌力）"},
        {"dopamine", 12, 80, 4, "4", "低剂量（多巴胺受体，肾血流）"},
        {"dopamine", 5, 0, 0, "0", "低剂量（多巴胺受体，肾血流）"},
        {"dopamine", 3, 8, 10, "10", "中剂量（β 为主，正性肌力）"},
        {"dopamine", 3, 16, 5, "5", "低剂量（多巴胺受体，肾血流）"},
        {"norepi", 5, 71, 0.02, "0.02", "起始剂量"},
        {"norepi", 3, 8, 0.1, "0.1", "常用剂量"},
        {"norepi", 9, 80, 0.03, "0.03", "起始剂量"},
        {"norepi", 12, 71, 0.05, "0.05", "常用剂量"},
        {"norepi", 5, 10, 0.13, "0.13", "高剂量（强缩血管）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drug + " " + jsNumber(c.rate) + " ml/h " + jsNumber(c.weight) + " kg");
        // Weights below 40 kg are passed as children; every row here stays below the overdose
        // rule.
        CaseRun run = lineRun("NSR", {}, c.weight, c.weight < 40);
        run.startPump(c.drug, c.rate);
        EXPECT_TRUE(run.pumpOn);
        EXPECT_EQ(run.pumpDrug, c.drug);
        EXPECT_EQ(run.pumpRate, c.rate);
        // The stored value is already rounded to two decimals, so an exact double comparison
        // works.
        EXPECT_DOUBLE_EQ(run.pumpUgPerKgMin, c.ug);
        EXPECT_EQ(run.lastPumpDose, c.ugText + " μg/kg/min（" + c.level + "）");
        const std::string label = c.drug == "norepi" ? "去甲肾上腺素" : "多巴胺";
        const std::string rate = jsNumber(c.rate);
        EXPECT_TRUE(hasNote(
            run, "注射泵启动：" + label + " " + rate + " ml/h ≈ " + c.ugText + " μg/kg/min，" + c.level,
            "info"));
        EXPECT_TRUE(hasToast(run, "注射泵：" + rate + " ml/h ≈ " + c.ugText + " μg/kg/min", "ok"));
        EXPECT_EQ(mistakes(run, "pump_high_rate"), 0);
    }
}

// Every row leaves the pump off with 0 μg/kg/min. The refused request's drug and rate are not
// stored, so the values expected stay dopamine at 5 ml/h.
TEST(SyringePump, RefusesWithoutAPumpALineOrAKnownDrugAndOverdosesLightPatients) {
    const struct {
        const char* name;
        std::function<CaseRun()> make;
        std::string drug;
        double rate;
        std::string toast;
        bool overdose;
    } cases[] = {
        {"field scene",
         [] {
             RunOptions o;
             o.scene = "field";
             return lineRun("NSR", o);
         },
         "dopamine", 5, "现场 / 院前无注射泵，只能手推或滴注", false},
        {"no line", [] { return test::plainRun("NSR", "demo"); }, "dopamine", 5, "无静脉通路，无法启动注射泵",
         false},
        {"unknown drug", [] { return lineRun("NSR"); }, "epi", 5, "注射泵只能泵入多巴胺或去甲肾上腺素",
         false},
        {"10 kg at 8 ml/h", [] { return lineRun("NSR", {}, 10, true); }, "dopamine", 8, "", true},
        {"49 kg at 5.5 ml/h", [] { return lineRun("NSR", {}, 49); }, "norepi", 5.5, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun run = c.make();
        run.startPump(c.drug, c.rate);
        EXPECT_FALSE(run.pumpOn);
        EXPECT_EQ(run.pumpUgPerKgMin, 0);
        // These are the pump settings the run holds when no start has been accepted.
        EXPECT_EQ(run.pumpDrug, "dopamine");
        EXPECT_EQ(run.pumpRate, 5);
        if (!c.toast.empty()) {
            EXPECT_TRUE(hasToast(run, c.toast, "warn"));
        }
        EXPECT_EQ(mistakes(run, "pump_high_rate"), c.overdose ? 1 : 0);
        // Only the overdose rows switch the rhythm to VF. A plain refusal leaves NSR.
        EXPECT_EQ(run.rhythm, c.overdose ? "VF" : "NSR");
        if (c.overdose) {
            EXPECT_TRUE(hasNote(run,
                                "低体重（" + jsNumber(run.weightKg) + "kg）使用 " + jsNumber(c.rate) +
                                    " ml/h，升压药过量诱发室性心律失常",
                                "danger"));
        }
    }
    // The weight limit is below 50 kg, and 5 ml/h is still allowed under it.
    CaseRun fifty = lineRun("NSR", {}, 50);
    fifty.startPump("dopamine", 12);
    EXPECT_TRUE(fifty.pumpOn);
    CaseRun child = lineRun("NSR", {}, 10, true);
    child.startPump("dopamine", 5);
    EXPECT_TRUE(child.pumpOn);
    EXPECT_EQ(child.pumpUgPerKgMin, 13.33);
}

TEST(SyringePump, RestartingReplacesTheSettingsAndStoppingAnnouncesIt) {
    CaseRun run = lineRun("NSR");
    run.startPump("dopamine", 5);
    // A second start while running replaces the drug, the rate and the dose. For 8 ml/h on 71 kg:
    // 8 × 80/3 ÷ 71 ÷ 100 = 0.030, which gives 0.03 in the starting band.
    run.startPump("norepi", 8);
    EXPECT_TRUE(run.pumpOn);
    EXPECT_EQ(run.pumpDrug, "norepi");
    EXPECT_EQ(run.pumpRate, 8);
    EXPECT_DOUBLE_EQ(run.pumpUgPerKgMin, 0.03);
    EXPECT_EQ(run.lastPumpDose, "0.03 μg/kg/min（起始剂量）");
    run.stopPump();
    EXPECT_FALSE(run.pumpOn);
    EXPECT_TRUE(hasNote(run, "注射泵已关闭", "info"));
    EXPECT_TRUE(hasToast(run, "注射泵已关闭", "info"));
    const double sbp = run.sbp;
    // One second of effects leaves sbp unchanged once the pump is off.
    run.tickDrugEffects(1);
    EXPECT_EQ(run.sbp, sbp) << "a stopped pump does nothing";
}

// Each second adds 0.18 × strength to sbp. Strength is 8 × dose / 5 for dopamine and 10 × dose /
// 0.05 for norepi. In the strong row, 5 kg gives 0.27, and 10 × 0.27 / 0.05 = 54 is capped at 40.
// That adds 7.2 mmHg and costs 1.6 beats per minute.
TEST(SyringePump, RaisesPressureByStrengthEveryTick) {
    const struct {
        const char* name;
        std::string drug;
        double rate, weight;
        double sbpFrom, sbpAfterOneSecond;
        double hrAfterOneSecond;  // from 78
    } cases[] = {
        // 8 × 1.88 / 5 = 3.008; 0.18 × 3.008 = 0.54144 mmHg per second.
        {"low dopamine", "dopamine", 5, 71, 100, 100.54144, 78},
        {"mid dopamine", "dopamine", 12, 50, 100, 100 + 0.18 * 8 * 6.4 / 5, 78},
        // 10 × 0.02 / 0.05 = 4; 0.18 × 4 = 0.72.
        {"starting norepinephrine", "norepi", 5, 71, 100, 100.72, 78},
        // 0.27 µg/kg/min: strength capped at 40, and the heart slows 1.6 per second.
        {"strong norepinephrine", "norepi", 5, 5, 100, 107.2, 76.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun run = lineRun("NSR", {}, c.weight);
        run.startPump(c.drug, c.rate);
        ASSERT_TRUE(run.pumpOn);
        // sbp and hr are set after startPump, so the tick starts from known values whatever the
        // start did.
        run.sbp = c.sbpFrom;
        run.hr = 78;
        run.tickDrugEffects(1);
        EXPECT_NEAR(run.sbp, c.sbpAfterOneSecond, 1e-9);
        EXPECT_NEAR(run.hr, c.hrAfterOneSecond, 1e-9);
    }
    // Strength is capped at four times the unit dose: 26.67 µg/kg/min acts like 20.
    for (const double from : {100.0, 166.0}) {
        CaseRun run = lineRun("NSR", {}, 5, true);
        run.startPump("dopamine", 5);
        ASSERT_DOUBLE_EQ(run.pumpUgPerKgMin, 26.67);
        run.sbp = from;
        run.tickDrugEffects(1);
        EXPECT_NEAR(run.sbp, std::min(168.0, from + 0.18 * 32), 1e-9);
    }
}

TEST(SyringePump, HighDoseDopamineMayTriggerVentricularTachycardia) {
    // Below 10 µg/kg/min the generator is never drawn.
    CaseRun adult = lineRun("NSR");
    adult.startPump("dopamine", 5);
    const SeededRng before = adult.rng;
    for (int i = 0; i < 600; ++i)
        adult.tickDrugEffects(1.0 / 60);
    // SeededRng compares by state, so equality shows no draw was made at 1.88 μg/kg/min in 600
    // ticks.
    EXPECT_EQ(adult.rng, before);
    EXPECT_EQ(adult.rhythm, "NSR");

    // A 10 kg child at 5 ml/h runs at 13.33: a chance of 0.008 × dt per tick.
    CaseRun child = lineRun("NSR", {}, 10, true);
    child.startPump("dopamine", 5);
    ASSERT_EQ(child.lastPumpDose, "13.33 μg/kg/min（高剂量（α 效应，血管收缩））");
    int frames = 0;
    // With 0.008 × dt per tick, about 7 500 frames are expected. The 600 000-frame cap only stops
    // a loop that never reaches VT.
    while (child.rhythm != "VT" && frames < 600000) {
        const SeededRng drawn = child.rng;
        child.tickDrugEffects(1.0 / 60);
        ASSERT_NE(child.rng, drawn) << "one draw per tick";
        ++frames;
    }
    ASSERT_EQ(child.rhythm, "VT");
    // With this seed, VT does not come on the first tick.
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(hasNote(child, "多巴胺高剂量诱发室性心律失常（VT）", "danger"));
    EXPECT_TRUE(hasToast(child, "病情变化：室性心动过速（有脉）", "danger"));
}

}  // namespace
}  // namespace orv
