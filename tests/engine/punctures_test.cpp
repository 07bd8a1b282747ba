/*
 * Checks the bedside punctures: blind punctures that end the run, needle decompression,
 * pericardial drainage, the chest drain and the arterial line. A procedure that is allowed starts
 * run.busy, and its effect is applied only when it completes. Tests complete it with advance, or
 * with finishBusy when they need the completion to see exactly the state they set. primeDraw fixes
 * what the completion's random draw returns, so success or failure is chosen by the test.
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
using test::mistakes;
using test::plainRun;
using test::primeDraw;

// Builds a plain run whose RunOptions name a cause, which is what makes a matching puncture
// allowed.
CaseRun withCause(const std::string& rhythm, const std::string& cause,
                  const std::string& difficulty = "demo") {
    RunOptions o;
    o.cause = cause;
    return plainRun(rhythm, difficulty, o);
}

// A puncture with no condition to treat kills the patient at once, even while pads are being
// attached. Any kind other than "pneumo" gets the pericardial reason, as the "anything" row shows.
TEST(BlindPuncture, EndsTheRunAtOnceEvenWhileAnotherActionRuns) {
    const struct {
        const char* kind;
        const char* reason;
    } cases[] = {{"pneumo", "盲目胸腔穿刺"}, {"pericardium", "盲目心包穿刺"}, {"anything", "盲目心包穿刺"}};
    for (const auto& c : cases) {
        CaseRun run = plainRun("VF");
        run.attachPads();
        ASSERT_TRUE(run.busy.has_value());
        run.puncture(c.kind);
        EXPECT_EQ(run.outcome, "death") << c.kind;
        EXPECT_EQ(run.outcomeReason, c.reason);
        EXPECT_EQ(mistakes(run, "blind_puncture"), 1);
        EXPECT_EQ(countEvents(run, "outcome"), 1);
    }
}

TEST(NeedleDecompression, IsLegitimateWithTheConditionAndRelievesIt) {
    CaseRun run = withCause("VF", "tensionPneumo");
    // With the tension pneumothorax cause, the puncture starts a busy action instead of ending the
    // run.
    run.puncture("pneumo");
    EXPECT_FALSE(run.outcome.has_value());
    ASSERT_TRUE(run.busy.has_value());
    EXPECT_EQ(run.busy->kind, "pneumo");
    EXPECT_EQ(run.busy->label, "胸腔穿刺排气");
    EXPECT_TRUE(run.snapshot().pneumo);
    // 5.02 s is enough for the decompression to complete through the normal tick.
    advance(run, 5.02);
    EXPECT_TRUE(run.pneumoPunctured);
    EXPECT_TRUE(run.causeHandled());
    EXPECT_FALSE(run.snapshot().pneumo);
    EXPECT_TRUE(hasNote(run, "胸腔穿刺排气成功，血氧回升", "ok"));
    EXPECT_EQ(run.surfaceEcho->site, "pneumo");

    // Once the decompression is done, a repeat starts nothing and is reported as an ok surface
    // echo.
    run.puncture("pneumo");
    EXPECT_FALSE(run.busy.has_value());
    EXPECT_TRUE(run.surfaceEcho->ok);
    EXPECT_EQ(run.surfaceEcho->msg, "气胸已穿刺排气，无需重复");

    CaseRun busy = plainRun("Pneumo", "demo");
    // An intraosseous access already in progress keeps the busy slot. The puncture only echoes a
    // message naming it, under the "pneumo" site.
    busy.ioAccess();
    busy.puncture("pneumo");
    EXPECT_EQ(busy.busy->kind, "io");
    EXPECT_EQ(busy.surfaceEcho->msg, "正在骨髓腔穿刺（胫骨近端），等读条结束");
    EXPECT_EQ(busy.surfaceEcho->site, "pneumo");
}

// The line's pneumothorax asks for a decompression; that one is legitimate,
// clears the complication and leaves the case's own condition flag alone.
TEST(NeedleDecompression, TreatsThePneumothoraxACentralLineCaused) {
    CaseRun run = plainRun("NSR", "guided");
    run.startPuncture("rightIJ");
    // One other draw comes first, so the second draw at completion returns 0.75, and that value
    // produces the line's pneumothorax.
    primeDraw(run, 0.75, 1);
    finishBusy(run);
    ASSERT_TRUE(run.cvcPneumo);
    EXPECT_TRUE(run.snapshot().pneumo) << "the body view offers the spot";
    run.ultrasound("lung");
    finishBusy(run);
    EXPECT_EQ(run.usFindings.back(), "肺超声：患侧肺滑动征消失 + 沙滩椅征");

    run.puncture("pneumo");
    EXPECT_FALSE(run.outcome.has_value());
    advance(run, 5.02);
    // The decompression clears cvcPneumo but leaves pneumoPunctured false, which is the case's own
    // flag.
    EXPECT_FALSE(run.cvcPneumo);
    EXPECT_FALSE(run.pneumoPunctured);
    EXPECT_FALSE(run.snapshot().pneumo);
    EXPECT_TRUE(hasNote(run, "胸腔穿刺排气成功，血氧回升", "ok"));

    run.puncture("pneumo");
    EXPECT_EQ(run.outcomeReason, "盲目胸腔穿刺") << "with nothing left to decompress it is blind again";
}

TEST(PericardialPuncture, DrainsATamponadeAndRaisesThePressure) {
    CaseRun run = plainRun("Tamponade", "demo");
    // Starting from 100, the drain's rise of 26 is held at 120.
    run.sbp = 100;
    run.puncture("pericardium");
    ASSERT_TRUE(run.busy.has_value());
    EXPECT_EQ(run.busy->label, "心包穿刺引流");
    EXPECT_EQ(run.busy->dur, 6);
    const std::uint32_t before = run.rng.getState();
    // The tamponade rhythm's puncture makes no random draw, so the generator state is unchanged.
    finishBusy(run);
    EXPECT_EQ(run.rng.getState(), before) << "the simple puncture always works and draws nothing";
    EXPECT_TRUE(run.tamponadePunctured);
    EXPECT_EQ(run.sbp, 120);
    EXPECT_EQ(run.surfaceEcho->site, "peri");
    EXPECT_TRUE(hasNote(run, "心包穿刺成功，血压回升", "ok"));

    // A repeat after draining starts nothing and only echoes that the pericardium is already
    // drained.
    run.puncture("pericardium");
    EXPECT_EQ(run.surfaceEcho->msg, "心包已引流，无需重复穿刺");
    EXPECT_FALSE(run.busy.has_value());
}

TEST(Pericardiocentesis, LooksAtTheBusySlotBeforeTheTamponade) {
    CaseRun busy = plainRun("VF");
    // The busy check comes first: while pads are being attached, pericardiocentesis echoes the
    // running action instead of dying.
    busy.attachPads();
    busy.pericardiocentesis(true);
    EXPECT_FALSE(busy.outcome.has_value());
    EXPECT_EQ(busy.surfaceEcho->msg, "正在贴放电极片，等读条结束");
    EXPECT_EQ(busy.surfaceEcho->site, "peri");
    EXPECT_EQ(busy.busy->kind, "pads");

    CaseRun idle = plainRun("VF");
    // With no tamponade to drain and nothing running, the procedure is blind and ends the run.
    idle.pericardiocentesis(true);
    EXPECT_EQ(idle.outcomeReason, "盲目心包穿刺");
    EXPECT_EQ(mistakes(idle, "blind_puncture"), 1);

    CaseRun drained = plainRun("NSR");
    drained.tamponadePunctured = true;
    drained.pericardiocentesis(false);
    EXPECT_FALSE(drained.outcome.has_value());
    EXPECT_EQ(drained.surfaceEcho->msg, "心包已引流，无需重复穿刺");
}

TEST(Pericardiocentesis, GuidanceDecidesTimeAndChance) {
    const struct {
        bool guided;
        double draw;
        const char* label;
        double dur;
        bool drained;
    } cases[] = {
        {false, 0.61, "心包穿刺（盲穿）", 6, false},
        {true, 0.61, "超声引导心包穿刺", 5, true},
        {false, 0.59, "心包穿刺（盲穿）", 6, true},
        {true, 0.91, "超声引导心包穿刺", 5, false},
    };
    for (const auto& c : cases) {
        CaseRun run = withCause("PEA", "tamponade");
        run.sbp = 110;
        run.pericardiocentesis(c.guided);
        ASSERT_TRUE(run.busy.has_value());
        EXPECT_EQ(run.busy->kind, "peri");
        EXPECT_EQ(run.busy->label, c.label);
        EXPECT_EQ(run.busy->dur, c.dur);
        // The draw is primed after the start because it is made only when the action completes.
        primeDraw(run, c.draw);
        finishBusy(run);
        EXPECT_EQ(run.tamponadePunctured, c.drained) << c.label << " " << c.draw;
        // Success raises 110 by 26, which is held at 120. A failure leaves the pressure alone.
        EXPECT_EQ(run.sbp, c.drained ? 120 : 110) << "raised by 26, up to 120";
        EXPECT_EQ(run.log.back().msg,
                  c.drained ? "心包穿刺成功，血压回升" : "心包穿刺未成功，建议超声引导后重试");
    }
}

TEST(ChestDrain, FollowsTheDecompression) {
    CaseRun early = plainRun("Pneumo", "demo");
    // A chest tube before the decompression is refused with a warning and starts nothing.
    early.chestTube();
    EXPECT_TRUE(hasToast(early, "先完成穿刺排气，再置胸管", "warn"));
    EXPECT_FALSE(early.busy.has_value());

    for (const auto& [before, after] :
         {std::pair{90.0, 94.0}, std::pair{98.0, 100.0}, std::pair{100.0, 100.0}}) {
        CaseRun run = plainRun("Pneumo", "demo");
        run.pneumoPunctured = true;
        run.chestTube();
        ASSERT_TRUE(run.busy.has_value());
        EXPECT_EQ(run.busy->label, "胸腔闭式引流");
        EXPECT_EQ(run.busy->dur, 7);
        run.spo2 = before;
        finishBusy(run);
        EXPECT_TRUE(run.chestTubeDone);
        EXPECT_EQ(run.spo2, after) << before;
        EXPECT_TRUE(hasNote(run, "胸管置入，持续引流", "ok"));
        run.chestTube();
        EXPECT_FALSE(run.busy.has_value()) << "placed once";
    }
}

TEST(ArterialLine, RecordsTheAllenTestAndDrawsOnlyWithoutIt) {
    const struct {
        bool allen;
        double draw;
        bool warned, ischaemia, draws;
    } cases[] = {
        {false, 0.1, true, true, true},
        {false, 0.2, true, false, true},
        {true, 0.1, false, false, false},
    };
    for (const auto& c : cases) {
        CaseRun run = plainRun("NSR", "demo");
        run.arterialLine(c.allen);
        ASSERT_TRUE(run.busy.has_value());
        EXPECT_EQ(run.busy->label, "桡动脉穿刺置管");
        EXPECT_EQ(run.busy->dur, 5);
        primeDraw(run, c.draw);
        // The state is read after priming, so a change shows that the completion drew.
        const std::uint32_t before = run.rng.getState();
        finishBusy(run);
        EXPECT_TRUE(run.artLine);
        EXPECT_EQ(run.log.back().msg, "有创动脉血压已建立");
        EXPECT_EQ(hasNote(run, "未做 Allen 试验：桡动脉穿刺前未确认尺动脉侧支，存在手部缺血风险", "warn"),
                  c.warned);
        EXPECT_EQ(hasNote(run, "指端发白、毛细血管再盈延迟：手部缺血", "danger"), c.ischaemia);
        EXPECT_EQ(run.rng.getState() != before, c.draws);
    }

    CaseRun busy = plainRun("NSR", "demo");
    // The second call finds the first line still running. It starts nothing but still sets
    // allenDone.
    busy.arterialLine(false);
    busy.arterialLine(true);
    EXPECT_TRUE(busy.allenDone) << "set even when nothing starts";
    EXPECT_EQ(busy.busy->kind, "art");
    finishBusy(busy);
    // The running line keeps the Allen status it was started with, so its completion still warns.
    EXPECT_TRUE(hasNote(busy, "未做 Allen 试验：桡动脉穿刺前未确认尺动脉侧支，存在手部缺血风险", "warn"))
        << "a test after the puncture does not count for it";
    // After the line is placed, another call starts nothing, but it still overwrites allenDone
    // with false.
    busy.arterialLine(false);
    EXPECT_FALSE(busy.allenDone);
    EXPECT_FALSE(busy.busy.has_value()) << "one arterial line";
}

}  // namespace
}  // namespace orv
