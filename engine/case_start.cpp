/*
 * Turns a case definition into a run ready to tick. drawPatient samples the patient from the
 * case's age and weight ranges. buildRunOptions merges the case's own timed notes with standard
 * ones, picks the case's branch or a default one, and scales deterioration by recent scores.
 * startCaseRun checks the rhythm and difficulty, builds the CaseRun from those options, then sets
 * the case id, exam limit and starting energy. The random source is read in a fixed order, so the
 * same draws always give the same patient.
 */
#include "engine/case_start.h"

#include "common/rounding.h"
#include "content/case_vocab.h"
#include "content/difficulties.h"
#include "content/rhythms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace orv {

namespace {

constexpr std::array<const char*, 12> kSurnames{"张", "王", "李", "赵", "刘", "陈",
                                                "杨", "黄", "周", "吴", "徐", "孙"};
constexpr std::array<const char*, 10> kGivenNames{"建国", "秀英", "志强", "桂兰", "伟",
                                                  "芳",   "敏",   "军",   "涛",   "明"};

constexpr double kNurseNoteAt = 15;
constexpr double kSeniorNoteAt = 50;
constexpr double kCauseClueAt = 20;
constexpr size_t kRecentRuns = 10;
constexpr double kEnergyPediatric = 50;
constexpr double kEnergyAdult = 200;
constexpr double kExamLimit = 180;

// An index into a list of n from a uniform draw, safe for a draw of exactly 1.
size_t pick(RandomSource& random, size_t n) {
    // floor(draw × n) reaches n only when the draw is exactly 1, and the min brings that back to n
    // − 1. With n = 12, a draw of 0.5 gives 6 and a draw of 1.0 gives 11. Callers pass the
    // non-empty name tables.
    return std::min(n - 1, static_cast<size_t>(std::floor(random.next() * static_cast<double>(n))));
}

double within(const content::CaseRange& range, double k) {
    // Linear interpolation rounded half up: for a range of 20..60 and k = 0.5 the result is 40; k
    // = 0 gives min and k = 1 gives max.
    return roundHalfUp(range.min + k * (range.max - range.min));
}

bool hasNoteAt(const std::vector<TimedNote>& notes, double at) {
    // Exact equality: a case note at 15 suppresses the standard nurse note, while one at 15.5 does
    // not.
    return std::any_of(notes.begin(), notes.end(), [at](const TimedNote& n) { return n.at == at; });
}

BranchDef branch(double at, std::string prompt, BranchOption first, BranchOption second) {
    return BranchDef{at, std::move(prompt), {std::move(first), std::move(second)}};
}

}  // namespace

content::PatientInfo drawPatient(const content::CaseDef& caseDef, RandomSource& random) {
    // Clamping keeps both values inside their ranges whatever the source returns. Using one k puts
    // age and weight at the same point of their ranges.
    const double k = std::clamp(random.next(), 0.0, 1.0);
    content::PatientInfo patient;
    patient.age = static_cast<int>(within(caseDef.age, k));
    patient.weight = static_cast<int>(within(caseDef.weight, k));
    // Drawn one statement at a time: the order of draws is part of the contract.
    const char* surname = kSurnames[pick(random, kSurnames.size())];
    const char* given = kGivenNames[pick(random, kGivenNames.size())];
    patient.name = std::string(surname) + given;
    // A fourth draw: anything below 0.5 gives the first value.
    patient.sex = random.next() < 0.5 ? "男" : "女";
    return patient;
}

std::optional<BranchDef> defaultBranch(const content::CaseDef& c) {
    // Checks run in order and the first match wins, so an MI case whose cause is thrombosis still
    // gets the reperfusion choice.
    if (c.rhythm == "MI") {
        return branch(30, "再灌注策略选择：立即溶栓还是转运到导管室？",
                      {"就地溶栓（尿激酶）", "thrombolysis", "快，但出血风险高；适合无法 120 分钟内转运"},
                      {"转运至导管室介入", "transfer", "首选，但途中监护可能中断"});
    }
    // Matches either the named case id or any case with this cause.
    if (c.id == "pea-pe" || c.cause == "thrombosisPulmonary") {
        return branch(26, "肺栓塞：立即溶栓还是先稳定循环？",
                      {"立即溶栓", "thrombolysis", "血流动力学不稳时首选"},
                      {"继续支持，暂不溶栓", "conservative", "有活动性出血时考虑"});
    }
    const bool trauma = std::find(c.tags.begin(), c.tags.end(), "trauma") != c.tags.end();
    // Hypovolemia alone is not enough; the case must also carry the trauma tag.
    if (c.cause == "hypovolemia" && trauma) {
        return branch(24, "大出血：先手术止血还是先补液维持？", {"立即手术止血", "surgery", "损伤控制手术"},
                      {"先限制性液体复苏", "conservative", "维持可耐受低血压直到止血"});
    }
    // Every other case gets no decision point.
    return std::nullopt;
}

double adaptiveMultiplier(std::span<const double> totals) {
    // Totals come newest first, so first() keeps at most the ten latest runs. Fewer than three
    // leaves the pace unchanged.
    const std::span<const double> recent = totals.first(std::min(totals.size(), kRecentRuns));
    if (recent.size() < 3) return 1;
    const double mean =
        std::accumulate(recent.begin(), recent.end(), 0.0) / static_cast<double>(recent.size());
    // Thresholds are checked from the top down. Totals of 90, 80 and 85 average 85, which gives
    // 1.35. Totals of 50, 50 and 60 average 53.3, which gives 0.88. A mean strictly between 55 and
    // 70 gives 1.
    if (mean >= 85) return 1.35;
    if (mean >= 70) return 1.15;
    if (mean <= 40) return 0.75;
    if (mean <= 55) return 0.88;
    return 1;
}

RunOptions buildRunOptions(const content::CaseDef& c, const content::PatientInfo& patient,
                           std::span<const double> historyTotals) {
    RunOptions options;
    options.events = c.events;
    // Standard notes are added only where the case has no note at that exact time. They are
    // appended after the case's own notes, so the list is not put into time order here.
    if (!hasNoteAt(options.events, kNurseNoteAt)) {
        options.events.push_back({kNurseNoteAt, "护士报告：首次生命体征已记录，静脉通路准备中", "info"});
    }
    if (!hasNoteAt(options.events, kSeniorNoteAt)) {
        options.events.push_back({kSeniorNoteAt, "上级医师到场，接手指挥", "ok"});
    }
    // The cause clue needs a cause that findCause recognises. Unlike the standard notes, it is
    // added even when a note already sits at that time.
    if (c.cause) {
        if (const content::VocabLabel* cause = content::findCause(*c.cause)) {
            options.events.push_back(
                {kCauseClueAt, "查体线索：考虑 " + std::string(cause->label) + "，请对照 5H5T", "warn"});
        }
    }
    // The case's own branch wins; defaultBranch is consulted only when the case has none.
    options.branch = c.branch ? c.branch : defaultBranch(c);
    options.autoMul = adaptiveMultiplier(historyTotals);
    options.scene = c.scene;
    options.tags = c.tags;
    // Vitals are taken only when the case defines them; otherwise the options keep their defaults.
    if (c.vitals) options.vitals = *c.vitals;
    options.cause = c.cause;
    options.toxin = c.toxin;
    options.age = patient.age;
    return options;
}

std::optional<CaseRun> startCaseRun(const content::CaseDef& c, const std::string& difficulty,
                                    std::int64_t seed, const content::PatientInfo& patient,
                                    std::span<const double> historyTotals) {
    // Both keys are checked before anything is built, so an unknown rhythm or difficulty yields no
    // run at all.
    if (!content::findRhythm(c.rhythm) || !content::findDifficulty(difficulty)) return std::nullopt;
    CaseRun run(c.rhythm, difficulty, seed, patient.weight, c.pediatric,
                buildRunOptions(c, patient, historyTotals));
    run.caseId = c.id;
    // Only the "exam" difficulty gets the 180 limit; every other difficulty gets 0.
    run.examLimit = difficulty == "exam" ? kExamLimit : 0;
    // Starting energy is 50 for pediatric cases and 200 for adults.
    run.setEnergy(c.pediatric ? kEnergyPediatric : kEnergyAdult);
    return run;
}

}  // namespace orv
