/*
 * Checks dose planning for every dose rule across ages, weights, pulse states and anaphylaxis. It
 * also covers how weight is clamped and where child dosing ends.
 */
#include "content/dose_plan.h"
#include "content/drug_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace orv::content {
namespace {

TEST(DosePlan, EveryRuleGivesAPositiveFiniteDoseForAnyWeight) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The range a patient can have, and what a damaged record could hold.
    const double weights[] = {0.5, 1, 3, 250, 0, -5, 1e6, nan, inf, -inf};
    // This is 13 rules × 10 weights × 5 ages × 2 × 2 = 2600 plans. Each must be finite and
    // positive, and any cap must be at least the first dose and come with a message.
    for (const DoseRule& rule : doseRules()) {
        for (double weight : weights) {
            for (double age : {0.0, 6.0, 12.0, 40.0, 90.0}) {
                for (bool pulse : {false, true}) {
                    for (bool anaphylaxis : {false, true}) {
                        // The trace labels each failure with the inputs that produced it, since
                        // the loops alone do not show them.
                        SCOPED_TRACE(std::string(rule.drug) + " " + std::to_string(weight) + " kg, " +
                                     std::to_string(age) + " years, pulse " + std::to_string(pulse) +
                                     ", anaphylaxis " + std::to_string(anaphylaxis));
                        const auto plan = planDose(rule.drug, {age, weight, pulse, anaphylaxis});
                        ASSERT_TRUE(plan.has_value());
                        EXPECT_TRUE(std::isfinite(plan->first) && plan->first > 0) << plan->first;
                        EXPECT_TRUE(std::isfinite(plan->next) && plan->next > 0) << plan->next;
                        if (plan->cap) {
                            EXPECT_TRUE(std::isfinite(*plan->cap));
                            EXPECT_GE(*plan->cap, plan->first);
                            EXPECT_FALSE(plan->capMessage.empty());
                        }
                    }
                }
            }
        }
    }
    // A drug without a dose rule gives no plan, even with a default patient.
    EXPECT_FALSE(planDose("aspirin", {}).has_value());
}

// Weights are clamped to 0.5–250 kg. NaN and infinity do not clamp to either end; they fall back
// to 71 kg.
TEST(DosePlan, WeightsOutsideThePatientRangeAreHeldAtItsEnds) {
    const struct {
        double weight, used;
    } rows[] = {{0.5, 0.5},
                {0.2, 0.5},
                {0, 0.5},
                {-3, 0.5},
                {250, 250},
                {400, 250},
                {70, 70},
                {std::numeric_limits<double>::quiet_NaN(), 71},
                {std::numeric_limits<double>::infinity(), 71}};
    for (const auto& r : rows)
        EXPECT_EQ(dosingWeight(r.weight), r.used) << r.weight;
    // A 0.5 kg infant and a 250 kg adult at the ends of the range.
    EXPECT_DOUBLE_EQ(planDose("epi", {0, 0.5, false, false})->first, 0.005);
    EXPECT_DOUBLE_EQ(planDose("atropine", {0, 0.5, true, false})->first, 0.1);
    EXPECT_DOUBLE_EQ(planDose("amiodarone", {0, 0.5, false, false})->first, 2.5);
    EXPECT_DOUBLE_EQ(planDose("adenosine", {0, 0.5, true, false})->first, 0.05);
    // An adult gets the fixed 1 mg of adrenaline at any weight. Lidocaine is per kilogram: 1.5 ×
    // 250 = 375, with a cap of 3 × 250 = 750.
    EXPECT_DOUBLE_EQ(planDose("epi", {40, 250, false, false})->first, 1);
    EXPECT_DOUBLE_EQ(planDose("lidocaine", {40, 250, false, false})->first, 375);
    EXPECT_DOUBLE_EQ(*planDose("lidocaine", {40, 250, false, false})->cap, 750);
}

TEST(DosePlan, ChildhoodEndsAtTwelveYears) {
    // The child bound is inclusive: 12 years is a child and 12.5 is not.
    EXPECT_TRUE(isChild(0));
    EXPECT_TRUE(isChild(12));
    EXPECT_FALSE(isChild(12.5));
    EXPECT_EQ(planDose("epi", {12, 20, false, false})->kind, DoseKind::Child);
    EXPECT_EQ(planDose("epi", {13, 20, false, false})->kind, DoseKind::Adult);
    EXPECT_EQ(planDose("magnesium", {8, 20, true, false})->kind, DoseKind::ChildScaled);
    EXPECT_EQ(planDose("amiodarone", {40, 70, true, false})->kind, DoseKind::AdultPulse);
    EXPECT_EQ(planDose("epi", {40, 70, true, true})->kind, DoseKind::Anaphylaxis);
    // Without a pulse anaphylaxis is an arrest: the arrest dose and interval.
    const auto arrest = planDose("epi", {40, 70, false, true});
    // The arrest plan uses the adrenaline rule's 18-second interval instead of the anaphylaxis
    // one.
    EXPECT_EQ(arrest->kind, DoseKind::Adult);
    EXPECT_EQ(arrest->intervalSec, 18);
}

}  // namespace
}  // namespace orv::content
