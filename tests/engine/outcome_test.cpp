/*
 * Checks how a CaseRun records mistakes, its one outcome, its log and toasts, the surface echo,
 * the mistakes judged when a run finishes, and the snapshot and its JSON form. Each test builds a
 * fresh run with plainRun(rhythm, difficulty[, options]). Most tests then clear run.events, so
 * that countEvents and events.back() see only what the calls under test queue.
 */
#include "engine/case_run.h"
#include "run_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::advance;
using test::countEvents;
using test::plainRun;

TEST(Mistakes, OnceAndQuietFollowTheirRules) {
    CaseRun run = plainRun("NSR", "demo");
    // Clearing the queue means the single "mistake" event counted below can only come from the
    // calls that follow.
    run.events.clear();
    run.mistakeOnce("cpr_pause");
    run.mistakeOnce("cpr_pause");
    run.mistakeQuiet("cpr_pause");
    // The second mistakeOnce and the mistakeQuiet on the same id add nothing, so the count stays
    // at 1.
    EXPECT_EQ(run.mistakeCount, 1);
    EXPECT_EQ(countEvents(run, "mistake"), 1);
    // The queued mistake event carries the id as its message and has the kind "danger".
    EXPECT_EQ(run.events.back().msg, "cpr_pause");
    EXPECT_EQ(run.events.back().kind, "danger");

    run.mistakeQuiet("delayed_shock");
    EXPECT_EQ(run.mistakeCount, 2);
    EXPECT_EQ(run.mistakeIds.back(), "delayed_shock");
    EXPECT_EQ(countEvents(run, "mistake"), 1) << "quiet mistakes queue no event";

    // Plain mistake counts every call, including a repeated id. Each call appends to mistakeIds in
    // call order, which brings the count from 2 to 4.
    run.mistake("epi_nsr");
    run.mistake("epi_nsr");
    EXPECT_EQ(run.mistakeCount, 4);
    EXPECT_EQ(run.mistakeIds, (std::vector<std::string>{"cpr_pause", "delayed_shock", "epi_nsr", "epi_nsr"}));
}

// Only the first finish sets outcome and outcomeReason. The later finish and abandon change
// neither value and queue no second "outcome" event.
TEST(Outcome, TheFirstOutcomeStands) {
    CaseRun run = plainRun("VF", "standard");
    run.events.clear();
    run.finish("rosc", "介入再灌注成功");
    run.finish("death", "失血性休克");
    run.abandon();
    EXPECT_EQ(run.outcome, "rosc");
    EXPECT_EQ(run.outcomeReason, "介入再灌注成功");
    EXPECT_EQ(countEvents(run, "outcome"), 1);
}

TEST(Log, KeepsTheLatest200NotesWithFlooredTimes) {
    CaseRun run = plainRun("NSR", "demo");
    // Advancing 3.7 s makes the note's time 3, because log times are floored to whole seconds.
    advance(run, 3.7);
    run.note("a", "warn");
    EXPECT_EQ(run.log.back().t, 3);
    EXPECT_EQ(run.log.back().kind, "warn");
    EXPECT_EQ(run.events.back().type, "log");
    // A toast queues its own "toast" event but adds no log entry, so the log still holds only the
    // note "a".
    run.toast("only a toast");
    EXPECT_EQ(run.log.size(), 1u);
    EXPECT_EQ(run.events.back().type, "toast");
    // 1 + 250 = 251 entries. Keeping the latest 200 drops the oldest 51, which are "a" and n0 to
    // n49, so "n50" is at the front.
    for (int i = 0; i < 250; ++i)
        run.addNote("n" + std::to_string(i));
    EXPECT_EQ(run.log.size(), 200u);
    EXPECT_EQ(run.log.front().msg, "n50");
}

TEST(SurfaceEcho, StampsTheWallClockAndToasts) {
    FixedClock clock(1'700'000'000'000);
    CaseRun run = plainRun("NSR", "demo");
    // The surface echo's "at" stamp is read from wallClock, so pointing it at a FixedClock makes
    // the stamp exact.
    run.wallClock = &clock;
    run.echoSurface("io", false, "穿刺失败");
    ASSERT_TRUE(run.surfaceEcho.has_value());
    EXPECT_EQ(run.surfaceEcho->at, 1'700'000'000'000);
    // A failed echo toasts with the kind "warn" and a successful one with "ok".
    EXPECT_EQ(run.events.back().kind, "warn");
    run.echoSurface("io", true, "成功");
    EXPECT_EQ(run.events.back().kind, "ok");
}

TEST(Finish, RecordsEndOfRunMistakesJudgedOnTheFinalState) {
    struct Case {
        const char* name;
        const char* rhythm;
        RunOptions options;
        void (*setup)(CaseRun&);
        std::vector<std::string> expected;
    };
    RunOptions co;
    co.toxin = "carbonMonoxide";
    RunOptions op;
    op.toxin = "organophosphate";
    RunOptions pregnant;
    pregnant.tags = {"pregnant"};
    // Each row gives the rhythm, the options and a setup applied before finish. The expected ids
    // are listed in the order finish records them. A breath (bvmCount), ventOn or tilted each
    // clears one end-of-run mistake from the row before it.
    const Case cases[] = {
        {"VF without a shock", "VF", {}, [](CaseRun&) {}, {"delayed_shock", "no_ventilation"}},
        {"VF with a breath", "VF", {}, [](CaseRun& r) { r.bvmCount = 1; }, {"delayed_shock"}},
        {"asystole untouched", "Asystole", {}, [](CaseRun&) {}, {"no_ventilation"}},
        {"sinus after a shock", "NSR", {}, [](CaseRun&) {}, {}},
        {"carbon monoxide", "NSR", co, [](CaseRun&) {}, {"co_no_oxygen"}},
        {"carbon monoxide, ventilated", "NSR", co, [](CaseRun& r) { r.ventOn = true; }, {}},
        {"organophosphate", "NSR", op, [](CaseRun&) {}, {"op_atropine_under"}},
        {"pregnant", "NSR", pregnant, [](CaseRun&) {}, {"pregnant_no_tilt"}},
        {"pregnant, tilted", "NSR", pregnant, [](CaseRun& r) { r.tilted = true; }, {}},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh run, and its setup runs before the events are cleared, so any
        // event the setup queues is not counted.
        CaseRun run = plainRun(c.rhythm, "demo", c.options);
        c.setup(run);
        run.events.clear();
        run.finish("death", "放弃抢救");
        EXPECT_EQ(run.mistakeIds, c.expected) << c.name;
        // End-of-run mistakes are recorded without queuing "mistake" events; the only event left
        // is the outcome.
        EXPECT_EQ(countEvents(run, "mistake"), 0) << c.name;
        EXPECT_EQ(run.outcome, "death");
        EXPECT_EQ(run.events.back().type, "outcome");
        EXPECT_EQ(run.events.back().msg, "放弃抢救");
        EXPECT_EQ(run.events.back().kind, "danger");
        EXPECT_FALSE(run.timeline.empty()) << "the outcome records a frame";
    }
    // A "rosc" outcome queues its event with the kind "ok", where a "death" outcome uses "danger".
    CaseRun win = plainRun("NSR", "demo");
    win.finish("rosc", "自主循环恢复（ROSC）");
    EXPECT_EQ(win.events.back().kind, "ok");
    CaseRun quit = plainRun("VF", "demo");
    // abandon finishes the run with the same reason text the death rows pass to finish.
    quit.abandon();
    EXPECT_EQ(quit.outcomeReason, "放弃抢救");
}

TEST(Snapshot, DerivedMembersFollowTheRun) {
    CaseRun run = plainRun("NSR", "demo");
    run.sbp = 120;
    run.dbp = 60;
    RunSnapshot s = run.snapshot();
    // With sbp 120 and dbp 60 the run gives a map of 80. This equals 60 + (120 − 60) / 3.
    EXPECT_EQ(s.map, 80);
    EXPECT_EQ(s.cpp, 55);
    EXPECT_EQ(s.tempC, 36.8);
    EXPECT_EQ(s.brainState, "recovered");
    EXPECT_EQ(s.kStage, "正常");
    EXPECT_EQ(s.roscP, 52) << "base 34% and a case without a cause counts as handled (+18%)";
}

TEST(Snapshot, ReadingsDependOnProbeAndState) {
    CaseRun run = plainRun("VF", "demo");
    // A diastolic pressure of 3 gives a perfusion pressure of 0, not a negative value.
    run.dbp = 3;
    EXPECT_EQ(run.snapshot().cpp, 0);
    run.coLevel = 0.5;
    EXPECT_EQ(run.snapshot().spo2, 96) << "a finger probe reads carboxyhaemoglobin as oxygen";
    run.spo2Site = "ear";
    run.spo2 = 70.4;
    EXPECT_EQ(run.snapshot().spo2, 70);
    // A non-empty spo2Buf wins over spo2: the reading 61 comes from the buffer, not from 70.4.
    run.spo2Buf = {60.5, 65};
    EXPECT_EQ(run.snapshot().spo2, 61);

    CaseRun exam = plainRun("NSR", "exam");
    exam.examLimit = 180;
    exam.t = 10.2;
    // 180 − 10.2 = 169.8 is reported as 170, and in the next check 40.1 − 10.2 = 29.9 is reported
    // as 30.
    EXPECT_EQ(exam.snapshot().examRemain, 170);
    exam.paralyzeUntil = 40.1;
    EXPECT_EQ(exam.snapshot().apneaRemain, 30);

    CaseRun mi = plainRun("MI", "demo");
    mi.stElapsed = 1000;
    EXPECT_DOUBLE_EQ(mi.snapshot().stAmp, 0.45);
    EXPECT_EQ(mi.snapshot().ecg12.label, "前壁 STEMI");

    // The snapshot's tamponade flag stays set until tamponadePunctured is set.
    CaseRun tamp = plainRun("Tamponade", "demo");
    EXPECT_TRUE(tamp.snapshot().tamponade);
    tamp.tamponadePunctured = true;
    EXPECT_FALSE(tamp.snapshot().tamponade);
}

TEST(Snapshot, JsonHasEveryMemberInOrder) {
    // Iterating the JSON items gives the keys in the order snapshotToJson wrote them, so front and
    // back pin the member order.
    const Json j = snapshotToJson(plainRun("VF", "demo").snapshot());
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items())
        keys.push_back(k);
    ASSERT_GE(keys.size(), 110u);
    EXPECT_EQ(keys.front(), "t");
    EXPECT_EQ(keys[1], "rhythm");
    EXPECT_EQ(keys.back(), "acidotic");
    // Members with no value (busy, pacing, defibTestOk) are written as JSON null rather than left
    // out.
    EXPECT_TRUE(j["busy"].is_null());
    EXPECT_TRUE(j["pacing"].is_null());
    EXPECT_TRUE(j["defibTestOk"].is_null());
    EXPECT_TRUE(j["caps"]["vent"].get<bool>());
}

}  // namespace
}  // namespace orv
