// Scripts that start from a catalogue case: built as the shell builds it,
// with the drawn patient in the output.
#include "tools/orv-sim/sim_script.h"

#include "sim_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace orv::sim {
namespace {

TEST(CaseScript, BuildsTheCaseRunWithItsSceneIdAndPatient) {
    // The "stemi" catalogue case sets the scene, rhythm and case id without the script naming
    // them. The drawn patient appears beside the record, with an age between 45 and 80 and a
    // weight equal to the record's `weightKg`.
    const Json out = run(Json::parse(R"({"case": "stemi", "steps": [{"snapshot": "start"}, {"tick": 31}]})"));
    EXPECT_EQ(out["snapshots"]["start"]["scene"], "cathlab");
    EXPECT_EQ(out["snapshots"]["start"]["rhythm"], "MI");
    EXPECT_EQ(out["record"]["caseId"], "stemi");
    const Json& patient = out["patient"];
    ASSERT_TRUE(patient.is_object());
    // Exactly four members, name, age, sex and weight, each checked here. Adding a member to the
    // drawn patient breaks this count.
    EXPECT_EQ(patient.size(), 4u);
    EXPECT_TRUE(patient["name"].is_string());
    EXPECT_GE(patient["age"].get<int>(), 45);
    EXPECT_LE(patient["age"].get<int>(), 80);
    EXPECT_EQ(out["record"]["weightKg"], patient["weight"]);
    EXPECT_TRUE(patient["sex"] == "男" || patient["sex"] == "女");
    // The scene line is expected as the second event, so any event logged ahead of it shifts this
    // index.
    EXPECT_EQ(out["events"][1]["msg"], "场景：导管室（DSA） —— 可即刻介入再灌注；抢救空间狭窄，团队已就位");
}

TEST(CaseScript, TheSameSeedDrawsTheSamePatientAndRun) {
    // Two runs of one script with seed 99 must produce equal patients and equal records, so the
    // draw depends only on the script. The neonatal case draws age 0 and starts at energy 50.
    const Json script = Json::parse(R"({"case": "peds-neonatal", "seed": 99, "steps": [{"tick": 5}]})");
    const Json a = run(script);
    const Json b = run(script);
    EXPECT_EQ(a["patient"], b["patient"]);
    EXPECT_EQ(a["record"], b["record"]);
    EXPECT_EQ(a["patient"]["age"], 0);
    EXPECT_EQ(a["record"]["energy"], 50);
}

TEST(CaseScript, HistoryTotalsSetTheSpeedFactorAndDifficultyTheLimit) {
    // Ten totals of 70 followed by a 0 give an `autoMul` of 1.15, while no history gives 1. Exam
    // difficulty sets `examLimit` to 180. A rhythm-only script has no `patient` member at all.
    Json script = Json::parse(R"({"case": "vf-witnessed", "difficulty": "exam",
                                  "historyTotals": [70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 0]})");
    const Json out = run(script);
    EXPECT_EQ(out["record"]["autoMul"], 1.15);
    EXPECT_EQ(out["final"]["examLimit"], 180);
    EXPECT_EQ(run(Json::parse(R"({"case": "vf-witnessed"})"))["record"]["autoMul"], 1);
    EXPECT_FALSE(run(Json::parse(R"({"rhythm": "VF"})")).contains("patient"));
}

TEST(CaseScript, MisusedCaseMembersGiveOneClearLine) {
    const struct {
        const char* script;
        const char* error;
    } rows[] = {
        {R"({"case": "vf-unwitnessed"})", "script: unknown case \"vf-unwitnessed\""},
        {R"({"case": 1})", "script: \"case\" must be a string"},
        {R"({"case": "stemi", "rhythm": "VF"})", "script: \"case\" sets the run up itself; drop \"rhythm\""},
        {R"({"case": "stemi", "weightKg": 80})",
         "script: \"case\" sets the run up itself; drop \"weightKg\""},
        {R"({"case": "stemi", "pediatric": true})",
         "script: \"case\" sets the run up itself; drop \"pediatric\""},
        {R"({"case": "stemi", "options": {}})", "script: \"case\" sets the run up itself; drop \"options\""},
        {R"({"case": "stemi", "record": {}})", "script: \"case\" sets the run up itself; drop \"record\""},
        {R"({"case": "stemi", "historyTotals": 80})",
         "script: \"historyTotals\" must be a list of numbers, newest first"},
        {R"({"case": "stemi", "historyTotals": [80, "90"]})",
         "script: \"historyTotals\" must be a list of numbers, newest first"},
        {R"({"rhythm": "VF", "historyTotals": [80]})", "script: \"historyTotals\" needs \"case\""},
        {R"({"case": "stemi", "difficulty": "hard"})", "script: unknown difficulty \"hard\""},
    };
    // A script that names a case may not also set rhythm, weight, paediatrics, options or a
    // record. `historyTotals` needs a case and must be a list of numbers. Each misuse fails with
    // exactly its line.
    for (const auto& row : rows) {
        std::string error;
        EXPECT_FALSE(runScript(Json::parse(row.script), error).has_value()) << row.script;
        EXPECT_EQ(error, row.error) << row.script;
    }
}

// The worked example in the scripts folder runs through the program itself.
TEST(CaseScript, TheWorkedExampleRunsThroughTheProgram) {
    // Runs the built program on the example file, with stderr merged into the captured text so
    // that a failure shows its message in the assertion output.
    const auto [status, text] =
        runCommand(std::string(ORV_SIM_PATH) + " " + ORV_SIM_SCRIPTS + "/case_stemi.json 2>&1");
    ASSERT_EQ(status, 0) << text;
    const auto out = parseJson(text);
    ASSERT_TRUE(out.has_value()) << text.substr(0, 200);
    EXPECT_EQ((*out)["record"]["caseId"], "stemi");
    EXPECT_EQ((*out)["snapshots"]["start"]["scene"], "cathlab");
    EXPECT_EQ((*out)["record"]["autoMul"], 1.15);
    EXPECT_TRUE((*out)["snapshots"]["before-branch"]["pads"].get<bool>());
    EXPECT_TRUE((*out)["patient"].is_object());
    // Pins the example's final time at 31 s within 0.05, so changing the example's ticks means
    // updating this value.
    EXPECT_NEAR((*out)["final"]["t"].get<double>(), 31, 0.05);
}

}  // namespace
}  // namespace orv::sim
