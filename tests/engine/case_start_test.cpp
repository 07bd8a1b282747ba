// How a case becomes a run: the patient, the options, the default branch,
// the adaptive factor and the started run at t 0.
#include "engine/case_start.h"

#include "content/case_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace orv {
namespace {

// Expects a 1-based case number within the catalogue's size and returns that entry from the
// builtinCases vector.
const content::CaseDef& builtin(int no) {
    return content::builtinCases()[static_cast<size_t>(no - 1)];
}

// Sets only age and weight, the two patient fields these buildRunOptions calls are given.
content::PatientInfo patientOf(int age, int weight) {
    content::PatientInfo p;
    p.age = age;
    p.weight = weight;
    return p;
}

// The first draw k sets both age and weight, so the two move together. Case 1 runs from 45 years
// and 60 kg upward over a width of 25, and k 0 gives exactly the lower bounds 45 and 60. The
// fourth draw picks the sex: 0.7 gives 女 and 0.2 gives 男.
TEST(DrawPatient, OneDrawServesAgeAndWeightThenNameAndSex) {
    // k, surname, given name, sex.
    SequenceRandomSource random({0.5, 0.0, 0.95, 0.7});
    const content::PatientInfo p = drawPatient(builtin(1), random);
    EXPECT_EQ(p.age, 58);     // 45 + 0.5 × 25 = 57.5, halves up
    EXPECT_EQ(p.weight, 73);  // 60 + 0.5 × 25 = 72.5
    EXPECT_EQ(p.name, "张明");
    EXPECT_EQ(p.sex, "女");

    SequenceRandomSource other({0.0, 0.99, 0.0, 0.2});
    const content::PatientInfo q = drawPatient(builtin(1), other);
    EXPECT_EQ(q.age, 45);
    EXPECT_EQ(q.weight, 60);
    EXPECT_EQ(q.name, "孙建国");
    EXPECT_EQ(q.sex, "男");
}

// Case 38's age stays 0 and its weight is 3 or 4 for every k tried, including both ends 0 and 1.
// The seeded StdRandomSource loop then checks that both weights actually occur over 500 draws, so
// the range does not collapse to one value.
TEST(DrawPatient, TheNewbornIsAlwaysDayZeroAndThreeOrFourKilograms) {
    for (double k : {0.0, 0.2, 0.2941, 0.2942, 0.5, 0.88, 0.999999, 1.0}) {
        SequenceRandomSource random({k, 0.3, 0.3, 0.3});
        const content::PatientInfo p = drawPatient(builtin(38), random);
        EXPECT_EQ(p.age, 0) << k;
        EXPECT_TRUE(p.weight == 3 || p.weight == 4) << k << " → " << p.weight;
    }
    StdRandomSource random(7);
    std::set<int> weights;
    for (int i = 0; i < 500; ++i)
        weights.insert(drawPatient(builtin(38), random).weight);
    EXPECT_EQ(weights, (std::set<int>{3, 4}));
}

// buildRunOptions adds a nurse note at 15 (info) and a senior-doctor note at 50 (ok). Case 8,
// which has a cause, gets a third warn note at 20 naming that cause, and its scene, tags and cause
// are copied through. Case 35 carries a toxin and case 38 its own vitals. autoMul is 1 because the
// recent totals are empty, and jitter is on.
TEST(BuildRunOptions, AddsTheNurseTheSeniorDoctorAndTheCauseClue) {
    const RunOptions plain = buildRunOptions(builtin(1), patientOf(58, 73), {});
    ASSERT_EQ(plain.events.size(), 2u);
    EXPECT_EQ(plain.events[0].at, 15);
    EXPECT_EQ(plain.events[0].msg, "护士报告：首次生命体征已记录，静脉通路准备中");
    EXPECT_EQ(plain.events[0].kind, "info");
    EXPECT_EQ(plain.events[1].at, 50);
    EXPECT_EQ(plain.events[1].msg, "上级医师到场，接手指挥");
    EXPECT_EQ(plain.events[1].kind, "ok");
    EXPECT_FALSE(plain.branch || plain.scene || plain.cause || plain.toxin);
    EXPECT_EQ(plain.age, 58);
    EXPECT_EQ(plain.autoMul, 1);
    EXPECT_TRUE(plain.jitter);

    const RunOptions pneumo = buildRunOptions(builtin(8), patientOf(40, 70), {});
    ASSERT_EQ(pneumo.events.size(), 3u);
    EXPECT_EQ(pneumo.events[2].at, 20);
    EXPECT_EQ(pneumo.events[2].msg, "查体线索：考虑 张力性气胸（Tension pneumothorax），请对照 5H5T");
    EXPECT_EQ(pneumo.events[2].kind, "warn");
    EXPECT_EQ(pneumo.scene, "er");
    EXPECT_EQ(pneumo.tags, std::vector<std::string>{"trauma"});
    EXPECT_EQ(pneumo.cause, "tensionPneumo");

    const RunOptions co = buildRunOptions(builtin(35), patientOf(40, 70), {});
    EXPECT_EQ(co.toxin, "carbonMonoxide");
    const RunOptions newborn = buildRunOptions(builtin(38), patientOf(0, 3), {});
    EXPECT_EQ(newborn.vitals.hr, 50);
    EXPECT_EQ(newborn.vitals.temp, 36.2);
    EXPECT_EQ(newborn.age, 0);
}

// The case's own note at 15 takes the place of the nurse note. The doctor note at 50 and the cause
// clue at 20 are still appended after the case's notes, even though the case already has a note at
// 20. A branch defined on the case is passed through with its own prompt.
TEST(BuildRunOptions, ACaseOwnNotesDecideWhichStandardNotesAreAdded) {
    content::CaseDef c = builtin(8);
    c.events = {{15, "自带 15 秒", "info"}, {20, "自带 20 秒", "ok"}};
    const RunOptions options = buildRunOptions(c, patientOf(40, 70), {});
    std::vector<std::string> texts;
    for (const TimedNote& n : options.events)
        texts.push_back(std::to_string(static_cast<int>(n.at)) + " " + n.msg);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "15 自带 15 秒", "20 自带 20 秒", "50 上级医师到场，接手指挥",
                         "20 查体线索：考虑 张力性气胸（Tension pneumothorax），请对照 5H5T"}));

    c.cause = "bad-luck";  // a cause outside the table gives no clue
    EXPECT_EQ(buildRunOptions(c, patientOf(40, 70), {}).events.size(), 3u);

    c.branch = BranchDef{12, "自带分支", {}};
    EXPECT_EQ(buildRunOptions(c, patientOf(40, 70), {}).branch->prompt, "自带分支");
}

// The prompt and its two options as one line each, for comparing whole branches.
std::vector<std::string> lines(const std::optional<BranchDef>& b) {
    // An absent branch gives an empty vector. The time is truncated to int for the text line.
    if (!b) return {};
    std::vector<std::string> out{std::to_string(static_cast<int>(b->at)) + " " + b->prompt};
    for (const BranchOption& o : b->options)
        out.push_back(o.label + " | " + o.effect + " | " + o.note);
    return out;
}

// Case 22 gets the reperfusion choice at 30, case 10 the thrombolysis choice at 26, and cases 46,
// 51 and 66 the surgery choice at 24. The scan over all built-in cases then shows that exactly
// these five get a default branch.
TEST(DefaultBranch, ReperfusionEmbolismAndHaemorrhageInThatOrder) {
    EXPECT_EQ(lines(defaultBranch(builtin(22))),
              (std::vector<std::string>{
                  "30 再灌注策略选择：立即溶栓还是转运到导管室？",
                  "就地溶栓（尿激酶） | thrombolysis | 快，但出血风险高；适合无法 120 分钟内转运",
                  "转运至导管室介入 | transfer | 首选，但途中监护可能中断"}));
    EXPECT_EQ(lines(defaultBranch(builtin(10))),
              (std::vector<std::string>{"26 肺栓塞：立即溶栓还是先稳定循环？",
                                        "立即溶栓 | thrombolysis | 血流动力学不稳时首选",
                                        "继续支持，暂不溶栓 | conservative | 有活动性出血时考虑"}));
    for (int no : {46, 51, 66}) {
        EXPECT_EQ(lines(defaultBranch(builtin(no))),
                  (std::vector<std::string>{"24 大出血：先手术止血还是先补液维持？",
                                            "立即手术止血 | surgery | 损伤控制手术",
                                            "先限制性液体复苏 | conservative | 维持可耐受低血压直到止血"}))
            << no;
    }

    std::set<int> withBranch;
    for (const content::CaseDef& c : content::builtinCases()) {
        if (defaultBranch(c)) withBranch.insert(c.no);
    }
    EXPECT_EQ(withBranch, (std::set<int>{10, 22, 46, 51, 66})) << "case 7 has neither cause nor tags";

    // The first matching rule wins; the embolism rule also reads the cause.
    content::CaseDef mixed = builtin(46);
    // Case 46 with its rhythm set to MI gets the branch at 30, so the rule that gives 30 is
    // checked before the haemorrhage rule.
    mixed.rhythm = "MI";
    EXPECT_EQ(defaultBranch(mixed)->at, 30);
    mixed = builtin(1);
    // Case 1 with only its cause changed gets the branch at 26.
    mixed.cause = "thrombosisPulmonary";
    EXPECT_EQ(defaultBranch(mixed)->at, 26);
}

TEST(AdaptiveMultiplier, FollowsTheMeanOfTheTenNewestTotals) {
    const struct {
        std::vector<double> totals;
        double mul;
    } rows[] = {
        {{}, 1},
        {{100, 100}, 1},
        {{10, 10}, 1},
        {{90, 90, 90}, 1.35},
        {std::vector<double>(10, 70), 1.15},
        {std::vector<double>(10, 55), 0.88},
        {std::vector<double>(10, 40), 0.75},
        {std::vector<double>(10, 85), 1.35},
        {std::vector<double>(10, 60), 1},
        {std::vector<double>(10, 69.9), 1},
        {std::vector<double>(10, 55.1), 1},
        {std::vector<double>(10, 40.1), 0.88},
        {{70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 0}, 1.15},  // the eleventh is ignored
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100, 100}, 0.75},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(adaptiveMultiplier(row.totals), row.mul) << row.totals.size() << " totals";
    }
}

// Starts a case with a fixed four-value draw (k 0.5), seed 7 and no history. The EXPECT records a
// start that did not happen.
CaseRun started(int no, const std::string& difficulty = "standard") {
    const content::CaseDef& c = builtin(no);
    SequenceRandomSource random({0.5, 0.1, 0.1, 0.1});
    std::optional<CaseRun> run = startCaseRun(c, difficulty, 7, drawPatient(c, random), {});
    EXPECT_TRUE(run.has_value());
    return std::move(*run);
}

// rfind at position 0 is a starts-with test. Events with no message are skipped.
bool hasEvent(const CaseRun& run, const std::string& prefix) {
    for (const RunEvent& e : run.events) {
        if (e.msg && e.msg->rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// Case 38 starts with its own vitals, the pediatric flag and energy 50 in the or scene, and
// examLimit is 0 under standard difficulty. Case 40 adds a scene event because of its scene, while
// case 1 in er adds none. Case 1's queue holds the two standard notes. Case 35 starts with coLevel
// 0.8 while the snapshot still shows SpO₂ 98. Only the exam difficulty sets examLimit to 180.
TEST(StartCaseRun, TheRunStartsAsTheCaseSays) {
    const CaseRun newborn = started(38);
    EXPECT_EQ(newborn.caseId, "peds-neonatal");
    EXPECT_EQ(newborn.hr, 50);
    EXPECT_EQ(newborn.sbp, 42);
    EXPECT_EQ(newborn.dbp, 24);
    EXPECT_EQ(newborn.spo2, 55);
    EXPECT_EQ(newborn.rr, 6);
    EXPECT_EQ(newborn.etco2, 8);
    EXPECT_EQ(newborn.temp, 36.2);
    EXPECT_EQ(newborn.severity, 1);
    EXPECT_EQ(newborn.energy, 50);
    EXPECT_EQ(newborn.scene, "or");
    EXPECT_TRUE(newborn.pediatric);
    EXPECT_EQ(newborn.age, 0);
    EXPECT_TRUE(newborn.weightKg == 3 || newborn.weightKg == 4);
    EXPECT_EQ(newborn.examLimit, 0);

    // A pulseless start keeps only the forced rate and temperature.
    const CaseRun drowned = started(40);
    EXPECT_EQ(drowned.rhythm, "PEA");
    EXPECT_EQ(drowned.hr, 20);
    EXPECT_EQ(drowned.sbp, 0);
    EXPECT_EQ(drowned.spo2, 0);
    EXPECT_EQ(drowned.etco2, 0);
    EXPECT_EQ(drowned.rr, 0);
    EXPECT_EQ(drowned.temp, 33.5);
    EXPECT_DOUBLE_EQ(drowned.severity, 0.89375);
    EXPECT_TRUE(hasEvent(drowned, "场景：现场 / 院前 —— "));

    const CaseRun first = started(1);
    EXPECT_EQ(first.scene, "er");
    EXPECT_EQ(first.energy, 200);
    EXPECT_FALSE(first.pediatric);
    EXPECT_FALSE(hasEvent(first, "场景："));
    EXPECT_FALSE(first.branchDef);
    ASSERT_EQ(first.eventQueue.size(), 2u);

    const CaseRun co = started(35);
    EXPECT_EQ(co.coLevel, 0.8);
    EXPECT_EQ(co.snapshot().spo2, 98) << "the probe reads normal";

    const CaseRun stemi = started(22);
    ASSERT_TRUE(stemi.branchDef);
    EXPECT_EQ(stemi.branchDef->at, 30);
    EXPECT_EQ(stemi.scene, "cathlab");

    EXPECT_EQ(started(1, "exam").examLimit, 180);
}

// startCaseRun returns nullopt instead of a run when the difficulty name or the case's rhythm is
// not recognised. A default PatientInfo is enough for a start that succeeds.
TEST(StartCaseRun, ACaseWithAnUnknownRhythmOrDifficultyStartsNothing) {
    content::CaseDef c = builtin(1);
    const content::PatientInfo patient;
    EXPECT_TRUE(startCaseRun(c, "standard", 1, patient, {}).has_value());
    EXPECT_FALSE(startCaseRun(c, "legendary", 1, patient, {}).has_value());
    c.rhythm = "Wobble";
    EXPECT_FALSE(startCaseRun(c, "standard", 1, patient, {}).has_value());
}

// The totals given to startCaseRun reach adaptiveMultiplier: ten totals of 90 set autoMul to 1.35.
TEST(StartCaseRun, TheLearnersRecentTotalsSetTheSpeedFactor) {
    const content::CaseDef& c = builtin(1);
    const std::vector<double> strong(10, 90);
    std::optional<CaseRun> run = startCaseRun(c, "standard", 1, content::PatientInfo{}, strong);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->autoMul, 1.35);
}

}  // namespace
}  // namespace orv
