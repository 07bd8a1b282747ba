/*
 * Exercises the bedside procedures of a CaseRun: ultrasound, gastric lavage, activated charcoal
 * and the catheter-lab room. Each test starts a plain run through caseRun, calls one procedure,
 * then moves time with advance or finishBusy and checks the busy slot, findings, notes, toasts and
 * outcome. A procedure that starts takes the single busy slot with a kind, label and duration, and
 * its result appears only when that slot completes. A second procedure asked for while the slot is
 * held leaves the first one in place. A refusal shows a warn toast and takes no busy slot.
 */
#include "engine/case_run.h"
#include "procedure_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::advance;
using test::countEvents;
using test::finishBusy;
using test::hasNote;
using test::hasToast;
using test::plainRun;

// Wraps plainRun so that a table row can give just a rhythm and, when it wants them, a cause and a
// scene. Difficulty defaults to "demo". An absent optional leaves the matching RunOptions field
// unset.
CaseRun caseRun(const std::string& rhythm, std::optional<std::string> cause = std::nullopt,
                std::optional<std::string> scene = std::nullopt, const std::string& difficulty = "demo") {
    RunOptions o;
    o.cause = std::move(cause);
    o.scene = std::move(scene);
    return plainRun(rhythm, difficulty, o);
}

// Each row gives a rhythm, an optional cause, whether the reversible conditions count as already
// treated, and an exam name. The entry field is the text expected in usFindings, and the note
// field, when not null, is the info note that must come with it. A treated tamponade still reports
// its effusion, so the finding follows the condition rather than the treatment flags. An empty
// exam name gets the lung result, and "chest" on a tension-pneumothorax cause gives the same lung
// entry.
TEST(Ultrasound, ReportsTheConditionNotItsTreatment) {
    const struct {
        const char* rhythm;
        std::optional<std::string> cause;
        bool treated;
        const char* exam;
        const char* entry;
        const char* note;
    } cases[] = {
        {"Tamponade",
         {},
         false,
         "efast",
         "eFAST：心包积液（右室舒张期塌陷）",
         "心包积液（右室舒张期塌陷） —— 支持心包填塞，立即穿刺"},
        {"Tamponade", {}, true, "efast", "eFAST：心包积液（右室舒张期塌陷）", nullptr},
        {"PEA", "tamponade", false, "efast", "eFAST：心包积液（右室舒张期塌陷）", nullptr},
        {"PEA", "hypovolemia", false, "efast", "eFAST：腹腔积液 / 下腔静脉充盈差",
         "腹腔积液 / 下腔静脉充盈差 —— 提示低血容量或腹腔内出血"},
        {"NSR",
         {},
         false,
         "efast",
         "eFAST：心包、腹腔未见明显积液",
         "心包、腹腔未见明显积液 —— 继续寻找其他可逆病因"},
        {"HeartFail",
         {},
         true,
         "cardiac",
         "心功能：左室弥漫性运动减弱，EF ≈ 30%",
         "左室弥漫性运动减弱，EF ≈ 30% —— 支持急性左心衰"},
        {"MI", {}, false, "cardiac", "心功能：前壁节段性运动异常", "前壁节段性运动异常 —— 支持急性心肌缺血"},
        {"NSR", {}, false, "cardiac", "心功能：左室收缩功能尚可", "左室收缩功能尚可 —— 心源性因素可能性较低"},
        {"Pneumo",
         {},
         true,
         "lung",
         "肺超声：患侧肺滑动征消失 + 沙滩椅征",
         "患侧肺滑动征消失 + 沙滩椅征 —— 支持张力性气胸"},
        {"VF", "tensionPneumo", false, "chest", "肺超声：患侧肺滑动征消失 + 沙滩椅征", nullptr},
        {"Tamponade", {}, false, "", "肺超声：双侧肺滑动征存在", "双侧肺滑动征存在 —— 暂不支持气胸"},
    };
    for (const auto& c : cases) {
        CaseRun run = caseRun(c.rhythm, c.cause);
        // Sets all three treatment flags together, so one boolean column serves the tamponade,
        // pneumothorax and heart-failure rows alike.
        if (c.treated) run.tamponadePunctured = run.pneumoPunctured = run.hfTreated = true;
        run.ultrasound(c.exam);
        // The scan is not immediate: it holds the busy slot for 4 with kind "us", and its finding
        // is recorded only when finishBusy completes the slot.
        ASSERT_TRUE(run.busy.has_value());
        EXPECT_EQ(run.busy->kind, "us");
        EXPECT_EQ(run.busy->label, "床旁超声");
        EXPECT_EQ(run.busy->dur, 4);
        finishBusy(run);
        // Each row starts a fresh run, so one completed scan must leave exactly one entry.
        ASSERT_EQ(run.usFindings.size(), 1u);
        EXPECT_EQ(run.usFindings.back(), c.entry) << c.rhythm << " " << c.exam;
        if (c.note) {
            EXPECT_TRUE(hasNote(run, c.note, "info")) << c.note;
        }
    }

    // An arterial line started first holds the busy slot, and the later ultrasound call does not
    // replace it.
    CaseRun busy = caseRun("NSR");
    busy.arterialLine(true);
    busy.ultrasound("efast");
    EXPECT_EQ(busy.busy->kind, "art") << "no scan while the hands are busy";
}

// Times the 4-unit duration. At 3.9 nothing is recorded, and after a further 0.2 (4.1 in all) the
// eFAST entry is present. A second scan appends to the list instead of overwriting it. On this
// Tamponade run with no cause, the cardiac view gives the same text as the sinus row in the table
// above, so the vector holds both entries in the order they completed.
TEST(Ultrasound, FindingsAccumulateAndTheActionTakesFourSeconds) {
    CaseRun run = caseRun("Tamponade");
    run.ultrasound("efast");
    advance(run, 3.9);
    EXPECT_TRUE(run.usFindings.empty());
    advance(run, 0.2);
    run.ultrasound("cardiac");
    advance(run, 4.1);
    EXPECT_EQ(run.usFindings,
              (std::vector<std::string>{"eFAST：心包积液（右室舒张期塌陷）", "心功能：左室收缩功能尚可"}));
}

// Each row sets the clock and the intubation flag, then calls the operation through a member
// pointer. The hour check comes before the airway check: "lavage late, no tube" fails both and
// still shows the late message. A time of exactly 60 starts both operations, so only times above
// 60 count as late.
TEST(Decontamination, IsGatedByTheHourAndTheAirway) {
    const struct {
        const char* name;
        void (CaseRun::*op)();
        double at;
        bool intubated;
        const char* refusal;  // nullptr: it starts
    } cases[] = {
        {"lavage late", &CaseRun::gastricLavage, 61, true,
         "超过 1 小时（游戏 60 秒），洗胃收益很低且增加误吸风险"},
        {"lavage late, no tube", &CaseRun::gastricLavage, 61, false,
         "超过 1 小时（游戏 60 秒），洗胃收益很低且增加误吸风险"},
        {"lavage no tube", &CaseRun::gastricLavage, 30, false, "意识不清未插管时洗胃易误吸，先保护气道"},
        {"lavage at the hour", &CaseRun::gastricLavage, 60, true, nullptr},
        {"charcoal late", &CaseRun::activatedCharcoal, 61, true, "超过 1 小时，活性炭吸附收益很低"},
        {"charcoal no tube", &CaseRun::activatedCharcoal, 30, false, "意识不清先插管，避免误吸"},
        {"charcoal at the hour", &CaseRun::activatedCharcoal, 60, true, nullptr},
    };
    for (const auto& c : cases) {
        CaseRun run = caseRun("NSR");
        run.t = c.at;
        run.intubated = c.intubated;
        // Clears the start-up events so that a refusal can be checked as exactly one new event,
        // its toast.
        run.events.clear();
        (run.*c.op)();
        // A refusal adds only its toast and never takes the busy slot.
        if (c.refusal) {
            EXPECT_TRUE(hasToast(run, c.refusal, "warn")) << c.name;
            EXPECT_EQ(run.events.size(), 1u) << c.name;
            EXPECT_FALSE(run.busy.has_value()) << c.name;
        } else {
            EXPECT_TRUE(run.busy.has_value()) << c.name;
        }
    }
}

// Walks the toxins cause through lavage (6) and then charcoal (3). A finished lavage sets
// lavageDone but leaves causeHandled false. Only a finished charcoal sets antidoteGiven, and that
// is what makes causeHandled true here.
TEST(Decontamination, LavageClearsTheStomachAndCharcoalCountsAsTheAntidote) {
    RunOptions o;
    o.cause = "toxins";
    CaseRun run = plainRun("NSR", "demo", o);
    run.intubated = true;
    run.gastricLavage();
    EXPECT_EQ(run.busy->label, "洗胃");
    EXPECT_EQ(run.busy->dur, 6);
    // This call comes while the lavage still holds the slot, so it has no effect. Charcoal has to
    // be asked for again after finishBusy.
    run.activatedCharcoal();
    EXPECT_EQ(run.busy->kind, "lavage") << "one action at a time";
    finishBusy(run);
    EXPECT_TRUE(run.lavageDone);
    EXPECT_FALSE(run.causeHandled());
    EXPECT_TRUE(hasNote(run, "洗胃完成，清除胃内残留毒物", "ok"));

    run.activatedCharcoal();
    EXPECT_EQ(run.busy->label, "活性炭");
    EXPECT_EQ(run.busy->dur, 3);
    finishBusy(run);
    EXPECT_TRUE(run.charcoalDone);
    EXPECT_TRUE(run.antidoteGiven);
    EXPECT_TRUE(run.causeHandled());
    EXPECT_TRUE(hasNote(run, "活性炭 1 g/kg 经胃管注入", "ok"));
}

// The MI run is switched to VF before the DSA room is used, which shows that reperfusion is chosen
// from the infarction and not from the current rhythm. After advancing to 5.9 the procedure is
// still running and there is no outcome yet.
TEST(CatheterLab, ReperfusesAnInfarctionWhateverItsRhythmHasBecome) {
    CaseRun run = caseRun("MI", std::nullopt, "cathlab", "standard");
    run.setRhythm("VF");
    run.events.clear();
    run.dsaRoom();
    EXPECT_TRUE(hasNote(run, "DSA：启动介入再灌注", "info"));
    ASSERT_TRUE(run.busy.has_value());
    EXPECT_EQ(run.busy->label, "DSA 导管室 · 介入再灌注");
    advance(run, 5.9);
    EXPECT_FALSE(run.outcome.has_value());
    // A bleed turns fatal in the very frame the reperfusion ends: the first
    // outcome of that frame stands.
    run.busy->t = run.busy->dur - test::kFrame / 2;
    run.bleed = BleedState{true, "neck", 40 - test::kFrame / 2, false};
    run.tick(test::kFrame);
    EXPECT_EQ(run.outcome, "rosc");
    EXPECT_EQ(run.outcomeReason, "介入再灌注成功");
    EXPECT_TRUE(run.miTreated);
    EXPECT_TRUE(hasNote(run, "介入完成，责任血管再通", "ok"));
    EXPECT_EQ(countEvents(run, "outcome"), 1);
}

TEST(CatheterLab, NeedsTheRoomAndAStablePatientForAnAngiogram) {
    CaseRun er = caseRun("MI", std::nullopt, "er");
    er.dsaRoom();
    EXPECT_TRUE(hasToast(er, "急诊抢救室无 DSA，需转运至导管室", "warn"));
    EXPECT_FALSE(er.busy.has_value());

    for (const auto& [rhythm, sbp] : {std::pair{"NSR", 80.0}, std::pair{"VF", 0.0}}) {
        CaseRun unstable = caseRun(rhythm, std::nullopt, "cathlab");
        unstable.sbp = sbp;
        unstable.dsaRoom();
        EXPECT_TRUE(hasToast(unstable, "血流动力学不稳定，不具备 DSA 条件", "warn")) << rhythm;
        EXPECT_FALSE(unstable.busy.has_value());
    }

    CaseRun stable = caseRun("NSR", std::nullopt, "cathlab");
    stable.dsaRoom();
    ASSERT_TRUE(stable.busy.has_value());
    EXPECT_EQ(stable.busy->label, "DSA 导管室 · 造影");
    advance(stable, 6.1);
    EXPECT_TRUE(hasNote(stable, "造影未见明确栓塞／狭窄", "info"));
    EXPECT_FALSE(stable.outcome.has_value());
}

}  // namespace
}  // namespace orv
