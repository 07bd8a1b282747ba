/*
 * Tests how a run's rhythm and vitals move: entering a rhythm, drift toward targets under
 * compressions, treatments and complications, scheduled deterioration, the return-of-circulation
 * model, the handled checks and acidosis. Most cases use plainRun, so starting values come from
 * the tables. Several tests drive tickVitals alone, so that vitals settle without deterioration or
 * an outcome interfering.
 */
#include "engine/case_run.h"
#include "engine/rosc_model.h"
#include "run_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

using test::advance;
using test::kFrame;
using test::plainRun;

TEST(SetRhythm, EnteringARhythmSetsRateAndPressureAsItsRowSays) {
    struct Case {
        const char* from;
        const char* to;
        double hr, sbp, dbp;
        const char* base;
    };
    // Rate and pressure come from the entered rhythm's row. Only perfusing rhythms such as NSR or
    // STachy replace baseRhythm.
    const Case cases[] = {
        {"NSR", "VF", 78, 0, 0, "NSR"},               // VF keeps the rate it found
        {"NSR", "pVT", 150, 0, 0, "NSR"},             // pulseless: no pressure
        {"NSR", "VFlutter", 150, 0, 0, "NSR"},        // a row exists, but it is pulseless
        {"Tamponade", "NSR", 78, 118, 74, "NSR"},     // sinus rhythm becomes the base
        {"Tamponade", "PEA", 22, 0, 0, "Tamponade"},  // the condition stays underneath
        {"VF", "STachy", 120, 126, 78, "STachy"},
    };
    for (const Case& c : cases) {
        CaseRun run = plainRun(c.from);
        run.setRhythm(c.to);
        EXPECT_EQ(run.rhythm, c.to);
        EXPECT_EQ(run.hr, c.hr) << c.from << "→" << c.to;
        EXPECT_EQ(run.sbp, c.sbp) << c.from << "→" << c.to;
        EXPECT_EQ(run.dbp, c.dbp) << c.from << "→" << c.to;
        EXPECT_EQ(run.baseRhythm, c.base) << c.from << "→" << c.to;
    }
    CaseRun run = plainRun("NSR");
    run.events.clear();
    // The second argument announces the change: exactly one toast of kind danger is queued.
    run.setRhythm("VF", true);
    ASSERT_EQ(run.events.size(), 1u);
    EXPECT_EQ(run.events[0].type, "toast");
    EXPECT_EQ(run.events[0].msg, "病情变化：心室颤动");
    EXPECT_EQ(run.events[0].kind, "danger");
}

TEST(VitalDrift, CompressionsPullPulselessVitalsTowardTheirTargets) {
    CaseRun run = plainRun("VF", "demo");
    // 3600 frames at quality 0.3 let each vital settle on its compression target. The CO2 target
    // grows with quality: 10 + 14 × 0.3 = 14.2.
    for (int i = 0; i < 60 * 60; ++i) {
        run.cprHolding = true;
        run.cprQuality = 0.3;
        run.tickVitals(kFrame);
    }
    EXPECT_NEAR(run.sbp, 72, 0.01);
    EXPECT_NEAR(run.dbp, 40, 0.01);
    EXPECT_NEAR(run.spo2, 88, 0.01);
    EXPECT_NEAR(run.etco2, 10 + 14 * 0.3, 0.01);
    EXPECT_NEAR(run.rr, 10, 0.01);
}

TEST(VitalDrift, ChildrenAreCompressedEffectivelyAtALowerQuality) {
    CaseRun child = plainRun("VF", "standard", {}, 20, true);
    CaseRun adult = plainRun("VF");
    for (CaseRun* run : {&child, &adult}) {
        run->cprHolding = true;
        run->cprQuality = 0.2;
    }
    // At quality 0.2 the compressions count as effective for a 20 kg child, but not for an adult.
    EXPECT_TRUE(child.cprEffective());
    EXPECT_FALSE(adult.cprEffective());
}

TEST(VitalDrift, PerfusingRhythmsApproachTheirBaselineWithoutOvershoot) {
    CaseRun run = plainRun("NSR", "demo");
    run.sbp = 35;
    run.dbp = 20;
    run.spo2 = 60;
    double lastSbp = run.sbp;
    // Starting well below baseline, at steps of 0.08 s systolic pressure rises on every step and
    // never passes 118, nor saturation 98.
    for (int i = 0; i < 60 * 60; ++i) {
        run.tickVitals(0.08);
        ASSERT_LE(run.sbp, 118);
        ASSERT_GE(run.sbp, lastSbp);
        ASSERT_LE(run.spo2, 98);
        lastSbp = run.sbp;
    }
    EXPECT_NEAR(run.sbp, 118, 0.01);
    EXPECT_NEAR(run.spo2, 98, 0.01);
}

TEST(VitalDrift, TargetsFollowTreatmentsAndComplications) {
    struct Case {
        const char* name;
        const char* rhythm;
        void (*setup)(CaseRun&);
        double spo2, sbp;
    };
    // Each row applies a treatment or complication and checks where saturation and pressure settle
    // after 90 s in demo. For example, a bleed of amount 100 takes 18 off the saturation of 98,
    // and treated anaphylaxis stays at 62 until the oedema is relieved.
    const Case cases[] = {
        {"punctured pneumothorax", "Pneumo", [](CaseRun& r) { r.pneumoPunctured = true; }, 96, 112},
        {"treated heart failure", "HeartFail", [](CaseRun& r) { r.hfTreated = true; }, 96, 128},
        {"laryngeal oedema caps", "Anaphylaxis", [](CaseRun& r) { r.anaphylaxisTreated = true; }, 62, 108},
        {"oedema relieved", "Anaphylaxis",
         [](CaseRun& r) {
             r.anaphylaxisTreated = true;
             r.laryngealEdema = false;
         },
         96, 108},
        {"tube too deep", "NSR",
         [](CaseRun& r) {
             r.intubated = true;
             r.tubeDepthCm = 26;
         },
         88, 118},
        {"oxygen toxicity", "NSR", [](CaseRun& r) { r.oxygenToxic = true; }, 93, 118},
        {"uncontrolled bleed", "NSR",
         [](CaseRun& r) {
             r.bleed.active = true;
             r.bleed.amount = 100;
         },
         98 - 18, 118},
    };
    for (const Case& c : cases) {
        CaseRun run = plainRun(c.rhythm, "demo");
        c.setup(run);
        for (int i = 0; i < 60 * 90; ++i)
            run.tickVitals(kFrame);
        EXPECT_NEAR(run.spo2, c.spo2, 0.05) << c.name;
        EXPECT_NEAR(run.sbp, c.sbp, 0.05) << c.name;
    }
}

TEST(Deterioration, UntreatedRhythmsChangeOnTheirSchedule) {
    CaseRun vf = plainRun("VF");
    vf.events.clear();
    while (vf.rhythm == "VF" && vf.t < 60)
        vf.tick(kFrame);
    EXPECT_EQ(vf.rhythm, "Asystole");
    // Untreated VF becomes asystole after 55 s scaled by the deterioration factor, 55 / 1.346875 ≈
    // 40.8 s, and the timer restarts at 0.
    EXPECT_NEAR(vf.t, 55 / 1.346875, 0.02);
    EXPECT_EQ(vf.detTimer, 0);

    // NSR and HyperK keep their rhythm for 200 s, even at expert.
    for (const char* stable : {"NSR", "HyperK"}) {
        CaseRun run = plainRun(stable, "expert");
        advance(run, 200, 0.08);
        EXPECT_EQ(run.rhythm, stable);
    }

    CaseRun mi = plainRun("MI");
    mi.bicarbGiven = true;
    advance(mi, 120, 0.08);
    EXPECT_EQ(mi.rhythm, "MI") << "bicarbonate holds an infarct";
    CaseRun aspirin = plainRun("MI");
    aspirin.miTreated = true;
    advance(aspirin, 120, 0.08);
    EXPECT_NE(aspirin.rhythm, "MI") << "antiplatelets alone do not stop it";
}

TEST(Deterioration, TimeCarriesOverWhenATreatmentChangesTheRhythm) {
    CaseRun run = plainRun("pVT");
    advance(run, 10);
    // A rhythm change keeps the deterioration time already spent, so treatment does not restart
    // the schedule.
    const double carried = run.detTimer;
    run.setRhythm("VF");
    EXPECT_EQ(run.detTimer, carried);
}

TEST(RoscModel, WorkedExamplesGiveTheirProbabilityAndFactors) {
    RoscContext bare;
    bare.base = 0.34;
    bare.vfAmp = 0.92;
    // 0.34 minus 0.12 for an unhandled cause gives 0.22. Quality 0 adds nothing, and vfAmp 0.92
    // adds no factor.
    const RoscResult r = roscProbability(bare);
    EXPECT_NEAR(r.p, 0.22, 1e-12);
    EXPECT_EQ(r.factors, (std::vector<std::string>{"基础 34%", "按压质量 0%", "病因未处理 −12%"}));

    RoscContext down = bare;
    // 240 s of down time multiplies by exp(−240/240), shown as 0.37.
    down.downSeconds = 240;
    const RoscResult d = roscProbability(down);
    EXPECT_NEAR(d.p, 0.22 * std::exp(-1), 1e-12);
    EXPECT_EQ(d.factors.back(), "骤停时长 ×0.37");

    RoscContext full;
    full.base = 0.45;
    full.cprQuality = 0.8;
    full.causeHandled = true;
    full.amiodarone = 2;
    full.epiGiven = true;
    full.acidosis = true;
    full.tempC = 30;
    full.vfAmp = 0.2;
    full.downSeconds = 30;
    // The additive terms sum first, 0.45 + 0.24 + 0.18 + 0.12 + 0.04 = 1.03. The factors 0.55,
    // 0.80, 0.75 and exp(−30/240) ≈ 0.88 then bring it to about 0.30.
    const RoscResult f = roscProbability(full);
    EXPECT_EQ(f.factors,
              (std::vector<std::string>{"基础 45%", "按压质量 +24%", "可逆病因已处理 +18%",
                                        "胺碘酮 ×2 剂 +12%", "已给肾上腺素 +4%", "严重酸中毒 ×0.55",
                                        "低体温 ×0.80", "细颤 ×0.75", "骤停时长 ×0.88"}));
    const double expected = (0.45 + 0.24 + 0.18 + 0.12 + 0.04) * 0.55 * 0.8 * 0.75 * std::exp(-30.0 / 240);
    EXPECT_NEAR(f.p, expected, 1e-12);
    // Passing false skips the factor labels but gives the same probability.
    EXPECT_TRUE(roscProbability(full, false).factors.empty());
    EXPECT_EQ(roscProbability(full, false).p, f.p);

    RoscContext hopeless = bare;
    // 0.22 × exp(−12.5) is far below 0.05, so the result is held at 0.05.
    hopeless.downSeconds = 3000;
    EXPECT_EQ(roscProbability(hopeless).p, 0.05);
}

TEST(Handled, CausesAndConditionsAreJudgedOnTheirTreatment) {
    struct Case {
        const char* cause;
        void (*treat)(CaseRun&);
    };
    // Each cause is paired with the one flag that counts as treating it; before that flag is set,
    // the cause is unhandled.
    const Case cases[] = {
        {"hypovolemia", [](CaseRun& r) { r.transfused = true; }},
        {"tensionPneumo", [](CaseRun& r) { r.pneumoPunctured = true; }},
        {"tamponade", [](CaseRun& r) { r.tamponadePunctured = true; }},
        {"toxins", [](CaseRun& r) { r.antidoteGiven = true; }},
        {"thrombosisPulmonary", [](CaseRun& r) { r.thrombolysisGiven = true; }},
        {"thrombosisCoronary", [](CaseRun& r) { r.miTreated = true; }},
        {"hyperkalemia", [](CaseRun& r) { r.hyperKTreated = true; }},
        {"hypokalemia", [](CaseRun& r) { r.hypoKTreated = true; }},
        {"hypoxia", [](CaseRun& r) { r.bvmCount = 1; }},
        {"acidosis", [](CaseRun& r) { r.bicarbGiven = true; }},
        {"hypothermia", [](CaseRun& r) { r.rewarmLevel = 2; }},
    };
    for (const Case& c : cases) {
        RunOptions o;
        o.cause = c.cause;
        CaseRun run = plainRun("VF", "standard", o);
        EXPECT_FALSE(run.causeHandled()) << c.cause;
        c.treat(run);
        EXPECT_TRUE(run.causeHandled()) << c.cause;
    }
    RunOptions unknown;
    unknown.cause = "mystery";
    // A cause with no row counts as handled from the start.
    EXPECT_TRUE(plainRun("VF", "standard", unknown).causeHandled());

    CaseRun pneumo = plainRun("Pneumo");
    // A Pneumo run needs its puncture before the rhythm counts as handled, while VF counts as
    // handled without any treatment.
    EXPECT_FALSE(pneumo.rhythmHandled());
    pneumo.pneumoPunctured = true;
    EXPECT_TRUE(pneumo.rhythmHandled());
    EXPECT_TRUE(plainRun("VF").rhythmHandled());
}

TEST(Acidosis, DerivedFromConditionDownTimeAndRelief) {
    CaseRun run = plainRun("VF");
    EXPECT_FALSE(run.acidotic());
    // Down time of 26 s makes VF acidotic, and a relief of 10 lifts it. HyperK and the sepsis tag
    // are acidotic from the start.
    run.downTime = 26;
    EXPECT_TRUE(run.acidotic());
    run.acidRelief = 10;
    EXPECT_FALSE(run.acidotic());
    EXPECT_TRUE(plainRun("HyperK").acidotic());
    RunOptions sepsis;
    sepsis.tags = {"sepsis"};
    EXPECT_TRUE(plainRun("NSR", "standard", sepsis).acidotic());
}

}  // namespace
}  // namespace orv
