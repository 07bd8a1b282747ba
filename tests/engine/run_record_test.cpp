/*
 * Tests the saved record of a run: the order and trimming of its members, what a restore brings
 * back and what it leaves out, the defaults it fills in, the records it refuses, and whether a
 * restored run goes on exactly like its source. restore round-trips a run through JSON text and
 * fromJSON, so every check sees what a written record would give. The last test compares snapshots
 * with the kUnstoredViews members removed, because those read state the record does not hold.
 */
#include "content/rhythms.h"
#include "engine/case_run.h"
#include "run_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace orv {
namespace {

using test::advance;
using test::kFrame;
using test::plainRun;

// Going through text rather than passing the Json on also exercises number formatting and member
// types. The restored run is moved out of the result's sim member.
CaseRun restore(const CaseRun& run) {
    const auto parsed = parseJson(toJsonText(run.toJSON()));
    EXPECT_TRUE(parsed.has_value());
    std::string error;
    auto restored = CaseRun::fromJSON(*parsed, &error);
    EXPECT_TRUE(restored.has_value()) << error;
    return std::move(restored->sim);
}

TEST(SavedRecord, ListsItsMembersInOrderAndKeepsTheLatestFramesAndNotes) {
    CaseRun run = plainRun("NSR", "demo");
    run.caseId = "vf-witnessed";
    // 1100 s with a sample every 5 s leaves about 220 frames in memory, more than the 200 the
    // record keeps.
    advance(run, 1100, 0.08);
    // 120 notes against 80 written: the record keeps the latest 80, ending with "n119", while the
    // run itself keeps all 120.
    for (int i = 0; i < 120; ++i)
        run.note("n" + std::to_string(i));
    const Json j = run.toJSON();
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items())
        keys.push_back(k);
    ASSERT_GE(keys.size(), 90u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 5),
              (std::vector<std::string>{"v", "caseId", "difficulty", "weightKg", "pediatric"}));
    EXPECT_EQ(keys[keys.size() - 2], "timeline");
    EXPECT_EQ(keys.back(), "log");
    EXPECT_EQ(j["v"], 1);
    EXPECT_FALSE(j.contains("cause")) << "a run without a cause leaves the member out";
    // An unset toxin and a shock not yet given are written as null rather than left out.
    EXPECT_TRUE(j["toxin"].is_null());
    EXPECT_TRUE(j["firstShockAt"].is_null());
    EXPECT_EQ(j["timeline"].size(), 200u);
    EXPECT_EQ(j["timeline"].back()["t"], run.timeline.back().t);
    EXPECT_EQ(j["log"].size(), 80u);
    EXPECT_EQ(j["log"].back()["msg"], "n119");
    EXPECT_EQ(run.log.size(), 120u);
    // Integral values are written without a fraction.
    EXPECT_NE(toJsonText(j).find("\"energy\":200,"), std::string::npos);
}

TEST(SavedRecord, RestoreKeepsVentilationParalysisAndReliefRunning) {
    RunOptions o;
    o.cause = "acidosis";
    CaseRun run = plainRun("NSR", "standard", o);
    // Ventilation, intubation, paralysis until t + 30, a 40 s acid relief and a central line come
    // back after the restore. The pacer and the event queued at 200 are not restored and come back
    // empty.
    run.ventOn = true;
    run.ventAt = 2;
    run.intubated = true;
    advance(run, 10);
    run.paralyzeUntil = run.t + 30;
    run.acidRelief = 40;
    run.cvc = true;
    run.pacing = PacingState{80, 70, 50, true, true};
    run.eventQueue.push_back({200, "later", "info"});
    run.caseId = "x";

    CaseRun back = restore(run);
    EXPECT_TRUE(back.ventOn);
    EXPECT_EQ(back.ventAt, 2);
    EXPECT_EQ(back.paralyzeUntil, run.paralyzeUntil);
    EXPECT_EQ(back.acidRelief, 40);
    // With relief left, the acidosis cause does not count yet.
    EXPECT_FALSE(back.acidotic());
    EXPECT_TRUE(back.cvc) << "a central line survives like the other lines";
    EXPECT_FALSE(back.pacing.has_value());
    EXPECT_TRUE(back.eventQueue.empty());
    EXPECT_EQ(back.caseId, "x");

    // 29 s after the restore, one second of paralysis remains. Two more seconds end it and reset
    // paralyzeUntil to 0, and ten more take the total past the 40 s of relief.
    advance(back, 29);
    EXPECT_GT(back.apneaRemainSec(), 0);
    advance(back, 2);
    EXPECT_EQ(back.paralyzeUntil, 0) << "paralysis runs out after the restore";
    advance(back, 10);
    EXPECT_TRUE(back.acidotic()) << "the relief window ran out";
}

TEST(SavedRecord, RestoreAppliesItsDefaultsAndRefusesWhatIsNotARecord) {
    CaseRun run = plainRun("HyperK", "guided");
    Json j = run.toJSON();
    for (const char* member :
         {"pk", "fluid", "patientBlood", "severity", "timeline", "log", "roles", "labReport"}) {
        j.erase(member);
    }
    // An unknown difficulty falls back to standard on both the result and the run.
    j["difficulty"] = "nightmare";
    // A lab result marks the draw done even without labDone, and a draw in progress is cleared.
    j["labResult"] = Json{{"k", "6.9"}, {"hb", 101}};
    j.erase("labDone");
    j["labDrawing"] = true;
    std::string error;
    auto restored = CaseRun::fromJSON(j, &error);
    ASSERT_TRUE(restored.has_value()) << error;
    const CaseRun& back = restored->sim;
    EXPECT_EQ(restored->difficulty, "standard");
    EXPECT_EQ(back.difficulty, "standard");
    EXPECT_EQ(back.patientBlood, "O+");
    EXPECT_EQ(back.severity, 0.5);
    EXPECT_TRUE(back.labDone) << "a lab result implies a finished draw";
    EXPECT_FALSE(back.labDrawing);
    EXPECT_EQ(back.kNow, 6.8);
    ASSERT_GE(back.events.size(), 2u);
    EXPECT_EQ(back.events[back.events.size() - 2].msg, "病例开始：高钾血症")
        << "start messages are queued again";
    EXPECT_EQ(back.events.back().msg, "场景：急诊抢救室 —— 除颤、呼吸机、血库、化验齐全；DSA 需转运");

    // Each of these four records must be refused with the error text filled in: a non-object, a
    // rhythm key missing from the table, a missing required member, and a member of the wrong
    // type.
    const struct {
        const char* name;
        Json record;
    } bad[] = {
        {"not an object", Json::array()},
        {"unknown rhythm",
         [&] {
             Json r = run.toJSON();
             r["rhythm"] = "Wobble";
             return r;
         }()},
        {"missing member",
         [&] {
             Json r = run.toJSON();
             r.erase("brain");
             return r;
         }()},
        {"wrong type",
         [&] {
             Json r = run.toJSON();
             r["hr"] = "fast";
             return r;
         }()},
    };
    for (const auto& b : bad) {
        std::string why;
        EXPECT_FALSE(CaseRun::fromJSON(b.record, &why).has_value()) << b.name;
        EXPECT_FALSE(why.empty()) << b.name;
    }
}

TEST(SavedRecord, TwoRestoresOfOneRecordDrawTheSameNumbers) {
    CaseRun run("VF", "standard", 777);
    advance(run, 12);
    const Json record = run.toJSON();
    // Both restores start from the saved generator state, so their next 50 draws match and their
    // states stay equal.
    auto a = CaseRun::fromJSON(record);
    auto b = CaseRun::fromJSON(record);
    ASSERT_TRUE(a && b);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(a->sim.rng.next(), b->sim.rng.next());
    EXPECT_EQ(a->sim.rng, b->sim.rng);
}

// The operations both copies of a run receive at a given frame.
void scriptedOps(CaseRun& run, int frame) {
    if (frame == 300) run.attachPads();
    if (frame == 900) run.startCharge();
    const int inCycle = frame % 1200;
    // Within each 1200-frame cycle, presses fall on the multiples of 33 from 200 to 891. Each is
    // released 8 frames later, by frame 899 at the latest.
    if (inCycle >= 200 && inCycle < 900 && inCycle % 33 == 0) run.press();
    if (inCycle >= 200 && inCycle < 910 && inCycle % 33 == 8) run.releaseCpr();
}

// Members that read state the record does not keep (press history, down
// time, potassium, hands-off count, the bedside action, the pacer).
const std::set<std::string> kUnstoredViews = {
    "cprRate",  "cprDepth",   "cprFeedback", "cprTone", "pauseTotal", "shiftCount", "roscP",
    "acidotic", "clearReady", "busy",        "pacing",  "kStage",     "kNote",      "wideQRS",
    "sineWave", "uWave",      "tPeak",       "qrsMs",   "qtMs",
};

std::string comparable(const CaseRun& run) {
    Json j = snapshotToJson(run.snapshot());
    for (const std::string& key : kUnstoredViews)
        j.erase(key);
    return toJsonText(j);
}

TEST(SavedRecord, ARestoredRunContinuesLikeTheOriginalForEveryRhythm) {
    std::mt19937 pick(2024);
    for (const content::RhythmInfo& info : content::rhythms()) {
        const std::string key(info.key);
        CaseRun original(key, "standard", 4242);
        int frame = 0;
        // The save frame is picked between 300 and 3600 from a fixed mt19937 seed, so the test
        // repeats. Ticking continues past that frame until no press is held and no timed action
        // runs, because press history and the bedside action are not stored.
        const int saveAt = std::uniform_int_distribution<int>(300, 3600)(pick);
        while (frame < saveAt || original.cprHolding || original.busy) {
            scriptedOps(original, frame);
            original.tick(kFrame);
            ++frame;
        }
        CaseRun copy = restore(original);
        // For 60 s both runs receive the same operations at the same frame numbers, and any
        // divergence is reported with the save frame.
        for (int i = 0; i < 60 * 60; ++i, ++frame) {
            scriptedOps(original, frame);
            scriptedOps(copy, frame);
            original.tick(kFrame);
            copy.tick(kFrame);
            // A difference in kept state persists, so twice a second is enough to see it.
            if (i % 30 != 0) continue;
            ASSERT_EQ(comparable(original), comparable(copy))
                << key << " diverged " << i << " frames after a save at " << saveAt;
        }
        EXPECT_EQ(comparable(original), comparable(copy)) << key;
        EXPECT_EQ(original.rng, copy.rng) << key;
    }
}

}  // namespace
}  // namespace orv
