/*
 * Tests the blood draw and lab sheet of CaseRun. lab() starts a 15 s draw that runs without a busy
 * action, and tick advances labProgress. On completion labDone, labResult, labReport and kNow are
 * set and a toast and a note are posted. Scenes without a laboratory refuse before touching the
 * generator, a finished sheet is not redrawn, and a restored run drops an interrupted draw but
 * keeps a stored sheet. The electrolyte panel and the potassium ECG stage follow kNow, so a
 * measurement or insulin changes both.
 */
#include "drug_fixture.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

using test::hasNote;
using test::hasToast;
using test::plainRun;

RunOptions inScene(const std::string& scene) {
    RunOptions options;
    options.scene = scene;
    return options;
}

// Frames from lab() until the sheet is back; -1 if it never comes within a minute.
int framesToResult(CaseRun& run, double dt) {
    run.lab();
    for (int frame = 1; frame * dt <= 60; ++frame) {
        run.tick(dt);
        if (run.labDone) return frame;
        EXPECT_TRUE(run.labDrawing);
    }
    return -1;
}

// Finds a sheet row by key; returns nullptr when there is no sheet or no row matches.
const LabRow* row(const CaseRun& run, const std::string& key) {
    if (!run.labReport) return nullptr;
    for (const LabRow& r : *run.labReport) {
        if (r.key == key) return &r;
    }
    return nullptr;
}

TEST(LabDraw, ASceneWithoutALaboratoryRefusesAndDrawsNothing) {
    for (const char* scene : {"field", "ambulance", "ward"}) {
        SCOPED_TRACE(scene);
        CaseRun run = plainRun("NSR", "standard", inScene(scene));
        run.events.clear();
        // Comparing the generator state shows that a refused draw consumes no random numbers.
        const auto rngBefore = run.rng;
        run.lab();
        EXPECT_FALSE(run.labDrawing);
        ASSERT_EQ(run.events.size(), 1u);
        EXPECT_EQ(run.events.front().type, "toast");
        EXPECT_EQ(run.events.front().kind, "warn");
        EXPECT_EQ(run.rng, rngBefore);
    }
    CaseRun field = plainRun("NSR", "standard", inScene("field"));
    field.lab();
    EXPECT_TRUE(hasToast(field, "现场 / 院前无化验设备，需转运或床旁血气", "warn"));
}

TEST(LabDraw, TheResultComesBackExactlyAfterFifteenSecondsOfFrames) {
    // The sheet arrives on the first frame whose summed time reaches 15 s: 900 frames at 1/60 and
    // 240 at 0.0625. At 0.08, frame 187 reaches only 14.96, so frame 188 (15.04) delivers it.
    const struct {
        double dt;
        int frames;
    } cases[] = {{1.0 / 60, 900}, {0.08, 188}, {0.0625, 240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        CaseRun run = plainRun("NSR", "standard", inScene("er"));
        EXPECT_EQ(framesToResult(run, c.dt), c.frames);
        EXPECT_FALSE(run.labDrawing);
        EXPECT_EQ(run.labProgress, 1);
        EXPECT_TRUE(run.labResult.has_value());
    }
}

TEST(LabDraw, StartsWithANoteAndLeavesTheBedsideFree) {
    CaseRun run = plainRun("VF");
    run.lab();
    EXPECT_TRUE(run.labDrawing);
    EXPECT_EQ(run.labProgress, 0);
    EXPECT_TRUE(hasNote(run, "抽血送检（15 秒）", "info"));
    EXPECT_FALSE(run.busy.has_value());
    test::advance(run, 6);
    // Progress is the drawn fraction: 6 of 15 s gives 0.4, and snapshot() reports the same value.
    EXPECT_NEAR(run.labProgress, 0.4, 1e-9);
    EXPECT_NEAR(run.snapshot().labProgress, 0.4, 1e-9);

    // A second press while drawing neither restarts nor doubles the draw.
    const size_t logged = run.log.size();
    run.lab();
    EXPECT_NEAR(run.labProgress, 0.4, 1e-9);
    EXPECT_EQ(run.log.size(), logged);
}

TEST(LabDraw, IsDrawnOnceAndReportedOnlyFromARunningDraw) {
    CaseRun run = plainRun("NSR");
    // finishLab without a running draw sets nothing.
    run.finishLab();  // nothing is being drawn yet
    EXPECT_FALSE(run.labDone);
    EXPECT_FALSE(run.labResult.has_value());

    run.lab();
    test::advance(run, 15);
    ASSERT_TRUE(run.labResult.has_value());
    const LabResult first = *run.labResult;
    const std::vector<LabRow> sheet = *run.labReport;
    const auto rngAfter = run.rng;
    // kNow is changed after the first result, so the checks below can show that a later lab() does
    // not overwrite it with the stored measurement.
    run.kNow = 3.2;  // as if insulin had been given since
    run.events.clear();

    // Once a sheet exists, lab() and finishLab emit no events, draw nothing from the generator and
    // leave the result as it was.
    run.lab();
    run.finishLab();
    EXPECT_TRUE(run.events.empty());
    EXPECT_EQ(run.rng, rngAfter);
    test::advance(run, 20);
    EXPECT_FALSE(run.labDrawing);
    EXPECT_EQ(run.labResult->k, first.k);
    EXPECT_EQ(run.labResult->hb, first.hb);
    EXPECT_EQ(run.labReport->size(), sheet.size());
    EXPECT_EQ(run.kNow, 3.2);
}

// Seed 42 with the table vitals: the eight values come from the generator in
// the order potassium, WBC, Hb, lactate, glucose, platelets, sodium, creatinine.
TEST(LabDraw, TheSheetListsEightRowsDrawnInOrder) {
    RunOptions options;
    options.jitter = false;
    // Seed 42 with jitter off gives fixed table vitals, so the drawn values are reproducible. The
    // sheet lists rows in a different order from the draw order given above.
    CaseRun run("NSR", "standard", 42, 71, false, options);
    run.events.clear();
    run.lab();
    test::advance(run, 15);

    const struct {
        const char* key;
        const char* name;
        const char* value;
        const char* unit;
        const char* ref;
        // bad is optional: true or false where a row is judged, and unset for the rows expected
        // with nullopt.
        std::optional<bool> bad;
    } rows[] = {
        {"wbc", "白细胞 WBC", "7.1", "×10⁹/L", "3.5–9.5", false},
        {"hb", "血红蛋白 HGB", "142", "g/L", "130–175", false},
        {"plt", "血小板 PLT", "296", "×10⁹/L", "125–350", std::nullopt},
        {"k", "血钾 K⁺", "4.2", "mmol/L", "3.5–5.5", false},
        {"na", "血钠 Na⁺", "139", "mmol/L", "137–147", std::nullopt},
        {"lac", "乳酸 Lac", "4.2", "mmol/L", "<2.0", true},
        {"glu", "血糖 Glu", "7.3", "mmol/L", "3.9–6.1", true},
        {"cr", "肌酐 Cr", "112", "μmol/L", "57–111", std::nullopt},
    };
    ASSERT_TRUE(run.labReport.has_value());
    ASSERT_EQ(run.labReport->size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const LabRow& got = (*run.labReport)[i];
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(got.key, rows[i].key);
        EXPECT_EQ(got.name, rows[i].name);
        EXPECT_EQ(got.value, rows[i].value);
        EXPECT_EQ(got.unit, rows[i].unit);
        EXPECT_EQ(got.ref, rows[i].ref);
        EXPECT_EQ(got.bad, rows[i].bad);
    }
    EXPECT_EQ(run.labResult->k, "4.2");
    EXPECT_EQ(run.labResult->hb, 142);
    // The measured potassium string also becomes kNow as a number.
    EXPECT_EQ(run.kNow, 4.2);
    EXPECT_TRUE(hasToast(run, "血常规已出结果（点按钮查看化验单）", "ok"));
    EXPECT_TRUE(hasNote(run, "血常规回报：K⁺ 4.2 mmol/L，Hb 142 g/L", "info"));
}

TEST(LabDraw, APotassiumCaseMeasuresItsOwnLevelAndTheEcgFollowsIt) {
    // Thirty seeds per case keep the measured potassium inside the case's range. An abnormal
    // potassium also turns the result toast to danger.
    const struct {
        const char* rhythm;
        double lo, hi;
    } cases[] = {{"HyperK", 6.4, 7.6}, {"HypoK", 2.4, 3.0}};
    for (const auto& c : cases) {
        for (std::int64_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(std::string(c.rhythm) + " seed " + std::to_string(seed));
            CaseRun run(c.rhythm, "standard", seed, 71, false, RunOptions{});
            run.lab();
            test::advance(run, 15);
            ASSERT_TRUE(run.labResult.has_value());
            const double k = std::stod(run.labResult->k);
            EXPECT_GE(k, c.lo);
            EXPECT_LE(k, c.hi);
            EXPECT_EQ(run.kNow, k);
            EXPECT_EQ(row(run, "k")->bad, true);
            EXPECT_TRUE(hasToast(run, "血常规已出结果（点按钮查看化验单）", "danger"));
        }
    }

    // The starting 6.8 shows a wide QRS; a measured 6.4 replaces it with peaked T waves.
    for (std::int64_t seed = 1; seed <= 500; ++seed) {
        // Searches for a seed that measures exactly 6.4, then checks that the ECG stage moves from
        // the 6.8 start to the measured level and that the panel reports 6.4.
        CaseRun run("HyperK", "standard", seed, 71, false, RunOptions{});
        EXPECT_EQ(run.potassiumEcgNow().stage, "QRS 增宽");
        run.lab();
        test::advance(run, 15);
        if (run.labResult->k != "6.4") continue;
        EXPECT_EQ(run.kNow, 6.4);
        EXPECT_EQ(run.potassiumEcgNow().stage, "T 波高尖");
        EXPECT_EQ(run.electrolyteReport().k, 6.4);
        return;
    }
    FAIL() << "no seed up to 500 measured 6.4";
}

TEST(LabDraw, ARestoredRunDrawsAfreshButKeepsAStoredSheet) {
    CaseRun run = plainRun("NSR");
    run.lab();
    test::advance(run, 6);
    auto restored = CaseRun::fromJSON(run.toJSON());
    ASSERT_TRUE(restored.has_value());
    CaseRun& back = restored->sim;
    // An in-progress draw is not restored, and time alone does not complete it. A new lab() starts
    // from zero and takes the full 188 frames at 0.08.
    EXPECT_FALSE(back.labDrawing);
    test::advance(back, 20);
    EXPECT_FALSE(back.labDone) << "an interrupted draw does not finish by itself";
    back.lab();
    EXPECT_TRUE(back.labDrawing);
    EXPECT_EQ(back.labProgress, 0);
    EXPECT_EQ(framesToResult(back, 0.08), 188);

    // A stored sheet is shown as stored, even when its potassium does not read.
    Json record = run.toJSON();
    // A stored sheet with an unreadable potassium and a one-row report survives restore. With
    // labDone set, a later lab() leaves it unchanged.
    record["labResult"] = {{"k", "high"}, {"hb", 120}};
    record["labDone"] = true;
    record["labDrawing"] = false;
    record["labReport"] = Json::array({{{"key", "k"}, {"name", "血钾 K⁺"}, {"value", "high"}}});
    auto damaged = CaseRun::fromJSON(record);
    ASSERT_TRUE(damaged.has_value());
    damaged->sim.lab();
    test::advance(damaged->sim, 20);
    ASSERT_EQ(damaged->sim.labReport->size(), 1u);
    EXPECT_EQ(damaged->sim.labReport->front().value, "high");
    EXPECT_FALSE(damaged->sim.labDrawing);
}

TEST(Electrolytes, FollowTheConditionAndTheCurrentPotassium) {
    // Hypokalaemia changes sodium, potassium, chloride and magnesium, the dialysis tag lowers only
    // calcium, and hyperkalaemia changes only potassium.
    const struct {
        const char* name;
        std::string rhythm;
        std::vector<std::string> tags;
        double na, k, cl, ca, mg;
    } cases[] = {
        {"sinus", "NSR", {}, 140, 4.1, 102, 2.25, 0.85},
        {"hypokalaemia from diarrhoea", "HypoK", {}, 132, 2.7, 108, 2.25, 0.62},
        {"dialysis patient", "NSR", {"dialysis"}, 137, 4.1, 102, 2.05, 0.85},
        {"hypokalaemia on dialysis", "HypoK", {"dialysis"}, 132, 2.7, 108, 2.05, 0.62},
        {"hyperkalaemia", "HyperK", {}, 140, 6.8, 102, 2.25, 0.85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.tags = c.tags;
        const Electrolytes e = plainRun(c.rhythm, "standard", options).electrolyteReport();
        EXPECT_EQ(e.na, c.na);
        EXPECT_DOUBLE_EQ(e.k, c.k);
        EXPECT_EQ(e.cl, c.cl);
        EXPECT_DOUBLE_EQ(e.ca, c.ca);
        EXPECT_DOUBLE_EQ(e.mg, c.mg);
    }

    CaseRun run = test::lineRun("HyperK");
    // Insulin lowers potassium by 0.4, from 6.8 to 6.4, which also moves the ECG stage to peaked T
    // waves.
    run.giveDrug("insulin");
    EXPECT_DOUBLE_EQ(run.electrolyteReport().k, 6.4);
    EXPECT_EQ(run.potassiumEcgNow().stage, "T 波高尖");
    run.kNow = 4.25;  // rounds half up, like every value on the panel
    EXPECT_DOUBLE_EQ(run.electrolyteReport().k, 4.3);
}

}  // namespace
}  // namespace orv
