/*
 * Checks the drug catalogue, the dose rules, kinetics and pump tables, and the age, weight and
 * temperature multipliers. It also checks that every rule, kinetics row and pump entry refers to a
 * drug the catalogue holds.
 */
#include "content/drug_rules.h"
#include "content/drugs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace orv::content {
namespace {

// The per-group counts 20 + 10 + 21 + 9 make up all 60 rows, and the categories come in a fixed
// order.
TEST(DrugCatalogue, HasSixtyUniqueRowsInFourCategories) {
    ASSERT_EQ(drugs().size(), 60u);
    EXPECT_EQ(drugs().front().key, "epi");
    EXPECT_EQ(drugs().back().key, "salbutamol");

    ASSERT_EQ(drugCategories().size(), 4u);
    const std::string_view order[] = {"rescue", "antiarrhythmic", "other", "antidote"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(drugCategories()[i].key, order[i]);
        EXPECT_FALSE(drugCategories()[i].title.empty());
        EXPECT_FALSE(drugCategories()[i].question.empty());
    }
    EXPECT_EQ(findDrugCategory("antidote")->title, "解毒与拮抗（A26）");
    EXPECT_EQ(findDrugCategory("poison"), nullptr);

    std::set<std::string_view> keys;
    std::map<std::string_view, int> perGroup;
    for (const DrugDef& d : drugs()) {
        // Each key is unique and belongs to a known category. `findDrug` returns the table row
        // itself and matches keys exactly, so "Epi" and "" find nothing.
        EXPECT_TRUE(keys.insert(d.key).second) << d.key;
        EXPECT_NE(findDrugCategory(d.group), nullptr) << d.key << " group " << d.group;
        perGroup[d.group] += 1;
        EXPECT_EQ(findDrug(d.key), &d);
    }
    EXPECT_EQ(perGroup["rescue"], 20);
    EXPECT_EQ(perGroup["antiarrhythmic"], 10);
    EXPECT_EQ(perGroup["other"], 21);
    EXPECT_EQ(perGroup["antidote"], 9);
    EXPECT_EQ(findDrug("Epi"), nullptr);
    EXPECT_EQ(findDrug(""), nullptr);
}

TEST(DrugCatalogue, EveryRowHasItsTextsAndOnlyAminophyllineLacksACaution) {
    for (const DrugDef& d : drugs()) {
        EXPECT_FALSE(d.name.empty()) << d.key;
        EXPECT_FALSE(d.route.empty()) << d.key;
        EXPECT_FALSE(d.dose.empty()) << d.key;
        EXPECT_FALSE(d.indication.empty()) << d.key;
        EXPECT_FALSE(d.mechanism.empty()) << d.key;
        // An empty caution is allowed only for aminophylline and required for it.
        EXPECT_EQ(d.caution.empty(), d.key == "aminophylline") << d.key;
    }
}

TEST(DrugCatalogue, RowsCarryTheirDisplayColumns) {
    const struct {
        std::string_view key, name, group, route, dose;
        bool line;
    } rows[] = {
        // Adrenaline and amiodarone state the anaphylaxis, pulse and child doses as well as the arrest dose.
        {"epi", "盐酸肾上腺素", "rescue", "静推（过敏：肌注）",
         "骤停 1 mg 静推，每 3–5 min；过敏 0.5 mg 肌注，5 min 可重复（儿童 0.01 mg/kg）", true},
        {"amiodarone", "盐酸胺碘酮", "antiarrhythmic", "静推",
         "无脉 300 mg，追加 150 mg；有脉 150 mg（10 min 以上）；儿童 5 mg/kg", true},
        {"aspirin", "阿司匹林", "other", "口服嚼服", "300 mg", false},
        {"carboprost", "卡前列素氨丁三醇", "other", "肌注/子宫肌层", "250 μg，每 15–90 min（总量 ≤2 mg）",
         false},
        {"hydroxo", "羟钴胺", "antidote", "静滴", "5 g（儿童 70 mg/kg）", true},
        {"vitamink", "维生素 K₁", "antidote", "静滴/肌注", "10 mg", true},
        {"diltiazem", "地尔硫䓬", "antiarrhythmic", "静推/泵入", "15–20 mg", true},
        {"calciumchloride", "10% 氯化钙", "antidote", "静推", "10 ml", true},
    };
    // Each listed row must match its display columns exactly, including whether it needs a line.
    for (const auto& r : rows) {
        const DrugDef* d = findDrug(r.key);
        ASSERT_NE(d, nullptr) << r.key;
        EXPECT_EQ(d->name, r.name);
        EXPECT_EQ(d->group, r.group);
        EXPECT_EQ(d->route, r.route);
        EXPECT_EQ(d->dose, r.dose);
        EXPECT_EQ(d->needsLine, r.line);
    }
    // Exactly four drugs need no line.
    std::set<std::string_view> withoutLine;
    for (const DrugDef& d : drugs())
        if (!d.needsLine) withoutLine.insert(d.key);
    EXPECT_EQ(withoutLine,
              (std::set<std::string_view>{"aspirin", "aminophylline", "carboprost", "salbutamol"}));

    const DrugDef* epi = findDrug("epi");
    // The arrest dose is what a pulse forbids, not adrenaline as such (an infusion treats bradycardia).
    EXPECT_EQ(epi->caution, "有脉患者禁用骤停剂量（1 mg 静推），可诱发室颤；重度酸中毒时效果减弱");
    EXPECT_EQ(findDrug("furosemide")->caution, "正常血钾使用会诱发低钾室颤");
}

TEST(DrugRules, DoseRulesAreConsistentAndReferToDrugsWithKinetics) {
    // Adenosine has a rule now: a child's second dose differs from the first.
    ASSERT_EQ(doseRules().size(), 13u);
    std::set<std::string_view> seen;
    for (const DoseRule& r : doseRules()) {
        // Each rule appears once, names a catalogued drug, and has a cap only together with a cap
        // message.
        EXPECT_TRUE(seen.insert(r.drug).second) << r.drug;
        EXPECT_NE(findDrug(r.drug), nullptr) << r.drug;
        // The gate records its totals through the kinetics.
        EXPECT_NE(findKinetics(r.drug), nullptr) << r.drug;
        EXPECT_GE(r.intervalSec, 0);
        EXPECT_GT(r.first, 0);
        EXPECT_GT(r.next, 0);
        EXPECT_FALSE(r.unit.empty());
        EXPECT_FALSE(r.label.empty());
        EXPECT_EQ(r.cap.has_value(), !r.capMessage.empty()) << r.drug;
        if (r.cap) {
            EXPECT_GE(*r.cap, r.first) << r.drug;
        }
        // Only lidocaine is dosed per kilogram, so its cap of 3 is per kilogram too.
        EXPECT_EQ(r.perKg, r.drug == "lidocaine") << r.drug;
    }
    // Amiodarone's cap of 450 is its first dose plus one repeat, 300 + 150. Adenosine has interval
    // 0 but a larger second dose, and magnesium and bicarbonate share the generic label.
    const struct {
        std::string_view drug;
        double interval, first, next;
        std::optional<double> cap;
        std::string_view label;
    } expected[] = {
        {"epi", 18, 1, 1, std::nullopt, "肾上腺素"},
        {"atropine", 18, 1, 1, 3, "阿托品"},
        {"amiodarone", 18, 300, 150, 450, "胺碘酮"},
        {"magnesium", 12, 2, 2, std::nullopt, "该药"},
        {"bicarb", 12, 125, 125, std::nullopt, "该药"},
        // Lidocaine per kilogram every 5 minutes up to 3 mg/kg (was 100 mg with no interval or cap).
        {"lidocaine", 30, 1.5, 0.75, 3, "利多卡因"},
        {"adenosine", 0, 6, 12, std::nullopt, "腺苷"},
    };
    for (const auto& e : expected) {
        const DoseRule* r = findDoseRule(e.drug);
        ASSERT_NE(r, nullptr) << e.drug;
        EXPECT_EQ(r->intervalSec, e.interval) << e.drug;
        EXPECT_EQ(r->first, e.first) << e.drug;
        EXPECT_EQ(r->next, e.next) << e.drug;
        EXPECT_EQ(r->cap, e.cap) << e.drug;
        EXPECT_EQ(r->label, e.label) << e.drug;
    }
    EXPECT_EQ(findDoseRule("aspirin"), nullptr);
}

TEST(DrugRules, KineticsAndPumpRowsArePlausible) {
    // Adenosine has kinetics so that its doses are recorded.
    ASSERT_EQ(drugKinetics().size(), 16u);
    std::set<std::string_view> seen;
    // Each kinetics row is unique and catalogued, with positive timings and a peak after onset.
    for (const DrugKinetics& k : drugKinetics()) {
        EXPECT_TRUE(seen.insert(k.drug).second) << k.drug;
        EXPECT_NE(findDrug(k.drug), nullptr) << k.drug;
        EXPECT_GT(k.onsetSec, 0) << k.drug;
        EXPECT_GT(k.peakSec, k.onsetSec) << k.drug;
        EXPECT_GT(k.halfLifeSec, 0) << k.drug;
        EXPECT_GT(k.ref, 0) << k.drug;
    }
    const DrugKinetics* epi = findKinetics("epi");
    ASSERT_NE(epi, nullptr);
    EXPECT_EQ(epi->onsetSec, 8);
    EXPECT_EQ(epi->peakSec, 14);
    EXPECT_EQ(epi->halfLifeSec, 54);
    EXPECT_EQ(findKinetics("naloxone")->ref, 0.4);
    EXPECT_EQ(findKinetics("aspirin"), nullptr);

    // Only two drugs run on the pump; adrenaline is not one of them despite having kinetics.
    ASSERT_EQ(pumpDrugs().size(), 2u);
    for (const PumpDrug& p : pumpDrugs())
        EXPECT_NE(findDrug(p.drug), nullptr) << p.drug;
    EXPECT_EQ(findPumpDrug("dopamine")->ugPerMl, 1600);
    EXPECT_EQ(findPumpDrug("norepi")->ugPerMl, 16);
    EXPECT_EQ(findPumpDrug("norepi")->label, "去甲肾上腺素");
    EXPECT_EQ(findPumpDrug("epi"), nullptr);
}

// Each row gives the dose and half-life multipliers expected for one age and weight.
TEST(DrugRules, DoseAndHalfLifeMultipliersFollowAgeWeightAndTemperature) {
    const struct {
        double age, weight, dose, halfLife;
    } rows[] = {
        {8, 20, 20.0 / 70, 0.8},
        {12, 90, 1, 0.8},
        {1, 3, 0.15, 0.8},
        {12.5, 20, 1, 1},
        {59.9, 71, 1, 1},
        {60, 71, 1, 1.15},
        // No dose reduction for age (was 0.9 from 60 and 0.8 from 70 years); half-lives still stretch.
        {69, 71, 1, 1.15},
        {70, 71, 1, 1.35},
        {90, 40, 1, 1.35},
    };
    // Dose: a child up to 12 years scales by weight over 70, so 8 y at 20 kg gives 20/70 and 12 y
    // at 90 kg is held at 1. A 3 kg infant gets 0.15 rather than 3/70. Half-life: 0.8 for a child,
    // 1 up to 59.9 years, 1.15 from 60 and 1.35 from 70.
    for (const auto& r : rows) {
        EXPECT_DOUBLE_EQ(doseMultiplier(r.age, r.weight), r.dose) << r.age << " years " << r.weight << " kg";
        EXPECT_DOUBLE_EQ(halfLifeAgeMultiplier(r.age), r.halfLife) << r.age << " years";
    }
    // Temperature only stretches half-lives below 35 °C. The two multipliers combine by product:
    // 75 years at 30 °C gives 1.35 × 1.4 = 1.89.
    EXPECT_EQ(halfLifeTempMultiplier(36.8), 1);
    EXPECT_EQ(halfLifeTempMultiplier(35), 1);
    EXPECT_DOUBLE_EQ(halfLifeTempMultiplier(30), 1.4);
    EXPECT_NEAR(halfLifeAgeMultiplier(75) * halfLifeTempMultiplier(30), 1.89, 1e-12);
}

}  // namespace
}  // namespace orv::content
