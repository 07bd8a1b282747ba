#include "drug_fixture.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

using test::lineRun;
using test::wait;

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
        EXPECT_DOUBLE_EQ(gas.pH, c.pH);
        if (c.pO2 > 0) {
            EXPECT_EQ(gas.pO2, c.pO2);
        }
        EXPECT_EQ(gas.pCO2, c.pCO2);
        EXPECT_DOUBLE_EQ(gas.hco3, c.hco3);
        EXPECT_EQ(gas.be, c.be);
        EXPECT_DOUBLE_EQ(gas.lac, c.lac);
    }
}

TEST(BloodGas, OxygenTensionStaysWithinItsRange) {
    CaseRun run = lineRun("VF");
    run.spo2 = 0;
    EXPECT_EQ(run.gasReport().pO2, 30);
    CaseRun sinus = lineRun("NSR");
    sinus.ventOn = true;
    sinus.spo2 = 100;
    EXPECT_EQ(sinus.gasReport().pO2, 160);
}

}  // namespace
}  // namespace orv
