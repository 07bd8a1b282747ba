/*
 * Checks the arterial blood gas that CaseRun::gasReport builds from the run's saturation,
 * breathing rate, ventilation, temperature, rhythm and flags. It also checks the acid–base reading
 * that interpretAcidBase makes from pH, PaCO₂ and HCO₃⁻ alone. Runs come from lineRun and are
 * adjusted by a per-row setup lambda before the report is read. The interpreter is tested on
 * hand-built gases and on a run's own gas through acidBaseReport, whose detail must equal
 * interpretAcidBase applied to gasReport.
 */
#include "drug_fixture.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

using test::lineRun;
using test::wait;

// Raising rr on a sinus run from 16 to 24 to 60 takes pCO₂ from 49 to 40 to 20 and lifts pH.
// Ventilation sets pCO₂ to 36 at the default rate and 44 at rr 8. A temperature of 34 alone raises
// pH by 0.02 against the rr-24 row. HypoK and oxygenToxic give the same metabolic shift (HCO₃⁻
// 18.6, BE −5, lactate 3.4), and acidRelief 10 brings HyperK back to the rr-24 sinus values.
TEST(BloodGas, FollowsSaturationBreathingAndCondition) {
    const struct {
        const char* name;
        std::string rhythm;
        std::function<void(CaseRun&)> setup;
        double pH, pO2, pCO2, hco3, be, lac;
    } cases[] = {
        // Arrested, not ventilated, rr 0, SpO2 40: 7.4 − 0.208 − 0.189 = 7.003.
        {"arrest", "VF", [](CaseRun& r) { r.spo2 = 40; }, 7.00, 50, 66, 14.2, -10, 4.2},
        {"arrest, saturation capped at 60", "VF", [](CaseRun& r) { r.spo2 = 90; }, 7.00, 70, 66, 14.2, -10,
         4.2},
        {"arrest after 26 s down", "VF", [](CaseRun& r) { wait(r, 26); }, 6.91, 30, 66, 11.0, -13, 6.2},
        {"sinus, rr 16", "NSR", [](CaseRun&) {}, 7.27, 108, 49, 21.0, -3, 1.2},
        {"sinus, rr 24", "NSR", [](CaseRun& r) { r.rr = 24; }, 7.35, 108, 40, 22.1, -2, 1.2},
        {"sinus, rr 60", "NSR", [](CaseRun& r) { r.rr = 60; }, 7.51, 108, 20, 24.5, 0, 1.2},
        {"ventilated", "NSR", [](CaseRun& r) { r.ventOn = true; }, 7.38, 158, 36, 22.6, -1, 1.2},
        {"ventilated, slow", "NSR",
         [](CaseRun& r) {
             r.ventOn = true;
             r.rr = 8;
         },
         7.31, 158, 44, 21.6, -2, 1.2},
        {"hypothermic", "NSR",
         [](CaseRun& r) {
             r.rr = 24;
             r.temp = 34;
         },
         7.37, 108, 40, 22.1, -2, 1.2},
        {"hypokalaemia counts as hypoxic", "HypoK", [](CaseRun& r) { r.rr = 24; }, 7.25, 0, 40, 18.6, -5,
         3.4},
        {"oxygen toxicity counts as hypoxic", "NSR",
         [](CaseRun& r) {
             r.rr = 24;
             r.oxygenToxic = true;
         },
         7.25, 108, 40, 18.6, -5, 3.4},
        {"sepsis cause", "NSR",
         [](CaseRun& r) {
             r.rr = 24;
             r.cause = "sepsis";
         },
         7.23, 108, 40, 17.9, -6, 3.8},
        {"hyperkalaemia is acidotic", "HyperK", [](CaseRun& r) { r.rr = 24; }, 7.12, 0, 40, 14.1, -10, 6.2},
        {"relief window", "HyperK",
         [](CaseRun& r) {
             r.rr = 24;
             r.acidRelief = 10;
         },
         7.35, 0, 40, 22.1, -2, 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun run = lineRun(c.rhythm);
        c.setup(run);
        const BloodGas gas = run.gasReport();
        // pH, HCO₃⁻ and lactate are fractional, so they use the ULP-tolerant double comparison.
        // pCO₂, pO₂ and BE use exact equality, so the report must produce exactly these whole
        // numbers.
        EXPECT_DOUBLE_EQ(gas.pH, c.pH);
        // A pO₂ of 0 in a row means it is not checked. The HypoK, HyperK and relief-window rows
        // use this.
        if (c.pO2 > 0) {
            EXPECT_EQ(gas.pO2, c.pO2);
        }
        EXPECT_EQ(gas.pCO2, c.pCO2);
        EXPECT_DOUBLE_EQ(gas.hco3, c.hco3);
        EXPECT_EQ(gas.be, c.be);
        EXPECT_DOUBLE_EQ(gas.lac, c.lac);
    }
}

// The oxygen tension is clamped at both ends. An arrested run at SpO₂ 0 still reports 30, and a
// ventilated sinus run at SpO₂ 100 reports 160, above the 158 seen for a ventilated run at its
// starting saturation.
TEST(BloodGas, OxygenTensionStaysWithinItsRange) {
    CaseRun run = lineRun("VF");
    run.spo2 = 0;
    EXPECT_EQ(run.gasReport().pO2, 30);
    CaseRun sinus = lineRun("NSR");
    sinus.ventOn = true;
    sinus.spo2 = 100;
    EXPECT_EQ(sinus.gasReport().pO2, 160);
}

TEST(AcidBase, EveryBranchReadsConstructedGases) {
    const struct {
        double pH, pCO2, hco3;
        const char* type;
        const char* label;
        const char* detail;
    } cases[] = {
        {7.40, 40, 24, "normal", "酸碱平衡", "pH、PaCO₂、HCO₃⁻ 均在正常范围"},
        // All three ranges include both bounds.
        {7.35, 45, 22, "normal", "酸碱平衡", "pH、PaCO₂、HCO₃⁻ 均在正常范围"},
        {7.45, 35, 26, "normal", "酸碱平衡", "pH、PaCO₂、HCO₃⁻ 均在正常范围"},
        {7.34, 40, 21.9, "metabolicAcidosis", "代谢性酸中毒", "HCO₃⁻ 21.9 降低为主，PaCO₂ 40 属代偿性降低"},
        {7.34, 45, 18, "metabolicAcidosis", "代谢性酸中毒", "HCO₃⁻ 18.0 降低为主，PaCO₂ 45 属代偿性降低"},
        {7.25, 60, 26, "respiratoryAcidosis", "呼吸性酸中毒", "PaCO₂ 60 升高为主，HCO₃⁻ 26.0 代偿性升高"},
        {7.30, 46, 22, "respiratoryAcidosis", "呼吸性酸中毒", "PaCO₂ 46 升高为主，HCO₃⁻ 22.0 代偿性升高"},
        {7.00, 66, 14.2, "mixed", "混合性酸中毒", "pH 7.00，PaCO₂ 与 HCO₃⁻ 同时异常"},
        {7.30, 40, 24, "mixed", "混合性酸中毒", "pH 7.30，PaCO₂ 与 HCO₃⁻ 同时异常"},
        {7.50, 45, 32, "metabolicAlkalosis", "代谢性碱中毒", "HCO₃⁻ 32.0 升高为主"},
        {7.46, 35, 26.1, "metabolicAlkalosis", "代谢性碱中毒", "HCO₃⁻ 26.1 升高为主"},
        {7.49, 22, 23.4, "respiratoryAlkalosis", "呼吸性碱中毒", "PaCO₂ 22 降低为主（过度通气）"},
        {7.46, 34, 26, "respiratoryAlkalosis", "呼吸性碱中毒", "PaCO₂ 34 降低为主（过度通气）"},
        {7.55, 30, 30, "mixed", "混合性碱中毒", "pH 7.55，PaCO₂ 与 HCO₃⁻ 同时异常"},
        {7.50, 40, 24, "mixed", "混合性碱中毒", "pH 7.50，PaCO₂ 与 HCO₃⁻ 同时异常"},
        {7.43, 29, 23.4, "mixed", "代偿期/混合型", "pH 接近正常但 PaCO₂ 与 HCO₃⁻ 异常，提示代偿或混合型紊乱"},
        {7.40, 40, 27, "mixed", "代偿期/混合型", "pH 接近正常但 PaCO₂ 与 HCO₃⁻ 异常，提示代偿或混合型紊乱"},
        {7.35, 46, 24, "mixed", "代偿期/混合型", "pH 接近正常但 PaCO₂ 与 HCO₃⁻ 异常，提示代偿或混合型紊乱"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pH << " / " << c.pCO2 << " / " << c.hco3);
        BloodGas gas;
        gas.pH = c.pH;
        gas.pCO2 = c.pCO2;
        gas.hco3 = c.hco3;
        const AcidBase reading = interpretAcidBase(gas);
        EXPECT_EQ(reading.type, c.type);
        EXPECT_EQ(reading.label, c.label);
        EXPECT_EQ(reading.detail, c.detail);
    }
}

// Ties the two halves together. Each row pins the run's gas, then its acidBaseReport label, and
// requires the report's detail to match interpretAcidBase on the same gas. The Pneumo row at rr 34
// lands on 7.43 / 29 / 23.4, the compensated/mixed case from the table above. Ventilated HyperK
// gives metabolic acidosis at PaCO₂ 36.
TEST(AcidBase, ReadsTheRunsOwnGas) {
    const struct {
        const char* name;
        std::string rhythm;
        std::function<void(CaseRun&)> setup;
        double pH, pCO2, hco3;
        const char* label;
    } cases[] = {
        {"arrested, rr 0, SpO2 40", "VF", [](CaseRun& r) { r.spo2 = 40; }, 7.00, 66, 14.2, "混合性酸中毒"},
        {"sinus, ventilated", "NSR", [](CaseRun& r) { r.ventOn = true; }, 7.38, 36, 22.6, "酸碱平衡"},
        {"hyperkalaemia, ventilated", "HyperK", [](CaseRun& r) { r.ventOn = true; }, 7.15, 36, 14.6,
         "代谢性酸中毒"},
        {"sinus, rr 40", "NSR", [](CaseRun& r) { r.rr = 40; }, 7.49, 22, 24.2, "呼吸性碱中毒"},
        {"tension pneumothorax, rr 34", "Pneumo", [](CaseRun& r) { r.rr = 34; }, 7.43, 29, 23.4,
         "代偿期/混合型"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun run = lineRun(c.rhythm);
        c.setup(run);
        const BloodGas gas = run.gasReport();
        EXPECT_DOUBLE_EQ(gas.pH, c.pH);
        EXPECT_EQ(gas.pCO2, c.pCO2);
        EXPECT_DOUBLE_EQ(gas.hco3, c.hco3);
        EXPECT_EQ(run.acidBaseReport().label, c.label);
        EXPECT_EQ(run.acidBaseReport().detail, interpretAcidBase(gas).detail);
    }
}

}  // namespace
}  // namespace orv
