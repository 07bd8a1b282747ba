/*
 * Tests vascular access: peripheral and central venous puncture and intraosseous access. Each
 * starts as a timed busy action and is settled by a generator draw when it finishes. primeDraw
 * fixes the value of a coming draw, as its own test shows, so each case can place the draw just
 * either side of a success chance; finishBusy then completes the action. Refusals, surface echoes,
 * notes, events and the saved record of a central line are checked as well.
 */
#include "engine/case_run.h"
#include "procedure_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::countEvents;
using test::finishBusy;
using test::hasNote;
using test::lastNotes;
using test::plainRun;
using test::primeDraw;

// A sinus-rhythm run at the given difficulty, with the tags moved into its options.
CaseRun taggedRun(const std::string& difficulty, std::vector<std::string> tags = {}) {
    RunOptions o;
    o.tags = std::move(tags);
    return plainRun("NSR", difficulty, o);
}

TEST(PrimeDraw, SetsTheDrawAfterTheEarlierOnes) {
    CaseRun run = plainRun("NSR");
    // The third argument counts the ordinary draws that come first: after one such draw, the next
    // returns 0.85.
    primeDraw(run, 0.85, 1);
    run.rng.next();
    EXPECT_NEAR(run.rng.next(), 0.85, 1e-9);
}

TEST(VenousPuncture, SuccessChanceFollowsPressureAndBuild) {
    // Each chance is tried at 0.001 below it, which must succeed, and 0.001 above, which must
    // fail. Peripheral chance is 0.9 from systolic 80 up, 0.5 from 60 to 79 and 0.15 below 60.
    // Obese at 55 would give 0.03 and is raised to 0.05. Central sites have their own values: 0.88
    // at 50, 0.35 at 49, and 0.83 for an elderly patient at 120.
    const struct {
        const char* site;
        double sbp;
        std::vector<std::string> tags;
        double p;
    } cases[] = {
        {"leftPeri", 85, {}, 0.9},
        {"rightPeri", 80, {}, 0.9},
        {"leftPeri", 79, {}, 0.5},
        {"leftPeri", 60, {}, 0.5},
        {"leftPeri", 55, {}, 0.15},
        {"leftPeri", 55, {"obese"}, 0.05},  // 0.03, clamped
        {"leftPeri", 90, {"obese", "elderly", "anticoagulated"}, 0.69},
        {"rightIJ", 50, {}, 0.88},
        {"leftSubclavian", 49, {}, 0.35},
        {"rightIJ", 120, {"elderly"}, 0.83},
    };
    for (const auto& c : cases) {
        for (const double offset : {-0.001, 0.001}) {
            CaseRun run = taggedRun("standard", c.tags);
            run.startPuncture(c.site);
            // The pressure is set after the puncture has started, so the chance must be read when
            // the action finishes.
            run.sbp = c.sbp;
            primeDraw(run, c.p + offset);
            finishBusy(run);
            EXPECT_EQ(run.hasLine(), offset < 0) << c.site << " sbp " << c.sbp << " draw " << c.p + offset;
        }
    }
}

TEST(VenousPuncture, ObesePeripheralAtLowPressureFailsAndGuidedSucceedsOnTheSameDraw) {
    auto attempt = [](const std::string& difficulty, std::vector<std::string> tags) {
        CaseRun run = taggedRun(difficulty, std::move(tags));
        run.startPuncture("leftPeri");
        run.sbp = 55;
        // 0.0625 lies above the obese chance of 0.05 and below the plain 0.15, so the same draw
        // fails one attempt and passes the other.
        primeDraw(run, 0.0625);
        finishBusy(run);
        return run;
    };
    const CaseRun failed = attempt("standard", {"obese"});
    EXPECT_FALSE(failed.iv);
    EXPECT_FALSE(failed.lineAt.has_value());
    EXPECT_EQ(failed.log.back().msg, "外周静脉塌陷，穿刺失败（可试 CVC 或 IO）");
    EXPECT_EQ(failed.log.back().kind, "warn");
    EXPECT_EQ(failed.surfaceEcho->site, "leftPeri");
    EXPECT_FALSE(failed.surfaceEcho->ok);

    EXPECT_TRUE(attempt("standard", {}).iv) << "0.0625 is below 0.15";

    const CaseRun guided = attempt("guided", {"obese"});
    EXPECT_TRUE(guided.iv);
    EXPECT_EQ(guided.lineAt, guided.t);
    // Guided succeeds despite the draw but still consumes it, leaving the generator where the
    // failed run left it.
    EXPECT_EQ(guided.rng, failed.rng) << "guided still draws";
    EXPECT_FALSE(hasNote(guided, "患者处于抗凝治疗中，穿刺点易渗血，需加压包扎", "warn"));

    const CaseRun anticoagulated = attempt("guided", {"anticoagulated"});
    EXPECT_EQ(
        lastNotes(anticoagulated, 2),
        (std::vector<std::string>{"外周静脉通路建立成功", "患者处于抗凝治疗中，穿刺点易渗血，需加压包扎"}));
    EXPECT_TRUE(anticoagulated.surfaceEcho->ok);
}

TEST(VenousPuncture, StartsItsActionWithASoundAndRefusesWhatIsNotPossible) {
    CaseRun run = taggedRun("standard");
    run.events.clear();
    // Starting a CVC queues one tear event and a 5.5 s line action; a peripheral puncture takes
    // 2.4 s.
    run.startPuncture("rightIJ");
    ASSERT_TRUE(run.busy.has_value());
    EXPECT_EQ(run.busy->kind, "line");
    EXPECT_EQ(run.busy->label, "中心静脉置管（CVC）");
    EXPECT_EQ(run.busy->dur, 5.5);
    EXPECT_EQ(countEvents(run, "tear"), 1);

    // A second puncture during the action leaves that action running and echoes a wait message on
    // the newly requested site.
    run.startPuncture("leftPeri");
    EXPECT_EQ(run.busy->label, "中心静脉置管（CVC）") << "the running action is not replaced";
    EXPECT_EQ(run.surfaceEcho->msg, "正在中心静脉置管（CVC），等读条结束再穿刺");
    EXPECT_EQ(run.surfaceEcho->site, "leftPeri");

    CaseRun peripheral = taggedRun("standard");
    peripheral.startPuncture("leftPeri");
    EXPECT_EQ(peripheral.busy->label, "外周静脉穿刺");
    EXPECT_EQ(peripheral.busy->dur, 2.4);

    CaseRun lined = taggedRun("standard");
    // An existing IO line is enough to refuse any further puncture.
    lined.io = true;
    lined.startPuncture("rightPeri");
    EXPECT_FALSE(lined.busy.has_value());
    EXPECT_EQ(lined.surfaceEcho->msg, "已有通路，无需重复建立");

    CaseRun unknown = taggedRun("standard");
    unknown.io = true;
    unknown.events.clear();
    // An unknown site starts nothing and leaves no echo and no events, even with a line already
    // present.
    unknown.startPuncture("leftFoot");
    EXPECT_FALSE(unknown.busy.has_value());
    EXPECT_FALSE(unknown.surfaceEcho.has_value());
    EXPECT_TRUE(unknown.events.empty()) << "an unknown site changes nothing";
}

TEST(CentralLine, OneDrawAfterSuccessDecidesTheComplication) {
    const struct {
        double u;
        const char* echo;
        double spo2, sbp;
        bool neckBleed;
        bool linePneumo;
    } cases[] = {
        {0.5, "中心静脉通路建立成功（CVC）", 98, 118, false, false},
        {0.75, "置管成功，但并发气胸：需胸腔穿刺", 88, 118, false, true},
        {0.85, "置管成功，但穿刺点血肿：需压迫止血", 98, 118, true, false},
        {0.95, "误穿动脉：立即拔针并压迫", 98, 108, false, false},
    };
    // Under guided, success is certain, and the draw after it picks the complication. 0.5 gives
    // none, 0.75 a pneumothorax taking saturation from 98 to 88, and 0.85 a haematoma with a neck
    // bleed. 0.95 gives an arterial puncture taking systolic from 118 to 108. The line stays in
    // every case.
    for (const auto& c : cases) {
        CaseRun run = taggedRun("guided");
        run.startPuncture("rightIJ");
        run.spo2 = 98;
        run.sbp = 118;
        primeDraw(run, c.u, 1);
        finishBusy(run);
        EXPECT_TRUE(run.cvc) << c.u << ": the line stays in every case";
        EXPECT_EQ(run.surfaceEcho->msg, c.echo) << c.u;
        EXPECT_DOUBLE_EQ(run.spo2, c.spo2) << c.u;
        EXPECT_DOUBLE_EQ(run.sbp, c.sbp) << c.u;
        EXPECT_EQ(run.bleed.active, c.neckBleed) << c.u;
        EXPECT_EQ(run.cvcPneumo, c.linePneumo) << c.u;
    }
}

TEST(CentralLine, HaematomaStartsAnUncontrolledNeckBleed) {
    CaseRun run = taggedRun("guided");
    run.startPuncture("leftSubclavian");
    primeDraw(run, 0.85, 1);
    finishBusy(run);
    EXPECT_EQ(lastNotes(run, 3),
              (std::vector<std::string>{"中心静脉通路建立成功（CVC）", "穿刺点血肿：局部压迫止血",
                                        "颈部活动性出血，血压下降"}));
    EXPECT_EQ(run.log.back().kind, "danger");
    EXPECT_EQ(run.bleed.site, "neck");
    EXPECT_TRUE(run.bleed.active);
    EXPECT_FALSE(run.bleed.tourniquet);
    // Left alone, the neck bleeds out like any other uncontrolled bleed.
    const double bleedingFrom = run.t;
    test::advanceToOutcome(run, 60);
    EXPECT_EQ(run.outcomeReason, "失血性休克");
    // The neck bleed has no tourniquet, and it ends the run 40 s after it began.
    EXPECT_NEAR(run.t - bleedingFrom, 40, 0.05);
}

TEST(CentralLine, ArterialPunctureLowersPressureNoFurtherThanTwenty) {
    // From 25 the pressure drops only to 20, and 15 stays at 15.
    for (const auto& [before, after] : {std::pair{25.0, 20.0}, std::pair{15.0, 15.0}}) {
        CaseRun run = taggedRun("guided");
        run.startPuncture("rightIJ");
        run.sbp = before;
        primeDraw(run, 0.95, 1);
        finishBusy(run);
        EXPECT_EQ(run.sbp, after) << before;
    }
}

TEST(CentralLine, AFailureDrawsOnceAndSuggestsAnotherSite) {
    CaseRun run = taggedRun("standard");
    run.startPuncture("rightIJ");
    primeDraw(run, 0.99);
    // A copy advanced by one draw is the state a failure must leave: the failure takes the success
    // draw and no complication draw.
    SeededRng expected = run.rng;
    expected.next();
    finishBusy(run);
    EXPECT_FALSE(run.cvc);
    EXPECT_EQ(run.rng, expected);
    EXPECT_EQ(run.log.back().msg, "中心静脉穿刺未成功，可改试另一侧或 IO");
}

TEST(CentralLine, SurvivesASavedRecordAndOlderRecordsStillLoad) {
    CaseRun run = taggedRun("guided");
    run.startPuncture("rightIJ");
    primeDraw(run, 0.75, 1);
    finishBusy(run);
    const Json record = run.toJSON();
    auto restored = CaseRun::fromJSON(record);
    ASSERT_TRUE(restored.has_value());
    EXPECT_TRUE(restored->sim.cvc);
    EXPECT_TRUE(restored->sim.cvcPneumo);
    // After a restore the line still counts, so the drug is not refused for lack of access.
    const DoseEcho echo = restored->sim.giveDrug("amiodarone");
    EXPECT_NE(echo.msg, "没有通路，无法给药（先建 IV 或 IO）");

    // A record without the central-line members still loads, with both set to false.
    Json older = record;
    older.erase("cvc");
    older.erase("cvcPneumo");
    auto old = CaseRun::fromJSON(older);
    ASSERT_TRUE(old.has_value());
    EXPECT_FALSE(old->sim.cvc);
    EXPECT_FALSE(old->sim.cvcPneumo);
}

TEST(IntraosseousAccess, EachKitHasItsTimeAndChance) {
    // Each kit has its own label, duration and success chance, and each chance is tried 0.001
    // either side of it.
    const struct {
        const char* kit;
        std::string place;
        double dur, success;
    } kits[] = {
        {"tibial", "胫骨近端", 8, 0.95},
        {"humeral", "肱骨近端", 10, 0.9},
        {"femoral", "股骨远端", 12, 0.85},
    };
    for (const auto& k : kits) {
        for (const double offset : {-0.001, 0.001}) {
            CaseRun run = plainRun("VF");
            run.ioAccess(k.kit);
            ASSERT_TRUE(run.busy.has_value()) << k.kit;
            EXPECT_EQ(run.busy->kind, "io");
            EXPECT_EQ(run.busy->label, "骨髓腔穿刺（" + k.place + "）");
            EXPECT_EQ(run.busy->dur, k.dur);
            EXPECT_EQ(run.ioKit, k.kit);
            run.events.clear();
            primeDraw(run, k.success + offset);
            finishBusy(run);
            const bool ok = offset < 0;
            EXPECT_EQ(run.io, ok) << k.kit << " " << offset;
            // Success queues exactly one ioSnap event. The echo is placed on the io site whether
            // or not the attempt succeeds.
            EXPECT_EQ(countEvents(run, "ioSnap"), ok ? 1 : 0);
            EXPECT_EQ(run.surfaceEcho->site, "io");
            EXPECT_EQ(run.log.back().msg,
                      ok ? "骨髓腔通路建立成功（" + k.place + "）" : "骨髓腔穿刺未成功，可换部位重试");
        }
    }
}

TEST(IntraosseousAccess, GuidedAlwaysHoldsAndRefusalsChangeNothing) {
    CaseRun guided = plainRun("VF", "guided");
    // With no kit named, the tibia is used. Guided succeeds even at a draw of 0.999 and stamps
    // lineAt at the current time.
    guided.ioAccess();
    EXPECT_EQ(guided.busy->label, "骨髓腔穿刺（胫骨近端）") << "the tibia is the default";
    primeDraw(guided, 0.999);
    finishBusy(guided);
    EXPECT_TRUE(guided.io);
    EXPECT_EQ(guided.lineAt, guided.t);

    CaseRun lined = plainRun("VF");
    // An existing IV, a running pads action or an unknown kit each refuse the attempt and leave
    // ioKit at tibial; the unknown kit queues no events.
    lined.iv = true;
    lined.ioAccess("humeral");
    EXPECT_FALSE(lined.busy.has_value());
    EXPECT_EQ(lined.surfaceEcho->msg, "已有静脉通路，无需骨髓腔穿刺");
    EXPECT_EQ(lined.ioKit, "tibial");

    CaseRun busy = plainRun("VF");
    busy.attachPads();
    busy.ioAccess("femoral");
    EXPECT_EQ(busy.busy->kind, "pads");
    EXPECT_EQ(busy.surfaceEcho->msg, "正在贴放电极片，等读条结束");
    EXPECT_EQ(busy.ioKit, "tibial");

    CaseRun unknown = plainRun("VF");
    unknown.events.clear();
    unknown.ioAccess("sternal");
    EXPECT_FALSE(unknown.busy.has_value());
    EXPECT_TRUE(unknown.events.empty());
    EXPECT_EQ(unknown.ioKit, "tibial");
}

}  // namespace
}  // namespace orv
