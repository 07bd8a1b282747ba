/*
 * Checks the airway reports a case run derives from its state: respiratory mechanics, ventilator
 * peak pressure and alarms, and the capnography label. Most rows set fields directly on a quiet
 * demo run through runWith and read a report at once, so each row ties one input combination to
 * its output. The last test round-trips a ventilated run through JSON and checks which airway
 * fields survive, which reset, and that the restored run keeps working.
 */
#include "airway_fixture.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

using test::advance;
using test::intubateNow;
using test::plainRun;

// Each note suffix is joined after a value, as in "auto-PEEP 20" + kTrapped, so a row fixes both
// the number and the wording.
const std::string kTrapped = " cmH₂O：呼气不完全，需降低呼吸频率或延长呼气时间";
const std::string kHigh = " cmH₂O：检查分泌物、支气管痉挛、气胸或人机对抗";
const std::string kApnea = "窒息报警：无有效通气，立即手动通气";
const std::string kWeakPsv = "PSV 下自主呼吸过弱，考虑改为 AC";

// The airway state a report reads, set directly on a quiet run.
struct Airway {
    const char* rhythm = "NSR";
    bool ventOn = false;
    double rr = 12;
    bool oedema = false;
    const char* pattern = "AC";
};

CaseRun runWith(const Airway& a) {
    CaseRun run = plainRun(a.rhythm, "demo");
    // intubated follows ventOn, so a row with the ventilator on also has its tube.
    run.intubated = a.ventOn;
    run.ventOn = a.ventOn;
    run.rr = a.rr;
    run.laryngealEdema = a.oedema;
    run.ventPattern = a.pattern;
    return run;
}

TEST(MechanicsReport, FollowsObstructionVentilatorAndRate) {
    const struct {
        Airway a;
        double compliance, resistance;
        int autoPeep;
        std::string note;
    } cases[] = {
        {{}, 60, 12, 0, "无明显气体陷闭"},
        {{"NSR", true, 12}, 45, 12, 0, "无明显气体陷闭"},
        {{"NSR", true, 30}, 45, 12, 20, "auto-PEEP 20" + kTrapped},
        {{"NSR", false, 30}, 60, 12, 0, "无明显气体陷闭"},
        {{"NSR", true, 16.5}, 45, 12, 5, "auto-PEEP 5" + kTrapped},  // 4.95 rounds to 5
        {{"NSR", true, 8}, 45, 12, 0, "无明显气体陷闭"},
        {{"NSR", false, 12, true}, 32, 22, 0, "无明显气体陷闭"},
        {{"NSR", true, 30, true}, 32, 22, 23, "auto-PEEP 23" + kTrapped},
        {{"Pneumo", true, 12}, 32, 22, 3, "无明显气体陷闭"},
        {{"Pneumo", false, 34}, 32, 22, 0, "无明显气体陷闭"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a.rhythm) + " vent " + std::to_string(c.a.ventOn) + " rr " +
                     std::to_string(c.a.rr) + " oedema " + std::to_string(c.a.oedema));
        const RespiratoryMechanics m = runWith(c.a).mechanicsReport();
        EXPECT_EQ(m.compliance, c.compliance);
        EXPECT_EQ(m.resistance, c.resistance);
        EXPECT_EQ(m.autoPeep, c.autoPeep);
        EXPECT_EQ(m.note, c.note);
    }
}

// Peak pressure reads whether or not the ventilator runs: 55 at rate 30 with oedema in both cases.
// Alarms sound only while it runs. High pressure trips at 43 but not at 38, apnoea at rate 0, and
// the PSV note at rate 5 but not at 6.
TEST(VentState, PeakPressureAndAlarmsWhileTheVentilatorRuns) {
    const struct {
        Airway a;
        int peak;
        bool high, apnea;
        std::vector<std::string> notes;
    } cases[] = {
        {{"NSR", true, 12}, 18, false, false, {}},
        {{"NSR", true, 30, true}, 55, true, false, {"气道高压 55" + kHigh}},  // 58.45 clamped
        {{"NSR", true, 30}, 43, true, false, {"气道高压 43" + kHigh}},
        {{"NSR", true, 26}, 38, false, false, {}},
        // The tension pneumothorax counts through the compliance only: 18 + 3.25.
        {{"Pneumo", true, 12}, 21, false, false, {}},
        {{"NSR", true, 0}, 18, false, true, {kApnea}},
        {{"NSR", true, 0, false, "PSV"}, 18, false, true, {kApnea, kWeakPsv}},
        {{"NSR", true, 5, false, "PSV"}, 18, false, false, {kWeakPsv}},
        {{"NSR", true, 6, false, "PSV"}, 18, false, false, {}},
        // Off: the pressure still reads, but nothing alarms.
        {{"NSR", false, 30, true}, 55, false, false, {}},
        {{"NSR", false, 0}, 14, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a.rhythm) + " vent " + std::to_string(c.a.ventOn) + " rr " +
                     std::to_string(c.a.rr) + " " + c.a.pattern);
        const VentState s = runWith(c.a).ventState();
        EXPECT_EQ(s.peak, c.peak);
        EXPECT_EQ(s.alarms.highPressure, c.high);
        EXPECT_FALSE(s.alarms.lowPressure) << "the circuit never reads below 15 while it runs";
        EXPECT_EQ(s.alarms.apnea, c.apnea);
        EXPECT_EQ(s.alarms.notes, c.notes);
    }
}

TEST(VentState, AnArrestOnTheVentilatorWithoutCompressionsRaisesApnoea) {
    // With asystole on the ventilator and no compressions, apnoea alarms, and the snapshot carries
    // the same notes.
    CaseRun run = plainRun("Asystole", "demo");
    intubateNow(run);
    run.toggleVent();
    advance(run, 2);
    VentState s = run.ventState();
    EXPECT_TRUE(s.alarms.apnea);
    EXPECT_EQ(s.alarms.notes, std::vector<std::string>{kApnea});
    EXPECT_EQ(run.snapshot().ventAlarmNotes, s.alarms.notes);

    run.setVentPattern("PSV");
    s = run.ventState();
    EXPECT_EQ(s.alarms.notes, (std::vector<std::string>{kApnea, kWeakPsv}));

    run.toggleVent();
    s = run.ventState();
    EXPECT_FALSE(s.alarms.apnea);
    EXPECT_TRUE(s.alarms.notes.empty());
}

TEST(Etco2Report, ReadsTheAirwayPulseAndCarbonDioxide) {
    const std::string bad = "无持续波形", chest = "按压相关波动", normal = "波形正常";
    const struct {
        const char* rhythm;
        bool tube, mask;
        double etco2;
        std::string label;
        bool isBad;
    } cases[] = {
        {"Asystole", false, true, 0, bad, true},     {"Asystole", true, false, 3, bad, true},
        {"Asystole", true, false, 4.99, bad, true},  {"Asystole", true, false, 5, chest, false},
        {"Asystole", true, false, 12, chest, false}, {"Asystole", false, false, 12, chest, false},
        {"NSR", true, false, 3, bad, true},          {"NSR", false, false, 38, normal, false},
        {"NSR", true, false, 38, normal, false},
    };
    // The rows fix the edges. With a tube, EtCO₂ under 5 reads bad for asystole and sinus alike.
    // From 5 up, a pulseless rhythm reads compression-related even with no airway, and sinus at 38
    // reads normal.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rhythm) + " tube " + std::to_string(c.tube) + " mask " +
                     std::to_string(c.mask) + " etco2 " + std::to_string(c.etco2));
        CaseRun run = plainRun(c.rhythm, "demo");
        run.intubated = c.tube;
        run.sgaPlaced = c.mask;
        run.etco2 = c.etco2;
        const Etco2Label e = run.etco2Report();
        EXPECT_EQ(e.label, c.label);
        EXPECT_EQ(e.bad, c.isBad);
        EXPECT_EQ(run.snapshot().etco2Label, c.label);
    }
    CaseRun run = plainRun("NSR", "demo");
    run.intubated = true;
    run.etco2 = 0;
    EXPECT_EQ(run.etco2Report().note, "提示食管插管或导管脱出，立即重新确认位置");
}

TEST(Etco2Report, FollowsTheAirwayAsItIsBuilt) {
    CaseRun mask = plainRun("Asystole", "demo");
    mask.sgaPlaced = true;
    // With only a mask, the asystolic value reads bad after one second, while a tube keeps it at
    // the compression level.
    advance(mask, 1);
    EXPECT_EQ(mask.etco2Report().label, "无持续波形");

    CaseRun tube = plainRun("Asystole", "demo");
    intubateNow(tube);
    advance(tube, 5);
    EXPECT_EQ(tube.etco2Report().label, "按压相关波动") << "the tube keeps EtCO2 up";

    CaseRun sinus = plainRun("NSR", "demo");
    EXPECT_EQ(sinus.etco2Report().label, "波形正常");
}

TEST(RestoredAirway, StartsWithoutConfirmationsAndKeepsWorking) {
    CaseRun run = plainRun("NSR");
    intubateNow(run);
    for (const char* key : {"etco2", "auscultation", "cxr"})
        run.confirmAirway(key);
    run.setTubeDepth(26);
    run.setVentPattern("PSV");
    run.setVentRate(30);
    run.toggleVent();
    advance(run, 10);

    // fromJSON yields an optional, and its sim member is moved out as the restored run.
    auto restored = CaseRun::fromJSON(run.toJSON());
    ASSERT_TRUE(restored.has_value());
    CaseRun back = std::move(restored->sim);
    EXPECT_TRUE(back.intubated);
    EXPECT_TRUE(back.ventOn);
    EXPECT_EQ(back.ventRate, 30);
    // Restoring keeps the tube, the ventilator and its rate, but drops the confirmations and
    // returns depth to 22 and mode to AC. The 26 cm and PSV set before saving are therefore lost.
    EXPECT_TRUE(back.airwayChecks.empty());
    EXPECT_FALSE(back.airwayConfirmed());
    EXPECT_EQ(back.tubeDepthCm, 22);
    EXPECT_EQ(back.ventPattern, "AC");

    advance(back, 5);
    // Five seconds on, the breathing rate has settled at the ventilator's 30, giving peak 43 and
    // auto-PEEP 20 as in the tables above.
    EXPECT_NEAR(back.rr, 30, 0.1);
    EXPECT_EQ(back.ventState().peak, 43);
    EXPECT_EQ(back.mechanicsReport().autoPeep, 20);
    EXPECT_EQ(back.etco2Report().label, "波形正常");
    back.toggleVent();
    EXPECT_FALSE(back.ventOn);
    back.toggleVent();
    EXPECT_TRUE(back.ventOn);
    EXPECT_EQ(back.mistakeCount, run.mistakeCount) << "the restored tube still counts";
}

}  // namespace
}  // namespace orv
