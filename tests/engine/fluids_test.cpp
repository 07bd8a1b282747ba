/*
 * Exercises CaseRun's volume paths. giveFluid and transfuseBlood start a timed busy action; when
 * it completes, it applies a pressure gain from volumeGain, adds to the crystalloid, colloid and
 * red-cell tally, and may set overload or a haemolytic mismatch. transfuse instead depends on
 * whether the scene has a blood bank. Each test starts from withLine, so event counts begin at
 * zero. Completion is reached by advancing frames or by calling tickBusy, and the tally, blood
 * type and flags are finally checked across a toJSON/fromJSON round trip.
 */
#include "engine/case_run.h"
#include "run_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::advance;
using test::countEvents;
using test::plainRun;

// A steady patient with a line in, events cleared.
CaseRun withLine(const std::string& rhythm = "NSR", double weightKg = 70, RunOptions options = {}) {
    CaseRun run = plainRun(rhythm, "demo", options, weightKg);
    run.iv = true;
    // Clearing the events means that countEvents and events.empty() see only what the test itself
    // triggered.
    run.events.clear();
    return run;
}

RunOptions inScene(const char* scene) {
    RunOptions o;
    o.scene = scene;
    return o;
}

// At 70 kg and SBP 60, base 10 gives 8 with nothing infused and 7 after 500 ml, while base 22
// gives 18 and 15. A normal SBP of 120 gives only 8, SBP 45 after 5000 ml gives 3, a 5 kg child
// gives 11 after 100 ml, and base 0 always gives 0.
TEST(VolumeGain, FollowsDeficitAndSaturation) {
    const struct {
        double weightKg, sbp, tallyMl, base;
        int gain;
    } cases[] = {
        {70, 60, 500, 10, 7}, {70, 60, 500, 22, 15}, {70, 60, 0, 10, 8},
        {70, 60, 0, 22, 18},  {70, 120, 0, 22, 8},   {70, 45, 5000, 22, 3},
        {5, 75, 100, 22, 11}, {70, 105, 0, 0, 0},    {70, 58, 500, 10, 7},
    };
    for (const auto& c : cases) {
        CaseRun run = withLine("NSR", c.weightKg);
        run.sbp = c.sbp;
        run.fluid.crystalMl = c.tallyMl;
        EXPECT_EQ(run.volumeGain(c.base), c.gain)
            << c.weightKg << " kg, sbp " << c.sbp << ", " << c.tallyMl << " ml, base " << c.base;
    }
    // Red cells count 300 ml a unit, colloid its millilitres.
    CaseRun run = withLine();
    run.sbp = 60;
    run.fluid.bloodUnits = 1;
    run.fluid.colloidMl = 200;
    EXPECT_EQ(run.volumeGain(10), 7);
}

// Each kind starts a 5 s busy action with one tear event, and a second order while busy does
// nothing. On completion the note shows the running total across kinds: 500, then 500 + 300 = 800,
// then 800 + one unit of 300 = 1100. Only blood sets transfused.
TEST(GiveFluid, TalliesEachKindAndNotesTheRunningTotal) {
    CaseRun run = withLine();
    const struct {
        const char* kind;
        const char* label;
        const char* note;
        double fluidMl;
        bool transfused;
    } steps[] = {
        {"crystal", "快速晶体液复苏", "晶体液 500 ml（累计 500 ml）", 500, false},
        {"colloid", "快速胶体复苏", "胶体 300 ml（累计 800 ml）", 800, false},
        {"blood", "快速血制品复苏", "红细胞 1 U（累计 1100 ml）", 1100, true},
    };
    int tears = 0;
    for (const auto& s : steps) {
        run.giveFluid(s.kind);
        EXPECT_EQ(countEvents(run, "tear"), ++tears) << s.kind;
        ASSERT_TRUE(run.busy.has_value()) << s.kind;
        EXPECT_EQ(run.busy->kind, "fluid");
        EXPECT_EQ(run.busy->label, s.label);
        EXPECT_EQ(run.busy->dur, 5);
        run.giveFluid("crystal");
        EXPECT_EQ(countEvents(run, "tear"), tears) << "busy: nothing";
        EXPECT_EQ(run.busy->label, s.label);
        // Advancing 5.05 s goes slightly past the 5 s duration, so the action completes despite
        // frame boundaries.
        advance(run, 5.05);
        EXPECT_EQ(run.log.back().msg, s.note);
        EXPECT_EQ(run.log.back().kind, "ok");
        EXPECT_EQ(run.snapshot().fluidMl, s.fluidMl);
        EXPECT_EQ(run.transfused, s.transfused) << s.kind;
    }
    EXPECT_EQ(run.fluid.crystalMl, 500);
    EXPECT_EQ(run.fluid.colloidMl, 300);
    EXPECT_EQ(run.fluid.bloodUnits, 1);
    EXPECT_FALSE(run.fluidOverload);
}

// Anaphylaxis holds SBP at 58, so any rise comes from the fluid alone; one crystalloid adds about
// 7 mmHg.
TEST(GiveFluid, RaisesASteadyPressureByItsGain) {
    // Anaphylaxis holds its systolic pressure at 58 until treated.
    CaseRun run = withLine("Anaphylaxis");
    advance(run, 2);
    ASSERT_NEAR(run.sbp, 58, 1e-6);
    run.giveFluid("crystal");
    // Ticking only while busy stops at completion, before any later drift can move the pressure.
    while (run.busy)
        run.tick(test::kFrame);
    EXPECT_NEAR(run.sbp, 65, 0.1);
}

// At 20 kg, the first 500 ml is 25 ml/kg and stays under the 40 ml/kg limit. The second brings the
// total to 1000 ml, which is 50 ml/kg, so overload sets, SpO₂ drops by exactly 6 and a danger note
// is logged.
TEST(GiveFluid, AChildOverloadsAtTheSecondCrystalloid) {
    CaseRun run = withLine("NSR", 20);
    run.giveFluid("crystal");
    advance(run, 5.05);
    EXPECT_FALSE(run.fluidOverload);
    EXPECT_EQ(run.log.back().msg, "晶体液 500 ml（累计 500 ml）");
    advance(run, 10);
    const double spo2 = run.spo2;
    run.giveFluid("crystal");
    run.tickBusy(5);
    EXPECT_TRUE(run.fluidOverload);
    EXPECT_DOUBLE_EQ(run.spo2, spo2 - 6);
    EXPECT_EQ(run.log.back().msg,
              "累计 1000 ml（50.0 ml/kg），超过 40 ml/kg，出现容量过负荷：肺水肿，SpO₂ 下降");
    EXPECT_EQ(run.log.back().kind, "danger");
    EXPECT_TRUE(run.snapshot().fluidOverload);
}

// Without a line, each of the three orders gives one warn toast and no busy action. With a line,
// misspelled, differently cased, empty or padded kinds and blood types are ignored and emit
// nothing.
TEST(GiveFluid, NeedsALineAndIgnoresUnknownKinds) {
    CaseRun noLine = plainRun("NSR", "demo");
    noLine.events.clear();
    noLine.giveFluid("crystal");
    noLine.transfuseBlood("O-");
    noLine.transfuse();
    ASSERT_EQ(noLine.events.size(), 3u);
    for (const RunEvent& e : noLine.events) {
        EXPECT_EQ(e.type, "toast");
        EXPECT_EQ(e.msg, "需要静脉或骨髓腔通路");
        EXPECT_EQ(e.kind, "warn");
    }
    EXPECT_FALSE(noLine.busy.has_value());

    CaseRun run = withLine();
    for (const char* typo : {"saline", "Crystal", ""})
        run.giveFluid(typo);
    for (const char* typo : {"O", "o-", "AB", "A+ "})
        run.transfuseBlood(typo);
    EXPECT_TRUE(run.events.empty());
    EXPECT_FALSE(run.busy.has_value());
}

// Rows: donor; columns: recipient, in the panel's order A+ A- B+ B- AB+ AB- O+ O-.
TEST(TransfuseBlood, CrossMatchFollowsAboAndRh) {
    // Each row gives one donor and each column one recipient; a '1' means compatible.
    const char* types[] = {"A+", "A-", "B+", "B-", "AB+", "AB-", "O+", "O-"};
    const char* matrix[] = {
        "10001000",  // A+
        "11001100",  // A-
        "00101000",  // B+
        "00111100",  // B-
        "00001000",  // AB+
        "00001100",  // AB-
        "10101010",  // O+
        "11111111",  // O-
    };
    // All 64 pairs use a fresh run. The 8 s cross-match completes within 8.05 s and sets exactly
    // one of transfused or bloodMismatch.
    for (int donor = 0; donor < 8; ++donor) {
        for (int recipient = 0; recipient < 8; ++recipient) {
            CaseRun run = withLine();
            run.patientBlood = types[recipient];
            run.transfuseBlood(types[donor]);
            ASSERT_TRUE(run.busy.has_value());
            advance(run, 8.05);
            const bool compatible = matrix[donor][recipient] == '1';
            EXPECT_EQ(run.bloodMismatch, !compatible) << types[donor] << " to " << types[recipient];
            EXPECT_EQ(run.transfused, compatible) << types[donor] << " to " << types[recipient];
        }
    }
}

// O- cells into a B- patient start an 8 s blood action with one tear event. On completion the
// pressure rises by volumeGain(22) taken at SBP 60, no random draw is made, the fluid tally stays
// at 0 and no mistake is counted.
TEST(TransfuseBlood, CompatibleCellsRaiseThePressureOutsideTheTallyWithoutADraw) {
    CaseRun run = withLine();
    run.patientBlood = "B-";
    run.transfuseBlood("O-");
    EXPECT_EQ(run.busy->kind, "blood");
    EXPECT_EQ(run.busy->label, "交叉配血 + 输血");
    EXPECT_EQ(run.busy->dur, 8);
    EXPECT_EQ(countEvents(run, "tear"), 1);
    run.sbp = 60;
    const int gain = run.volumeGain(22);
    // The generator is copied so the test can prove that a compatible unit consumes no draw.
    const SeededRng rng = run.rng;
    run.tickBusy(8);
    EXPECT_DOUBLE_EQ(run.sbp, 60 + gain);
    EXPECT_EQ(run.log.back().msg, "输注 O- 红细胞 1 U，血压回升（容量与血压非线性：越缺容量收益越大）");
    EXPECT_EQ(run.log.back().kind, "ok");
    EXPECT_EQ(run.rng, rng);
    EXPECT_EQ(run.snapshot().fluidMl, 0) << "cross-matched units stay out of the tally";
    EXPECT_EQ(run.mistakeCount, 0);
}

// A-, given to O+, always haemolyses. SBP goes 100 to 70, 40 to 18, and 10 stays 10; temperature
// goes 37 to 37.8, 41.5 to 42, and 42.5 stays 42.5. A single chance(0.5) draw decides VF with SBP
// 0, and each unit adds one mistake on top of the preset count.
TEST(TransfuseBlood, AnIncompatibleUnitCausesAHaemolyticReactionEveryTime) {
    const struct {
        double sbp, temp, sbpAfter, tempAfter;
    } cases[] = {{100, 37, 70, 37.8}, {40, 41.5, 18, 42}, {10, 42.5, 10, 42.5}};
    // Several generator states, so that both sides of the VF draw are seen.
    bool sawVf = false, sawNoVf = false;
    std::uint32_t state = 0;
    for (const auto& c : cases) {
        for (int unit = 1; unit <= 2; ++unit) {
            CaseRun run = withLine();
            run.patientBlood = "O+";
            run.mistakeCount = unit - 1;
            // Stepping the state gives each of the six runs a different generator state, so the
            // final check can require that both draw outcomes appeared.
            run.rng.setState(state += 0x9e3779b9u);
            run.transfuseBlood("A-");
            run.sbp = c.sbp;
            run.temp = c.temp;
            // A copy of the generator makes the same single draw, which predicts the outcome and
            // the state expected afterwards.
            SeededRng expected = run.rng;
            const bool vf = expected.chance(0.5);
            run.tickBusy(8);
            EXPECT_TRUE(run.bloodMismatch);
            EXPECT_FALSE(run.transfused);
            EXPECT_DOUBLE_EQ(run.sbp, vf ? 0 : c.sbpAfter) << c.sbp;
            EXPECT_DOUBLE_EQ(run.temp, c.tempAfter) << c.temp;
            EXPECT_EQ(run.rng, expected) << "exactly one draw";
            EXPECT_EQ(run.rhythm, vf ? "VF" : "NSR");
            EXPECT_EQ(run.mistakeCount, unit);
            EXPECT_EQ(run.events.back().type, "mistake");
            EXPECT_EQ(run.events.back().msg, "blood_mismatch");
            EXPECT_EQ(run.log.back().msg, "血型不合（供 A- / 受 O+）：急性溶血反应，血压骤降");
            EXPECT_EQ(run.log.back().kind, "danger");
            EXPECT_TRUE(run.snapshot().bloodMismatch);
            (vf ? sawVf : sawNoVf) = true;
        }
    }
    EXPECT_TRUE(sawVf && sawNoVf);
}

// Field and ambulance scenes have no bank. They apply crystalloid at once (100 to 108, 105 to 110,
// 115 unchanged, 60 to 68) with a warn toast, and the cause stays unhandled. ER and ICU start a 5
// s transfusion that on completion gives 100 to 122, 120 to 130 and leaves 140 unchanged, and it
// handles the hypovolemia cause. None of these adds to the fluid tally or emits a tear event.
TEST(Transfuse, DependsOnTheSceneBloodBank) {
    const struct {
        const char* scene;
        double sbp, immediate, completed;
        bool timed, transfused;
    } cases[] = {
        {"field", 100, 108, 108, false, false},  {"field", 105, 110, 110, false, false},
        {"field", 115, 115, 115, false, false},  {"er", 100, 100, 122, true, true},
        {"er", 120, 120, 130, true, true},       {"icu", 140, 140, 140, true, true},
        {"ambulance", 60, 68, 68, false, false},
    };
    for (const auto& c : cases) {
        RunOptions o = inScene(c.scene);
        o.cause = "hypovolemia";
        CaseRun run = withLine("NSR", 70, o);
        run.sbp = c.sbp;
        run.transfuse();
        EXPECT_DOUBLE_EQ(run.sbp, c.immediate) << c.scene << " " << c.sbp;
        EXPECT_EQ(run.busy.has_value(), c.timed) << c.scene;
        EXPECT_EQ(countEvents(run, "tear"), 0);
        if (c.timed) {
            EXPECT_EQ(run.busy->kind, "transfuse");
            EXPECT_EQ(run.busy->label, "输血／补液");
            EXPECT_EQ(run.busy->dur, 5);
            run.tickBusy(5);
            EXPECT_EQ(run.log.back().msg, "输血补液完成，血压回升");
        } else {
            const std::string toast = std::string(run.sceneLabel()) + "无血库，只能先晶体液扩容";
            EXPECT_EQ(run.events.front().msg, toast);
            EXPECT_EQ(run.events.front().kind, "warn");
            EXPECT_EQ(run.log.back().msg, "输注晶体液（非血制品）");
            EXPECT_EQ(run.log.back().kind, "warn");
        }
        EXPECT_DOUBLE_EQ(run.sbp, c.completed) << c.scene << " " << c.sbp;
        EXPECT_EQ(run.transfused, c.transfused) << c.scene;
        EXPECT_EQ(run.causeHandled(), c.transfused) << c.scene;
        EXPECT_EQ(run.snapshot().fluidMl, 0) << c.scene;
    }
    CaseRun field = withLine("NSR", 70, inScene("field"));
    EXPECT_EQ(std::string(field.sceneLabel()) + "无血库，只能先晶体液扩容",
              "现场 / 院前无血库，只能先晶体液扩容");

    // Crystalloid in the field needs no free hands; the bank's transfusion waits for them.
    field.attachPads();
    field.sbp = 90;
    field.transfuse();
    EXPECT_EQ(field.sbp, 98);
    EXPECT_EQ(field.busy->kind, "pads");
    CaseRun er = withLine();
    er.attachPads();
    er.events.clear();
    er.transfuse();
    EXPECT_TRUE(er.events.empty());
    EXPECT_EQ(er.busy->kind, "pads");
}

// The blood type, the tally and two flags survive the round trip, and the restored fluidMl is 1000
// + 300 + 2 × 300 = 1900. bloodMismatch is not restored. Unknown, lowercase, empty or numeric
// types all restore as O+.
TEST(FluidRecord, TallyTypeAndFlagsSurviveARestoreAndAStrangeTypeBecomesOPositive) {
    CaseRun run = withLine();
    run.patientBlood = "AB-";
    run.fluid = FluidTally{1000, 300, 2};
    run.fluidOverload = true;
    run.transfused = true;
    run.bloodMismatch = true;
    auto restored = CaseRun::fromJSON(run.toJSON());
    ASSERT_TRUE(restored.has_value());
    const CaseRun& back = restored->sim;
    EXPECT_EQ(back.patientBlood, "AB-");
    EXPECT_EQ(back.fluid.crystalMl, 1000);
    EXPECT_EQ(back.fluid.colloidMl, 300);
    EXPECT_EQ(back.fluid.bloodUnits, 2);
    EXPECT_TRUE(back.fluidOverload);
    EXPECT_TRUE(back.transfused);
    EXPECT_FALSE(back.bloodMismatch) << "not part of the record";
    EXPECT_EQ(back.snapshot().fluidMl, 1900);

    for (const Json& strange : {Json("C+"), Json("ab-"), Json(""), Json(7)}) {
        Json j = run.toJSON();
        j["patientBlood"] = strange;
        auto r = CaseRun::fromJSON(j);
        ASSERT_TRUE(r.has_value()) << strange.dump();
        EXPECT_EQ(r->sim.patientBlood, "O+") << strange.dump();
    }
}

}  // namespace
}  // namespace orv
