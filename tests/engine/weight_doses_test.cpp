/*
 * Checks the dose the engine picks for each drug across seven sample patients. Each check gives
 * the drug in a fresh run and reads back the amount added, the logged dose, the notes and the
 * refusal text. Each run is built by runFor, which marks anyone aged 12 or under as a child and
 * sets whether an IV line is open. Courses are given by giveUntilRefused, which waits a fixed
 * interval between orders so that only the dose limits, not the repeat timer, end a course.
 * expectCourse then compares every accepted amount, the refusal message and the first dose's note.
 */
#include "drug_fixture.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// The doses a learner reads and gives, per drug family, for an infant, a
// toddler, a school child, a small adult, an adult and an old adult.

namespace orv {
namespace {

using test::hasNote;
using test::totalGiven;
using test::wait;

// One sample patient: a label used in failure traces, an age in years that decides child or adult
// in runFor, and a weight in kilograms that scales the child doses.
struct Patient {
    const char* name;
    double age;
    double weightKg;
};

const Patient kInfant{"3 kg infant", 0, 3};
const Patient kToddler{"10 kg toddler", 1, 10};
const Patient kChild{"20 kg child", 6, 20};
// Twelve years old, so runFor treats this patient as a child despite an adult weight; the cases
// below use it to show each child dose reaching its adult-sized cap.
const Patient kBigChild{"70 kg twelve-year-old", 12, 70};
const Patient kSmallAdult{"45 kg adult", 30, 45};
const Patient kAdult{"70 kg adult", 50, 70};
// Same weight as kAdult and only older, so any difference from kAdult's doses could come from age
// alone.
const Patient kOld{"75-year-old", 75, 70};

// Builds a run for the patient in the named rhythm; the last flag to plainRun is true for ages 12
// and under, and line then sets run.iv, defaulting to an open line.
CaseRun runFor(const Patient& p, const std::string& rhythm, bool line = true) {
    RunOptions options;
    options.age = p.age;
    CaseRun run = test::plainRun(rhythm, "demo", options, p.weightKg, p.age <= 12);
    run.iv = line;
    return run;
}

// Gives the drug until it is refused (at most `limit` orders, each after the
// interval) and returns the amounts accepted; `refusal` gets the reason.
std::vector<double> giveUntilRefused(CaseRun& run, const std::string& key, double interval, int limit,
                                     std::string* refusal) {
    // Each entry is the rise in totalGiven across one accepted order, so it records what the
    // engine actually added rather than what was ordered.
    std::vector<double> given;
    for (int i = 0; i < limit; ++i) {
        const double before = totalGiven(run, key);
        const DoseEcho echo = run.giveDrug(key);
        // The first refusal ends the course and its message goes to refusal; if all limit orders
        // are accepted, refusal is left untouched.
        if (!echo.ok) {
            *refusal = echo.msg;
            break;
        }
        given.push_back(totalGiven(run, key) - before);
        // Waiting the drug's interval after every accepted dose keeps the repeat timer from
        // causing a refusal, so only a dose cap can stop the loop early.
        wait(run, interval);
    }
    return given;
}

void expectAmounts(const std::vector<double>& got, const std::vector<double>& want) {
    // A size mismatch stops here, before the loop indexes got, and reports how many doses were
    // accepted against how many were expected.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << "dose " << i + 1;
}

// Gives a course of the drug until it is refused, and checks every dose, the
// refusal and the note on the first dose.
void expectCourse(CaseRun& run, const std::string& key, double interval, const std::vector<double>& doses,
                  const std::string& refusal, const std::string& firstNote) {
    std::string reason;
    // Six orders is more than any course below expects, so every course is expected to end in a
    // refusal; reason stays empty if none comes, which then fails the comparison with refusal.
    expectAmounts(giveUntilRefused(run, key, interval, 6, &reason), doses);
    EXPECT_EQ(reason, refusal);
    EXPECT_TRUE(hasNote(run, firstNote, "info"));
}

// The arrest dose is 0.01 mg per kg for a child and 1 mg for an adult: 3 kg gives 0.03 mg, and the
// 70 kg twelve-year-old gets 0.7 mg because the child formula applies by age. Adults get no weight
// note, only the effect note.
TEST(WeightDoses, AdrenalineInArrestIsOneHundredthOfAMilligramPerKiloUpToOneMilligram) {
    const struct {
        Patient who;
        double dose;
        const char* note;  // the child's weight note, none for an adult
        const char* effect;
    } cases[] = {
        {kInfant, 0.03, "肾上腺素 0.03 mg（3 kg 按体重折算）", "肾上腺素 0.03 mg：外周阻力上升"},
        {kToddler, 0.1, "肾上腺素 0.10 mg（10 kg 按体重折算）", "肾上腺素 0.1 mg：外周阻力上升"},
        {kChild, 0.2, "肾上腺素 0.20 mg（20 kg 按体重折算）", "肾上腺素 0.2 mg：外周阻力上升"},
        {kBigChild, 0.7, "肾上腺素 0.70 mg（70 kg 按体重折算）", "肾上腺素 0.7 mg：外周阻力上升"},
        {kSmallAdult, 1, nullptr, "肾上腺素 1 mg：外周阻力上升"},
        {kAdult, 1, nullptr, "肾上腺素 1 mg：外周阻力上升"},
        // No reduction for age: the guidelines give the elderly the full arrest dose.
        {kOld, 1, nullptr, "肾上腺素 1 mg：外周阻力上升"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who.name);
        CaseRun run = runFor(c.who, "VF");
        // adminStatus reports the dose the next order would give, before anything has been given.
        EXPECT_DOUBLE_EQ(run.adminStatus("epi").dose, c.dose);
        ASSERT_TRUE(run.giveDrug("epi").ok);
        EXPECT_NEAR(totalGiven(run, "epi"), c.dose, 1e-12);
        // Exact equality: the logged dose must be the very same number as the expected dose, with
        // no rounding drift.
        EXPECT_EQ(run.drugLog.back().dose, c.dose) << "logged to two decimals";
        if (c.note) {
            EXPECT_TRUE(hasNote(run, c.note, "info"));
        }
        EXPECT_TRUE(hasNote(run, c.effect, "ok"));
        // Every 3–5 minutes: 18 run seconds.
        wait(run, 17);
        // The repeat interval is 18 run seconds; after 17 of them the refusal states the 1 second
        // still to wait, and one more second lets the second dose through.
        EXPECT_EQ(run.giveDrug("epi").msg, "肾上腺素需间隔 18 秒，还需等待 1 秒");
        wait(run, 1);
        ASSERT_TRUE(run.giveDrug("epi").ok);
        // The second dose equals the first, so the total is exactly twice the single dose.
        EXPECT_NEAR(totalGiven(run, "epi"), 2 * c.dose, 1e-12);
    }
}

// Anaphylaxis without an IV line gives 0.01 mg per kg into the muscle, capped at 0.5 mg: 3 kg
// gives 0.03 mg, while 70 kg would be 0.7 mg and is held at 0.5 mg, for the twelve-year-old as
// well as the adults.
TEST(WeightDoses, AdrenalineForAnaphylaxisIsHalfAMilligramIntoTheMuscleAgainAfterFiveMinutes) {
    const std::string adultNote =
        "肾上腺素 0.50 mg 肌注（过敏反应：0.01 mg/kg，最多 0.5 mg；5 分钟后可重复）";
    const struct {
        Patient who;
        double dose;
        std::string note;
    } cases[] = {
        {kInfant, 0.03, "肾上腺素 0.03 mg 肌注（过敏反应：0.01 mg/kg，最多 0.5 mg；5 分钟后可重复）"},
        {kChild, 0.2, "肾上腺素 0.20 mg 肌注（过敏反应：0.01 mg/kg，最多 0.5 mg；5 分钟后可重复）"},
        {kBigChild, 0.5, adultNote},
        {kSmallAdult, 0.5, adultNote},
        {kAdult, 0.5, adultNote},
        {kOld, 0.5, adultNote},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who.name);
        // With the line closed, the test expects the intramuscular note checked below.
        CaseRun run = runFor(c.who, "Anaphylaxis", false);
        ASSERT_TRUE(run.giveDrug("epi").ok);
        EXPECT_NEAR(totalGiven(run, "epi"), c.dose, 1e-12);
        EXPECT_TRUE(hasNote(run, "肌肉注射肾上腺素（IM）", "info"));
        EXPECT_TRUE(hasNote(run, c.note, "info"));
        wait(run, 18);
        const DoseEcho early = run.giveDrug("epi");
        EXPECT_FALSE(early.ok);
        // The intramuscular repeat interval is 30 run seconds, longer than the 18 used in arrest:
        // 18 seconds in, 12 remain.
        EXPECT_EQ(early.msg, "肾上腺素需间隔 30 秒，还需等待 12 秒");
        wait(run, 12);
        ASSERT_TRUE(run.giveDrug("epi").ok);
        EXPECT_NEAR(totalGiven(run, "epi"), 2 * c.dose, 1e-12);
    }
    // A patient in anaphylaxis who loses the pulse gets the arrest dose.
    CaseRun arrest = runFor(kAdult, "Anaphylaxis");
    // A pulseless rhythm with the line open turns the same order into the 1 mg arrest dose instead
    // of the 0.5 mg intramuscular dose.
    arrest.setRhythm("PEA");
    ASSERT_TRUE(arrest.giveDrug("epi").ok);
    EXPECT_EQ(totalGiven(arrest, "epi"), 1);
}

// A child gets 0.02 mg per kg, at least 0.1 mg and at most 0.5 mg per dose, with one repeat;
// adults get 1 mg doses up to 3 mg in total, so the fourth adult order is refused.
TEST(WeightDoses, AtropineForAChildIsWeightBasedWithinItsLimitsAndRepeatedOnce) {
    const struct {
        Patient who;
        std::vector<double> doses;
        std::string firstNote;
        std::string capMessage;
    } cases[] = {
        // 0.02 mg/kg would be 0.06 mg: the smallest dose is 0.1 mg.
        {kInfant,
         {0.1, 0.1},
         "阿托品累计 0.10 mg / 0.20 mg（0.02 mg/kg）",
         "阿托品已达儿童上限（0.02 mg/kg，可重复 1 次，共 0.2 mg），继续给药无额外获益"},
        {kToddler,
         {0.2, 0.2},
         "阿托品累计 0.20 mg / 0.40 mg（0.02 mg/kg）",
         "阿托品已达儿童上限（0.02 mg/kg，可重复 1 次，共 0.4 mg），继续给药无额外获益"},
        {kChild,
         {0.4, 0.4},
         "阿托品累计 0.40 mg / 0.80 mg（0.02 mg/kg）",
         "阿托品已达儿童上限（0.02 mg/kg，可重复 1 次，共 0.8 mg），继续给药无额外获益"},
        // 1.4 mg by weight: a single dose stops at 0.5 mg.
        {kBigChild,
         {0.5, 0.5},
         "阿托品累计 0.50 mg / 1.00 mg（0.02 mg/kg）",
         "阿托品已达儿童上限（0.02 mg/kg，可重复 1 次，共 1 mg），继续给药无额外获益"},
        {kSmallAdult,
         {1, 1, 1},
         "阿托品累计 1.0 mg / 3 mg",
         "阿托品总量已达 3 mg 上限（ACLS 规定），继续给药无额外获益"},
        {kOld,
         {1, 1, 1},
         "阿托品累计 1.0 mg / 3 mg",
         "阿托品总量已达 3 mg 上限（ACLS 规定），继续给药无额外获益"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who.name);
        CaseRun run = runFor(c.who, "SBrady");
        expectCourse(run, "atropine", 18, c.doses, c.capMessage, c.firstNote);
    }
    CaseRun child = runFor(kChild, "SBrady");
    child.giveDrug("atropine");
    // The first child dose's effect note carries the running total against the two-dose limit:
    // 0.40 of 0.80 mg for 20 kg.
    EXPECT_TRUE(hasNote(child, "阿托品第 1 剂：心率上升（累计 0.40 / 0.80 mg）", "ok"));
    // Organophosphate poisoning still titrates past the child's limit.
    RunOptions poisoned;
    poisoned.age = 6;
    poisoned.toxin = "organophosphate";
    // A 20 kg six-year-old with an open line, flagged as a child.
    CaseRun toxic = test::lineRun("NSR", poisoned, 20, true);
    for (int i = 0; i < 4; ++i) {
        toxic.hr = 40;
        ASSERT_TRUE(toxic.giveDrug("atropine").ok) << i;
        wait(toxic, 18);
    }
    // Four 0.4 mg doses total 1.6 mg, twice the 0.8 mg limit that applies to a 20 kg child without
    // the toxin.
    EXPECT_NEAR(toxic.atropineTotal(), 1.6, 1e-12);
}

// Pulseless rhythms give a child 5 mg per kg for up to three doses and an adult 300 mg then 150
// mg; a tachycardia with a pulse gives an adult 150 mg doses up to 450 mg. Infant: 5 × 3 = 15 mg
// each; 20 kg child: 100 mg each, in VF or VT alike.
TEST(WeightDoses, AmiodaronePicksItsDoseByPulseAndWeight) {
    const std::string adultCap = "胺碘酮已达上限（首剂 300 mg + 追加 150 mg = 450 mg），继续给药无额外获益";
    const std::string childCap =
        "胺碘酮已达儿童上限（5 mg/kg，最多 3 剂，总量不超过成人的 450 mg），继续给药无额外获益";
    const std::string pulseCap =
        std::string("胺碘酮已达上限（有脉每次 150 mg、10 分钟以上推注，共 450 mg），") +
        "继续推注无额外获益，需要时改为维持泵入";
    const struct {
        Patient who;
        std::string rhythm;
        std::vector<double> doses;
        std::string firstNote;
        std::string capMessage;
    } cases[] = {
        {kInfant, "VF", {15, 15, 15}, "胺碘酮第 1 剂：15 mg（5 mg/kg，最多 3 剂）", childCap},
        {kChild, "VF", {100, 100, 100}, "胺碘酮第 1 剂：100 mg（5 mg/kg，最多 3 剂）", childCap},
        {kChild, "VT", {100, 100, 100}, "胺碘酮第 1 剂：100 mg（5 mg/kg，最多 3 剂）", childCap},
        // 350 mg by weight: a dose stops at 300 mg, the total at an adult's 450 mg.
        {kBigChild, "VF", {300, 150}, "胺碘酮第 1 剂：300 mg（5 mg/kg，最多 3 剂）", childCap},
        {kSmallAdult, "VF", {300, 150}, "胺碘酮第 1 剂：300 mg（最多 300 + 150 mg）", adultCap},
        {kAdult, "pVT", {300, 150}, "胺碘酮第 1 剂：300 mg（最多 300 + 150 mg）", adultCap},
        // Was 240, 120 and a third 120 mg: the guidelines reduce no arrest dose for age.
        {kOld, "VF", {300, 150}, "胺碘酮第 1 剂：300 mg（最多 300 + 150 mg）", adultCap},
        {kAdult,
         "VT",
         {150, 150, 150},
         "胺碘酮第 1 剂：150 mg，10 分钟以上缓慢静推（有脉心动过速）",
         pulseCap},
        {kAdult,
         "AFib",
         {150, 150, 150},
         "胺碘酮第 1 剂：150 mg，10 分钟以上缓慢静推（有脉心动过速）",
         pulseCap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who.name) + " in " + c.rhythm);
        CaseRun run = runFor(c.who, c.rhythm);
        // The 18 second wait between orders keeps the repeat interval out of the way, so each
        // course ends at its cap message.
        expectCourse(run, "amiodarone", 18, c.doses, c.capMessage, c.firstNote);
    }
    CaseRun pulse = runFor(kAdult, "VT");
    pulse.giveDrug("amiodarone");
    wait(pulse, 18);
    pulse.giveDrug("amiodarone");
    // The note for the second pulse dose carries the dose's number within the course.
    EXPECT_TRUE(hasNote(pulse, "胺碘酮第 2 剂：150 mg，10 分钟以上缓慢静推（有脉心动过速）", "info"));
    EXPECT_TRUE(
        hasNote(pulse, "胺碘酮 150 mg 缓慢静推（10 分钟以上）：有脉室速药物复律，无效时同步电复律", "ok"));
    CaseRun child = runFor(kChild, "VF");
    child.giveDrug("amiodarone");
    // The child's effect note names both the rule and the dose given: 5 × 20 kg = 100 mg.
    EXPECT_TRUE(hasNote(child, "胺碘酮提高除颤成功率（5 mg/kg，本剂 100 mg）", "ok"));
}

TEST(WeightDoses, LidocaineIsDosedPerKiloEveryFiveMinutesUpToThreeMilligramsPerKilo) {
    const std::string cap =
        "利多卡因已达上限（首剂 1–1.5 mg/kg + 追加 0.75 mg/kg，总量 3 mg/kg），继续给药无额外获益";
    const struct {
        Patient who;
        std::string rhythm;
        std::vector<double> doses;
        std::string firstNote;
    } cases[] = {
        {kInfant, "VF", {3, 2.25, 2.25, 1.5}, "利多卡因 3 mg（1 mg/kg，总量 ≤3 mg/kg）"},
        {kToddler, "VF", {10, 7.5, 7.5, 5}, "利多卡因 10 mg（1 mg/kg，总量 ≤3 mg/kg）"},
        {kChild, "VF", {20, 15, 15, 10}, "利多卡因 20 mg（1 mg/kg，总量 ≤3 mg/kg）"},
        {kSmallAdult, "VF", {67.5, 33.75, 33.75}, "利多卡因 67.5 mg（1.5 mg/kg，总量 ≤3 mg/kg）"},
        {kAdult, "VF", {105, 52.5, 52.5}, "利多卡因 105 mg（1.5 mg/kg，总量 ≤3 mg/kg）"},
        {kOld, "VF", {105, 52.5, 52.5}, "利多卡因 105 mg（1.5 mg/kg，总量 ≤3 mg/kg）"},
        // With a pulse the first dose is 1 mg/kg; the last is cut to what 3 mg/kg leaves.
        {kAdult, "VT", {70, 52.5, 52.5, 35}, "利多卡因 70 mg（1 mg/kg，总量 ≤3 mg/kg）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who.name) + " in " + c.rhythm);
        CaseRun run = runFor(c.who, c.rhythm);
        expectCourse(run, "lidocaine", 30, c.doses, cap, c.firstNote);
        // However each course is split, it ends at three times the weight in milligrams.
        EXPECT_NEAR(totalGiven(run, "lidocaine"), 3 * c.who.weightKg, 1e-9);
    }
    CaseRun run = runFor(kAdult, "VT");
    ASSERT_TRUE(run.giveDrug("lidocaine").ok);
    wait(run, 10);
    // Lidocaine's interval is 30 run seconds; 10 seconds after the first dose, 20 remain.
    EXPECT_EQ(run.giveDrug("lidocaine").msg, "利多卡因需间隔 30 秒，还需等待 20 秒");
    wait(run, 20);
    std::string refusal;
    giveUntilRefused(run, "lidocaine", 30, 6, &refusal);
    // The fourth dose of the 70 kg VT course is 35 mg, which the note states as 0.5 mg per kg: 210
    // − 70 − 52.5 − 52.5 = 35.
    EXPECT_TRUE(hasNote(run, "利多卡因 35 mg（0.5 mg/kg，总量 ≤3 mg/kg）", "info"));
}

// The first dose is 0.1 mg per kg capped at 6 mg, and the second is double the first: 3 kg gives
// 0.3 then 0.6 mg; 70 kg at twelve would give 7 mg and is capped at 6, then 12.
TEST(WeightDoses, AdenosineDoublesFromATenthOfAMilligramPerKiloForAChild) {
    const struct {
        Patient who;
        double first, second;
        const char* firstNote;
    } cases[] = {
        {kInfant, 0.3, 0.6, "腺苷 0.3 mg 快速静推，随即盐水冲管"},
        {kToddler, 1, 2, "腺苷 1 mg 快速静推，随即盐水冲管"},
        {kChild, 2, 4, "腺苷 2 mg 快速静推，随即盐水冲管"},
        {kBigChild, 6, 12, "腺苷 6 mg 快速静推，随即盐水冲管"},
        {kSmallAdult, 6, 12, "腺苷 6 mg 快速静推，随即盐水冲管"},
        {kOld, 6, 12, "腺苷 6 mg 快速静推，随即盐水冲管"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who.name);
        CaseRun run = runFor(c.who, "SVT");
        ASSERT_TRUE(run.giveDrug("adenosine").ok);
        EXPECT_TRUE(hasNote(run, c.firstNote, "info"));
        // After one dose, adminStatus already reports the doubled next dose.
        EXPECT_DOUBLE_EQ(run.adminStatus("adenosine").dose, c.second);
        ASSERT_TRUE(run.giveDrug("adenosine").ok) << "no interval of its own";
        EXPECT_NEAR(totalGiven(run, "adenosine"), c.first + c.second, 1e-12);
        // Exactly two log entries, the first holding the first dose exactly.
        ASSERT_EQ(run.drugLog.size(), 2u);
        EXPECT_EQ(run.drugLog[0].key, "adenosine");
        EXPECT_EQ(run.drugLog[0].dose, c.first);
    }
}

// A child's dose is the adult dose times weight over 70, with that factor never below 0.15; every
// adult, of any weight or age, gets the full 2 of magnesium and 1 of naloxone. 20 kg: 2 × 20/70 ≈
// 0.571 and 20/70 ≈ 0.286.
TEST(WeightDoses, OtherDrugsScaleAChildsDoseByWeightAndGiveEveryAdultTheFullDose) {
    const struct {
        Patient who;
        double magnesium, naloxone;
    } cases[] = {
        {kInfant, 0.3, 0.15},  // weight ÷ 70 is held at 0.15
        {kChild, 2 * 20.0 / 70, 20.0 / 70},
        {kSmallAdult, 2, 1},
        // Was 1.6 g and 0.8: no dose is reduced for age any more.
        {kOld, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who.name);
        CaseRun run = runFor(c.who, "NSR");
        ASSERT_TRUE(run.giveDrug("magnesium").ok);
        ASSERT_TRUE(run.giveDrug("naloxone").ok);
        EXPECT_NEAR(totalGiven(run, "magnesium"), c.magnesium, 1e-12);
        EXPECT_NEAR(totalGiven(run, "naloxone"), c.naloxone, 1e-12);
    }
}

// Gives each of the 16 drugs in each of 24 runs (two extreme weights, four ages, three rhythms) to
// check that no weight drives a dose to zero, below zero or to a non-finite value.
TEST(WeightDoses, EveryRecordedDoseIsPositiveAndFiniteAtTheExtremesOfWeight) {
    const char* keys[] = {"epi",      "atropine", "amiodarone",  "lidocaine",  "adenosine",  "magnesium",
                          "bicarb",   "morphine", "esmolol",     "rocuronium", "furosemide", "calcium",
                          "naloxone", "norepi",   "nicardipine", "dopamine"};
    std::set<std::string> accepted;
    for (double weight : {0.5, 250.0}) {
        for (double age : {0.0, 8.0, 50.0, 80.0}) {
            for (const char* rhythm : {"VF", "SVT", "Anaphylaxis"}) {
                for (const char* key : keys) {
                    SCOPED_TRACE(std::string(key) + " " + rhythm + " at " + std::to_string(weight) + " kg, " +
                                 std::to_string(age) + " years");
                    RunOptions options;
                    options.age = age;
                    // lineRun opens an IV line; the child flag follows the same 12-year rule as
                    // runFor.
                    CaseRun run = test::lineRun(rhythm, options, weight, age <= 12);
                    if (!run.giveDrug(key).ok) continue;  // a contraindication, not a dose
                    // Each run is fresh, so the total is this one order's amount.
                    const double amount = totalGiven(run, key);
                    EXPECT_TRUE(std::isfinite(amount));
                    EXPECT_GT(amount, 0);
                    EXPECT_GT(run.drugLog.back().dose, 0);
                    accepted.insert(key);
                }
            }
        }
    }
    // The set holds drugs accepted at least once, so a drug refused in all 24 runs fails here.
    EXPECT_EQ(accepted.size(), std::size(keys)) << "every drug was given somewhere";
}

}  // namespace
}  // namespace orv
