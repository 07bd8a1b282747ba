/*
 * Tests the bleeding model of CaseRun: starting a bleed, the loss and pressure fall on each tick,
 * the forty-second death clock, and the two ways to stop a bleed, applyTourniquet and
 * controlBleeding, each of which runs as a timed busy action. Most cases start from bleeding(),
 * which builds a plain NSR run, starts a bleed and clears events so each test sees only its own.
 * The fixture's advance and advanceToOutcome move the run forward. bleed.amount counts seconds of
 * uncontrolled bleeding, and bleed.tourniquet serves as the controlled flag for every method. JSON
 * round trips and the order of ROSC and bleed death within one tick are checked as well.
 */
#include "engine/case_run.h"
#include "run_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::advance;
using test::advanceToOutcome;
using test::countEvents;
using test::kFrame;
using test::plainRun;

// A steady patient bleeding from `site` since t 0, events cleared.
CaseRun bleeding(const std::string& site = "thigh", const std::string& difficulty = "demo") {
    CaseRun run = plainRun("NSR", difficulty);
    run.startBleeding(site);
    // Clearing events drops whatever construction and startBleeding emitted, so tests that count
    // events or read events.back() see only later actions.
    run.events.clear();
    return run;
}

// Options carrying the trauma tag; with it a Pneumo run bleeds from the start with no
// startBleeding call, which the death-clock, tourniquet and restore tests rely on.
RunOptions trauma() {
    RunOptions o;
    o.tags = {"trauma"};
    return o;
}

TEST(StartBleeding, NamesTheSiteAndNeverReplacesAnActiveBleed) {
    // Each site is stored as given in bleed.site and announced by a danger-kind log entry.
    for (const auto& [site, text] :
         {std::pair{"neck", "颈部活动性出血，血压下降"}, std::pair{"thigh", "股部活动性出血，血压下降"},
          std::pair{"arm", "股部活动性出血，血压下降"}}) {
        CaseRun run = plainRun("NSR", "demo");
        run.startBleeding(site);
        EXPECT_TRUE(run.bleed.active);
        EXPECT_EQ(run.bleed.site, site);
        EXPECT_EQ(run.log.back().msg, text);
        EXPECT_EQ(run.log.back().kind, "danger");
    }
    // A second startBleeding while a bleed exists, even one already under tourniquet, changes
    // nothing: the site, the control flag and the 3 s of amount stay, and no event is raised.
    CaseRun run = bleeding("thigh");
    advance(run, 3);
    run.bleed.tourniquet = true;
    run.startBleeding("neck");
    EXPECT_EQ(run.bleed.site, "thigh") << "even a controlled bleed stays the one bleed";
    EXPECT_TRUE(run.bleed.tourniquet);
    EXPECT_NEAR(run.bleed.amount, 3, 1e-9);
    EXPECT_TRUE(run.events.empty());
}

TEST(BleedTick, CountsLowersPressureToTwentyAndStopsOnceControlled) {
    // Pressure falls 6 per second of dt (100 minus 6 x 0.5 = 97) and is floored at 20 (22 minus 6
    // would be 16, held at 20); a value already below 20 is left alone (15 stays 15). Amount grows
    // by exactly dt each time.
    const struct { double sbp, dt, after; } cases[] = {{100, 0.5, 97}, {22, 1, 20}, {15, 1, 15}};
    for (const auto& c : cases) {
        CaseRun run = bleeding();
        run.sbp = c.sbp;
        run.tickBleed(c.dt);
        EXPECT_DOUBLE_EQ(run.sbp, c.after) << c.sbp;
        EXPECT_DOUBLE_EQ(run.bleed.amount, c.dt);
    }
    // Once the bleed is controlled, a tick adds no loss and leaves the plain run's systolic of
    // 118. bleedControlledAt records the first controlled tick (50), and the later tick at 55 does
    // not move it.
    CaseRun run = bleeding();
    run.t = 50;
    run.bleed.tourniquet = true;
    run.tickBleed(1);
    run.t = 55;
    run.tickBleed(1);
    EXPECT_EQ(run.bleed.amount, 0);
    EXPECT_EQ(run.sbp, 118);
    EXPECT_EQ(run.bleedControlledAt, 50) << "the first controlled tick is kept";
}

// Pressure does not matter: the clock kills, in demo as in standard.
TEST(BleedTick, UncontrolledBleedKillsOnTheFirstFrameAboveFortySeconds) {
    // Holding CaseRun by value lets each case carry its own prepared run; the high and low
    // pressure runs are copied in.
    struct Case {
        const char* name;
        CaseRun run;
    };
    CaseRun high = bleeding("thigh", "standard");
    high.sbp = 180;
    CaseRun low = bleeding("neck", "standard");
    low.sbp = 15;  // pulseless by pressure
    // The trauma runs bleed from time zero without startBleeding; the other two show that neither
    // a systolic of 180 nor one of 15 changes the timing.
    Case cases[] = {{"trauma standard", plainRun("Pneumo", "standard", trauma())},
                    {"trauma demo", plainRun("Pneumo", "demo", trauma())},
                    {"high pressure", high},
                    {"low pressure", low}};
    for (Case& c : cases) {
        advanceToOutcome(c.run, 60);
        EXPECT_EQ(c.run.outcome, "death") << c.name;
        EXPECT_EQ(c.run.outcomeReason, "失血性休克") << c.name;
        // Death comes on the first frame where amount exceeds 40, so amount lies in (40, 40 +
        // kFrame] and t is just past 40.
        EXPECT_GT(c.run.bleed.amount, 40) << c.name;
        EXPECT_LE(c.run.bleed.amount - kFrame, 40) << c.name;
        EXPECT_NEAR(c.run.t, 40.02, 0.02) << c.name;
        // The death produces a single outcome event.
        EXPECT_EQ(countEvents(c.run, "outcome"), 1) << c.name;
    }
}

TEST(Tourniquet, MustFinishBeforeTheFortiethSecond) {
    const struct {
        double startAt;
        bool survives;
    } cases[] = {{30, true}, {34, false}};
    for (const auto& c : cases) {
        CaseRun run = plainRun("Pneumo", "standard", trauma());
        advance(run, c.startAt);
        run.applyTourniquet();
        ASSERT_TRUE(run.busy.has_value());
        EXPECT_EQ(run.busy->kind, "tourniquet");
        EXPECT_EQ(run.busy->label, "止血带加压");
        EXPECT_EQ(run.busy->dur, 7);
        advanceToOutcome(run, 60);
        EXPECT_EQ(run.outcome.has_value(), !c.survives) << c.startAt;
        if (c.survives) {
            // Amount and bleedControlledAt both stop at 37, the moment the 7 s action completed.
            EXPECT_NEAR(run.bleed.amount, 37, 0.02);
            EXPECT_NEAR(run.bleedControlledAt, 37, 0.02);
            ASSERT_TRUE(run.surfaceEcho.has_value());
            EXPECT_EQ(run.surfaceEcho->site, "bleed");
            EXPECT_TRUE(run.surfaceEcho->ok);
            EXPECT_EQ(run.surfaceEcho->msg, "止血带已加压，出血停止");
        } else {
            EXPECT_NEAR(run.t, 40.02, 0.02);
            EXPECT_FALSE(run.bleed.tourniquet);
        }
    }
}

TEST(Tourniquet, EchoesWhyItCannotStart) {
    CaseRun none = plainRun("NSR", "demo");
    CaseRun controlled = bleeding();
    controlled.bleed.tourniquet = true;
    CaseRun busy = bleeding();
    busy.attachPads();
    busy.events.clear();
    // A run with no bleed and a run busy attaching pads are refused with ok false. An
    // already-controlled bleed gets ok true with a note that no second application is needed.
    // Every path echoes on the bleed surface and raises a toast whose kind follows ok.
    const struct {
        const char* name;
        CaseRun* run;
        bool ok;
        const char* msg;
    } cases[] = {{"no bleed", &none, false, "当前没有活动性出血"},
                 {"controlled", &controlled, true, "出血已控制，无需重复加压"},
                 {"busy", &busy, false, "正在贴放电极片，等读条结束"}};
    for (const auto& c : cases) {
        // Records the busy kind before the call, so the check below shows that applyTourniquet
        // neither starts nor replaces a busy action in any of the three cases.
        const std::optional<std::string> busyKind =
            c.run->busy ? std::optional<std::string>(c.run->busy->kind) : std::nullopt;
        c.run->applyTourniquet();
        ASSERT_TRUE(c.run->surfaceEcho.has_value()) << c.name;
        EXPECT_EQ(c.run->surfaceEcho->site, "bleed") << c.name;
        EXPECT_EQ(c.run->surfaceEcho->ok, c.ok) << c.name;
        EXPECT_EQ(c.run->surfaceEcho->msg, c.msg) << c.name;
        EXPECT_EQ(c.run->events.back().type, "toast") << c.name;
        EXPECT_EQ(c.run->events.back().kind, c.ok ? "ok" : "warn") << c.name;
        EXPECT_EQ(c.run->busy ? std::optional<std::string>(c.run->busy->kind) : std::nullopt, busyKind)
            << c.name << ": the running action is left alone";
    }
}

TEST(ControlBleeding, EachMethodWorksWhereItShould) {
    // Durations are 5 s for pressure, 7 s for tourniquet and 6 s for the pelvic binder. The binder
    // controls only a pelvis bleed, and pressure fails only on the pelvis.
    const struct {
        const char* site;
        const char* method;
        const char* label;
        double dur;
        bool controls;
        const char* note;
    } cases[] = {
        {"thigh", "pressure", "直接压迫", 5, true, "直接压迫已生效，出血停止"},
        {"neck", "tourniquet", "止血带", 7, true, "止血带已生效，出血停止"},
        {"thigh", "pelvic", "骨盆带", 6, false, "骨盆带对非骨盆出血无效"},
        {"arm", "pelvic", "骨盆带", 6, false, "骨盆带对非骨盆出血无效"},
        {"pelvis", "pelvic", "骨盆带", 6, true, "骨盆带已生效，出血停止"},
        {"pelvis", "pressure", "直接压迫", 5, false, "骨盆出血靠直接压迫无效，需骨盆带"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.site) + " " + c.method;
        CaseRun run = bleeding(c.site);
        run.controlBleeding(c.method);
        ASSERT_TRUE(run.busy.has_value()) << name;
        EXPECT_EQ(run.busy->kind, "bleed") << name;
        EXPECT_EQ(run.busy->label, c.label) << name;
        EXPECT_EQ(run.busy->dur, c.dur) << name;
        // Advancing 0.05 s past the duration lets the busy action complete. A failed method still
        // finishes, with a warn note, and bleed.active stays true either way, because control sets
        // bleed.tourniquet rather than ending the bleed.
        advance(run, c.dur + 0.05);
        EXPECT_EQ(run.bleed.tourniquet, c.controls) << name;
        EXPECT_TRUE(run.bleed.active) << name;
        EXPECT_EQ(run.log.back().msg, c.note) << name;
        EXPECT_EQ(run.log.back().kind, c.controls ? "ok" : "warn") << name;
        // snapshot().bleedingControlled mirrors bleed.tourniquet.
        EXPECT_EQ(run.snapshot().bleedingControlled, c.controls) << name;
    }
}

TEST(ControlBleeding, DoesNothingWhenItCannotActAndWarnsWithoutABleed) {
    CaseRun none = plainRun("NSR", "demo");
    none.events.clear();
    // With no bleed, a known method yields exactly one warn toast and no busy action.
    none.controlBleeding("pressure");
    ASSERT_EQ(none.events.size(), 1u);
    EXPECT_EQ(none.events.back().type, "toast");
    EXPECT_EQ(none.events.back().msg, "当前没有活动性出血");
    EXPECT_EQ(none.events.back().kind, "warn");
    EXPECT_FALSE(none.busy.has_value());

    CaseRun controlled = bleeding();
    controlled.bleed.tourniquet = true;
    CaseRun busy = bleeding();
    busy.attachPads();
    busy.events.clear();
    CaseRun typo = bleeding();
    // A controlled bleed, a busy run, a misspelled method, and a non-method word on the bleed-free
    // run all return with no event and the busy action untouched. The last case shows that an
    // unknown method is dropped before the missing bleed would be warned about.
    for (auto [run, method] : {std::pair{&controlled, "pressure"}, std::pair{&busy, "pelvic"},
                               std::pair{&typo, "tourniqet"}, std::pair{&none, "pelvis"}}) {
        run->events.clear();
        const std::string busyBefore = run->busy ? run->busy->kind : "";
        run->controlBleeding(method);
        EXPECT_TRUE(run->events.empty()) << method;
        EXPECT_EQ(run->busy ? run->busy->kind : "", busyBefore) << method;
    }
}

TEST(BleedControl, AgeCountsFromTheFirstControlledTickAndHandlesHypovolemia) {
    RunOptions o;
    o.cause = "hypovolemia";
    CaseRun run = plainRun("NSR", "demo", o);
    // The bleed starts at 20 and runs 25 s to t 45. Pressure then takes 5 s, so control lands near
    // t 50 with amount near 30.
    advance(run, 20);
    run.startBleeding("thigh");
    advance(run, 25);
    // With the cause set to hypovolemia, causeHandled stays false while the bleed is uncontrolled.
    EXPECT_FALSE(run.causeHandled());
    EXPECT_FALSE(run.snapshot().bleedControlledAgo.has_value());
    run.controlBleeding("pressure");
    // The extra half frame makes sure the tick that completes the 5 s action has run.
    advance(run, 5 + kFrame / 2);
    EXPECT_TRUE(run.causeHandled());
    EXPECT_NEAR(run.bleed.amount, 30, 1.5 * kFrame);
    EXPECT_NEAR(run.bleedControlledAt, 50, 1.5 * kFrame);
    // Ticks to about t 62, so bleedControlledAgo is 62 minus 50, about 12 s.
    while (run.t < 62 - kFrame / 2)
        run.tick(kFrame);
    const RunSnapshot s = run.snapshot();
    EXPECT_TRUE(s.bleeding);
    EXPECT_TRUE(s.bleedingControlled);
    ASSERT_TRUE(s.bleedControlledAgo.has_value());
    EXPECT_NEAR(*s.bleedControlledAgo, 12, 1.5 * kFrame);
}

TEST(BleedRecord, ARestoredBleedKeepsItsClockAndUnknownSitesActNonPelvic) {
    CaseRun run = plainRun("Pneumo", "standard", trauma());
    advance(run, 20);
    // Serialising at t 20 and restoring keeps amount at 20, so the restored run still dies just
    // past 40 instead of restarting its clock.
    auto restored = CaseRun::fromJSON(run.toJSON());
    ASSERT_TRUE(restored.has_value());
    CaseRun& back = restored->sim;
    EXPECT_NEAR(back.bleed.amount, 20, 1e-6);
    advanceToOutcome(back, 60);
    EXPECT_EQ(back.outcomeReason, "失血性休克");
    EXPECT_NEAR(back.t, 40.02, 0.02);

    Json j = plainRun("NSR", "demo").toJSON();
    // A site written only into JSON, arm here, is accepted: pelvic fails and pressure succeeds, as
    // for any non-pelvic site. Each method gets a fresh restore, and 6.05 s covers both the 5 s
    // and the 6 s actions.
    j["bleed"] = {{"active", true}, {"site", "arm"}, {"amount", 5}, {"tourniquet", false}};
    for (const auto& [method, controls] : {std::pair{"pelvic", false}, std::pair{"pressure", true}}) {
        auto r = CaseRun::fromJSON(j);
        ASSERT_TRUE(r.has_value());
        r->sim.controlBleeding(method);
        advance(r->sim, 6.05);
        EXPECT_EQ(r->sim.bleed.tourniquet, controls) << method;
    }
}

// A step earlier in the same tick (here a timed action) may end the run in
// ROSC just as the bleed crosses forty seconds; the ROSC stands.
TEST(BleedOutcome, ARoscEarlierInTheSameTickStands) {
    // Amount is half a frame short of 40 and the cath action ends after half a frame, so one tick
    // both completes the action with ROSC and pushes amount past 40. The ROSC outcome is kept and
    // no second outcome is emitted.
    CaseRun run = bleeding("thigh", "standard");
    run.bleed.amount = 40 - kFrame / 2;
    run.startBusy("cath", "介入", kFrame / 2, [](CaseRun& r) { r.finish("rosc", "介入再灌注成功"); });
    run.tick(kFrame);
    EXPECT_GT(run.bleed.amount, 40) << "the bleed step still ran";
    EXPECT_EQ(run.outcome, "rosc");
    EXPECT_EQ(run.outcomeReason, "介入再灌注成功");
    EXPECT_EQ(countEvents(run, "outcome"), 1);
}

}  // namespace
}  // namespace orv
