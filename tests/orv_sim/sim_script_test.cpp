/*
 * Drives the headless simulator through `runScript` with scripts loaded from the scripts folder or
 * built inline, and checks the snapshots, results, events, log and record it returns. A script is
 * either a fresh run (`rhythm`, `difficulty`, `seed`, `options`) or a saved `record` to restore,
 * followed by `steps`. Ops that answer add an entry with `op` and `result` to `results`; the
 * others add nothing. A bad script yields no output and a single error line prefixed by where it
 * failed. `runProgram` covers the built executable: it writes the script to a temporary file and
 * reads back the exit status and standard error.
 */
#include "tools/orv-sim/sim_script.h"

#include "sim_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace orv::sim {
namespace {

// Reads the whole file through `rdbuf` before parsing. A file that does not parse is reported by
// name and gives a null Json, so the test carries on and fails at its own later checks rather than
// stopping here.
Json loadScript(const std::string& name) {
    std::ifstream in(std::string(ORV_SIM_SCRIPTS) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    auto j = parseJson(text.str());
    EXPECT_TRUE(j.has_value()) << name;
    return j.value_or(Json());
}

// Nobody acts, so VF has decayed to asystole by the one-minute snapshot and the run ends in death
// at 111.4 s, within 0.05 s. The first event announces the case and the last one is the outcome.
TEST(SimScript, AStandardVfRunWithoutHelpDiesOfBrainDeathNear111Seconds) {
    const Json out = run(loadScript("vf_standard_death.json"));
    EXPECT_EQ(out["snapshots"]["start"]["rhythm"], "VF");
    EXPECT_EQ(out["snapshots"]["one-minute"]["rhythm"], "Asystole");
    EXPECT_EQ(out["final"]["outcome"], "death");
    EXPECT_NEAR(out["final"]["t"].get<double>(), 111.4, 0.05);
    EXPECT_EQ(out["record"]["outcomeReason"], "脑死亡不可逆");
    const Json& events = out["events"];
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["msg"], "病例开始：心室颤动");
    EXPECT_EQ(events.back()["type"], "outcome");
    // The run ends in asystole: no ventilation counts, a missed shock does not.
    EXPECT_EQ(out["record"]["mistakeCount"], 1);
}

// The record from the first run becomes the whole input of the second. The clock must resume
// exactly: final time equals the first final time plus 10, within 1e-6. `defibAttempts` stays 1,
// so the count survives the round trip and the ten idle seconds add no shock.
TEST(SimScript, ShockThenSaveThenRestoreContinuesTheRun) {
    const Json first = run(loadScript("vf_shock_and_save.json"));
    EXPECT_EQ(first["snapshots"]["after-shock"]["rhythm"], "NSR");
    EXPECT_TRUE(first["final"]["hasPulse"].get<bool>());
    EXPECT_EQ(first["record"]["caseId"], "vf-witnessed");

    // Only `steps` is added: a script that gives `record` may not also give `rhythm`, `difficulty`
    // or `seed`, as the malformed-script table shows.
    Json resume = {{"record", first["record"]}, {"steps", Json::array({Json{{"tick", 10}}})}};
    const Json second = run(resume);
    EXPECT_NEAR(second["final"]["t"].get<double>(), first["final"]["t"].get<double>() + 10, 1e-6);
    EXPECT_EQ(second["final"]["rhythm"], "NSR");
    EXPECT_EQ(second["record"]["defibAttempts"], 1);
}

TEST(SimScript, ResultsOfAnsweringOpsAreReported) {
    // `aedAnalyze` is an answering op, so this one-step script yields exactly one result.
    const Json out = run(Json::parse(R"({"rhythm":"pVT","steps":[{"op":"aedAnalyze"}]})"));
    ASSERT_EQ(out["results"].size(), 1u);
    EXPECT_EQ(out["results"][0]["result"]["text"], "AED：建议电击（可除颤心律）");
}

// Three ops but two results: `startPump` adds no entry, so the second result belongs to
// `adminStatus`. The drug order is refused with `ok` false because no IV or IO line was placed
// first.
TEST(SimScript, DrugOrdersAnswerWithTheirEcho) {
    const Json out = run(Json::parse(R"({"rhythm":"VF","steps":[{"op":"giveDrug","args":["epi"]},
        {"op":"startPump","args":["dopamine",5]},{"op":"adminStatus","args":["epi"]}]})"));
    ASSERT_EQ(out["results"].size(), 2u);
    EXPECT_EQ(out["results"][0]["result"]["ok"], false) << "no line yet";
    EXPECT_EQ(out["results"][0]["result"]["msg"], "没有通路，无法给药（先建 IV 或 IO）");
    EXPECT_EQ(out["results"][1]["op"], "adminStatus");
}

// The tourniquet takes time: at the `tourniquet-on` snapshot the bleed is not yet controlled and
// the busy label shows the task under way. A later snapshot shows it controlled, and the run has
// no outcome. The lost amount is pinned at 27, within 0.02. `volumeGain` is the script's only
// answering op and returns an integer.
TEST(SimScript, ATraumaBleedStoppedByATourniquetRunsOn) {
    const Json out = run(loadScript("trauma_bleed_tourniquet.json"));
    EXPECT_TRUE(out["snapshots"]["start"]["bleeding"].get<bool>());
    EXPECT_FALSE(out["snapshots"]["tourniquet-on"]["bleedingControlled"].get<bool>());
    EXPECT_EQ(out["snapshots"]["tourniquet-on"]["busy"]["label"], "止血带加压");
    EXPECT_TRUE(out["snapshots"]["controlled"]["bleedingControlled"].get<bool>());
    EXPECT_TRUE(out["final"]["outcome"].is_null());
    EXPECT_NEAR(out["record"]["bleed"]["amount"].get<double>(), 27, 0.02);
    ASSERT_EQ(out["results"].size(), 1u);
    EXPECT_EQ(out["results"][0]["op"], "volumeGain");
    EXPECT_TRUE(out["results"][0]["result"].is_number_integer());
}

// Each bad step is the only step of an NSR run, so every error carries the prefix "step 1: ". The
// run after the table shows the same ops succeeding: a neck bleed held by pressure is controlled
// 5.1 s later, and `volumeGain` of 22 answers exactly 8 for this weight, these options and this
// timing.
TEST(SimScript, HaemorrhageOpsCheckTheirArguments) {
    const struct {
        const char* step;
        const char* error;
    } cases[] = {
        {R"({"op":"startBleeding","args":["pelvis"]})", "op \"startBleeding\": site must be thigh or neck"},
        {R"({"op":"startBleeding"})", "op \"startBleeding\": argument 1 must be a string"},
        {R"({"op":"controlBleeding","args":["clamp"]})", "op \"controlBleeding\": unknown method \"clamp\""},
        {R"({"op":"giveFluid","args":["saline"]})", "op \"giveFluid\": unknown fluid kind \"saline\""},
        {R"({"op":"transfuseBlood","args":["C+"]})", "op \"transfuseBlood\": unknown blood type \"C+\""},
        {R"({"op":"transfuseBlood","args":["O-","A+"]})", "op \"transfuseBlood\": takes at most 1 argument"},
        {R"({"op":"volumeGain","args":["ten"]})", "op \"volumeGain\": argument 1 must be a number"},
        {R"({"op":"applyTourniquet","args":[true]})", "op \"applyTourniquet\": takes at most 0 arguments"},
    };
    for (const auto& c : cases) {
        const Json script = {{"rhythm", "NSR"}, {"steps", Json::array({Json::parse(c.step)})}};
        std::string error;
        EXPECT_FALSE(runScript(script, error).has_value()) << c.step;
        EXPECT_EQ(error, std::string("step 1: ") + c.error) << c.step;
    }
    const Json ok = run(Json::parse(R"({"rhythm":"NSR","weightKg":70,"options":{"jitter":false},
        "steps":[{"op":"startBleeding","args":["neck"]},{"op":"controlBleeding","args":["pressure"]},
                 {"tick":5.1},{"op":"volumeGain","args":[22]}]})"));
    EXPECT_TRUE(ok["final"]["bleedingControlled"].get<bool>());
    EXPECT_EQ(ok["results"][0]["result"], 8);
}

// An abandoned run ends in death, so `postCare` returns the death panel: four criteria, three
// family choices, no checklist items and a null `doneLine`. `familyChoice` then answers with the
// chosen key and its feedback, which makes two results in all.
TEST(SimScript, AbandonedRunOffersTheFamilyExercise) {
    const Json out = run(loadScript("vf_abandon_family_talk.json"));
    EXPECT_EQ(out["final"]["outcome"], "death");
    ASSERT_EQ(out["results"].size(), 2u);
    const Json& panel = out["results"][0]["result"];
    EXPECT_EQ(out["results"][0]["op"], "postCare");
    EXPECT_EQ(panel["kind"], "death");
    ASSERT_EQ(panel["criteria"].size(), 4u);
    EXPECT_EQ(panel["criteria"][1], "心电监护呈直线（至少 2 个导联、持续 2 分钟以上）");
    ASSERT_EQ(panel["choices"].size(), 3u);
    EXPECT_EQ(panel["choices"][0]["key"], "empathy");
    EXPECT_EQ(panel["choices"][2]["button"], "「情况还在观察，稍后再说。」（回避）");
    EXPECT_TRUE(panel["doneLine"].is_null());
    EXPECT_FALSE(panel.contains("items"));
    EXPECT_EQ(out["results"][1]["result"], Json({{"key", "blunt"},
                                                 {"feedback",
                                                  "不推荐。直接说「人死了」缺乏缓冲，家属易出现强烈应激；应先"
                                                  "确认身份、用清晰但不冰冷的语言告知。"}}));
}

// A saved run whose record ends with `outcome`, to restore with `steps`.
Json restoredWithOutcome(const Json& outcome, const Json& steps) {
    // The record comes from a short VF run, and its outcome is then overwritten. The restored run
    // therefore starts as if it had ended that way, without simulating a way there.
    Json record = run(Json::parse(R"({"rhythm":"VF","steps":[{"tick":5}]})"))["record"];
    record["outcome"] = outcome;
    return {{"record", record}, {"steps", steps}};
}

// After ROSC, `postCare` shows a seven-item checklist with nothing ticked. Each `togglePostCare`
// answers with the current ticked ids, the summary and the done line. Worked through: ttm gives
// [ttm] 1/7, icu gives [ttm, icu] 2/7, and ttm again clears it, leaving [icu] 1/7.
TEST(SimScript, CareChecklistTicksLiveBesideTheRun) {
    const Json out = run(restoredWithOutcome("rosc", Json::parse(R"([
        {"op":"postCare"}, {"op":"togglePostCare","args":["ttm"]}, {"op":"togglePostCare","args":["icu"]},
        {"op":"togglePostCare","args":["ttm"]}, {"op":"postCare"}])")));
    const Json& results = out["results"];
    ASSERT_EQ(results.size(), 5u);
    const Json& first = results[0]["result"];
    EXPECT_EQ(first["kind"], "care");
    ASSERT_EQ(first["items"].size(), 7u);
    EXPECT_EQ(first["items"][0], Json({{"id", "ttm"},
                                       {"text", "目标温度管理（TTM）32–36 ℃，持续至少 24 小时"},
                                       {"hint", "不要用冰水快速降温到 32 ℃ 以下"},
                                       {"ticked", false}}));
    EXPECT_EQ(first["summary"], "已完成 0/7 项。");
    EXPECT_TRUE(first["doneLine"].is_null());
    EXPECT_FALSE(first.contains("choices"));

    const struct {
        Json ticked;
        const char* summary;
        const char* doneLine;
    } toggles[] = {
        {{"ttm"}, "已完成 1/7 项。", "复苏后处理已完成 1 项"},
        {{"ttm", "icu"}, "已完成 2/7 项。", "复苏后处理已完成 2 项"},
        {{"icu"}, "已完成 1/7 项。", "复苏后处理已完成 1 项"},
    };
    // Offset by one because `results[0]` is the opening `postCare` panel.
    for (std::size_t i = 0; i < std::size(toggles); ++i) {
        const Json& r = results[i + 1]["result"];
        EXPECT_EQ(r["ticked"], toggles[i].ticked) << i;
        EXPECT_EQ(r["summary"], toggles[i].summary) << i;
        EXPECT_EQ(r["doneLine"], toggles[i].doneLine) << i;
    }
    // icu is the seventh item: it is still ticked at the end, while ttm, the first item, was
    // toggled twice and so is clear.
    const Json& last = results[4]["result"];
    EXPECT_EQ(last["items"][0]["ticked"], false);
    EXPECT_EQ(last["items"][6]["ticked"], true);
    // The panel reads the run and leaves it as it was.
    const Json untouched = run(restoredWithOutcome("rosc", Json::array()));
    EXPECT_EQ(out["record"], untouched["record"]);

    std::string error;
    // Care item ids match case-sensitively: "TTM" is refused while "ttm" above is accepted.
    EXPECT_FALSE(
        runScript(restoredWithOutcome("rosc", Json::parse(R"([{"op":"togglePostCare","args":["TTM"]}])")),
                  error)
            .has_value());
    EXPECT_EQ(error, "step 1: op \"togglePostCare\": unknown care item \"TTM\"");
}

TEST(SimScript, RunsWithoutAPanelOutcomeShowNone) {
    // Null, an unknown string and an empty string all give a result that is exactly these two
    // members, with no items or choices.
    for (const Json& outcome : {Json(nullptr), Json("rosc?"), Json("")}) {
        const Json out = run(restoredWithOutcome(outcome, Json::parse(R"([{"op":"postCare"}])")));
        EXPECT_EQ(out["results"][0]["result"], Json({{"kind", "none"}, {"doneLine", nullptr}})) << outcome;
    }
}

// Each malformed script must fail with exactly its line. The prefix names the stage: "script:" for
// top-level members, "record:" for a restore, "options.vitals:" for forced vitals, and a 1-based
// "step N:" that also counts tick steps, which is why the bad `setEnergy` is step 2. `tick` 40000
// s is over the ten-hour cap of 36000 s. `dt` must lie in (0, 0.08]. Panel ops are refused until
// their outcome: after `abandon` the care checklist is still refused, while the family exercise
// becomes available and checks its argument.
TEST(SimScript, MalformedScriptsGiveOneClearLine) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {R"([1,2])", "script: must be a JSON object"},
        {R"({"rhythm":"Wobble"})", "script: \"rhythm\" must be a rhythm key, got \"Wobble\""},
        {R"({"rhythm":"VF","difficulty":"hard"})", "script: unknown difficulty \"hard\""},
        {R"({"rhythm":"VF","colour":"red"})", "script: unknown member \"colour\""},
        {R"({"rhythm":"VF","steps":[{"op":"fly"}]})", "step 1: unknown op \"fly\""},
        {R"({"rhythm":"VF","steps":[{"tick":1},{"op":"setEnergy","args":["high"]}]})",
         "step 2: op \"setEnergy\": argument 1 must be a number"},
        {R"({"rhythm":"VF","steps":[{"op":"press","args":[1]}]})",
         "step 1: op \"press\": takes at most 0 arguments"},
        {R"({"rhythm":"VF","steps":[{"tick":-1}]})", "step 1: time must not be negative"},
        {R"({"rhythm":"VF","steps":[{"tick":1,"dt":0.5}]})",
         "step 1: \"dt\" must be above 0 and at most 0.08"},
        {R"({"rhythm":"VF","steps":[{"tick":40000}]})",
         "step 1: the script runs longer than ten simulated hours"},
        {R"({"rhythm":"VF","steps":[{"wait":1}]})",
         "step 1: a step needs \"tick\", \"op\", \"snapshot\" or \"repeat\" with \"steps\""},
        {R"({"rhythm":"VF","steps":[{"op":"setRhythm","args":["XX"]}]})",
         "step 1: op \"setRhythm\": unknown rhythm \"XX\""},
        {R"({"record":{"rhythm":"VF"}})", "record: 存档记录字段缺失或类型错误：scene"},
        {R"({"record":{},"rhythm":"VF"})",
         "script: give either \"record\" or \"rhythm\"/\"difficulty\"/\"seed\", not both"},
        {R"({"rhythm":"VF","options":{"vitals":{"hr":"fast"}}})", "options.vitals: \"hr\" must be a number"},
        {R"({"rhythm":"VF","steps":[{"op":"postCare","args":["care"]}]})",
         "step 1: op \"postCare\": takes at most 0 arguments"},
        {R"({"rhythm":"VF","steps":[{"op":"togglePostCare","args":["ttm"]}]})",
         "step 1: op \"togglePostCare\": the care checklist shows only after ROSC"},
        {R"({"rhythm":"VF","steps":[{"op":"abandon"},{"op":"togglePostCare","args":["ttm"]}]})",
         "step 2: op \"togglePostCare\": the care checklist shows only after ROSC"},
        {R"({"rhythm":"VF","steps":[{"op":"togglePostCare"}]})",
         "step 1: op \"togglePostCare\": argument 1 must be a string"},
        {R"({"rhythm":"VF","steps":[{"op":"familyChoice","args":["blunt"]}]})",
         "step 1: op \"familyChoice\": the family exercise shows only after a death"},
        {R"({"rhythm":"VF","steps":[{"op":"abandon"},{"op":"familyChoice","args":["shrug"]}]})",
         "step 2: op \"familyChoice\": unknown family choice \"shrug\""},
        {R"({"rhythm":"VF","steps":[{"op":"abandon"},{"op":"familyChoice","args":["blunt","avoid"]}]})",
         "step 2: op \"familyChoice\": takes at most 1 argument"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(runScript(Json::parse(c.script), error).has_value()) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

// The anaphylaxis script meets an obstructed airway first, which is the event after the case
// start. It ends cricothyrotomised after two bag-valve-mask attempts, intubated, ventilated and
// confirmed, with no mistakes. Its three answering ops return exact objects, so any change to the
// ventilator model shows up here.
TEST(SimScript, AnAnaphylacticAirwayIsOpenedIntubatedAndVentilated) {
    const Json out = run(loadScript("anaphylaxis_airway.json"));
    const Json& events = out["events"];
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1]["msg"], "气道梗阻／面罩漏气，通气无效");
    EXPECT_EQ(out["record"]["cricDone"], true);
    EXPECT_EQ(out["record"]["bvmCount"], 2);
    const Json& ventilated = out["snapshots"]["ventilated"];
    EXPECT_TRUE(ventilated["intubated"].get<bool>());
    EXPECT_TRUE(ventilated["vent"].get<bool>());
    EXPECT_TRUE(ventilated["airwayConfirmed"].get<bool>());
    EXPECT_EQ(out["record"]["mistakeCount"], 0);

    const Json& results = out["results"];
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(
        results[0]["result"],
        Json::parse(
            R"({"peak":24,"alarms":{"highPressure":false,"lowPressure":false,"apnea":false,"notes":[]}})"));
    EXPECT_EQ(results[1]["result"],
              Json::parse(R"({"compliance":45,"resistance":12,"autoPeep":4,"note":"无明显气体陷闭"})"));
    EXPECT_EQ(results[2]["result"]["label"], "波形正常");
    EXPECT_EQ(results[2]["result"]["bad"], false);
}

TEST(SimScript, AirwayOpsRefuseBadArguments) {
    const struct {
        const char* step;
        const char* error;
    } cases[] = {
        {R"({"op":"cricothyrotomy","args":["scalpel"]})",
         "op \"cricothyrotomy\": kind must be needle or surgical"},
        {R"({"op":"cricothyrotomy","args":[1]})", "op \"cricothyrotomy\": argument 1 must be a string"},
        {R"({"op":"confirmAirway","args":["xray"]})",
         "op \"confirmAirway\": key must be etco2, auscultation or cxr"},
        {R"({"op":"confirmAirway"})", "op \"confirmAirway\": argument 1 must be a string"},
        {R"({"op":"setTubeDepth","args":["deep"]})", "op \"setTubeDepth\": argument 1 must be a number"},
        {R"({"op":"setVentRate","args":[0]})", "op \"setVentRate\": rate must be above 0"},
        {R"({"op":"setVentRate","args":[12,16]})", "op \"setVentRate\": takes at most 1 argument"},
        {R"({"op":"setVentPattern","args":["HFOV"]})",
         "op \"setVentPattern\": unknown ventilator mode \"HFOV\""},
        {R"({"op":"toggleVent","args":[true]})", "op \"toggleVent\": takes at most 0 arguments"},
        {R"({"op":"ventState","args":["now"]})", "op \"ventState\": takes at most 0 arguments"},
    };
    for (const auto& c : cases) {
        // The step text is spliced raw into the script text, so each table entry must be exactly
        // one JSON object.
        const Json script = Json::parse(std::string(R"({"rhythm":"NSR","steps":[)") + c.step + "]}");
        std::string error;
        EXPECT_FALSE(runScript(script, error).has_value()) << c.step;
        EXPECT_EQ(error, std::string("step 1: ") + c.error) << c.step;
    }
}

// The hyperkalaemia script's seven answers must come in this op order, with `potassiumEcgNow`
// asked twice. The report values are pinned exactly, and the `drawing` and `reported` snapshots
// show the lab in progress and then done.
TEST(SimScript, ALabDrawAndTheReportsAnswerUnderResults) {
    const Json out = run(loadScript("hyperk_lab_and_reports.json"));
    const Json& results = out["results"];
    ASSERT_EQ(results.size(), 7u);
    const char* ops[] = {
        "potassiumEcgNow", "gasReport", "acidBaseReport", "electrolyteReport", "potassiumEcgNow",
        "ecg12Report",     "sbar"};
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i]["op"], ops[i]);
    EXPECT_EQ(results[0]["result"]["stage"], "QRS 增宽");
    EXPECT_EQ(results[1]["result"],
              Json::parse(R"({"pH":7.03,"pO2":104,"pCO2":51,"hco3":12.8,"be":-11,"lac":6.2})"));
    EXPECT_EQ(results[2]["result"]["label"], "混合性酸中毒");
    EXPECT_EQ(results[3]["result"], Json::parse(R"({"na":137,"k":7.2,"cl":102,"ca":2.05,"mg":0.85})"));
    EXPECT_EQ(results[5]["result"]["elevated"], Json::array());
    EXPECT_EQ(results[6]["result"]["s"], "患者 71 kg，目前可触及脉搏，监护心律：高钾血症。");

    EXPECT_TRUE(out["snapshots"]["drawing"]["labDrawing"].get<bool>());
    EXPECT_TRUE(out["snapshots"]["reported"]["labDone"].get<bool>());
    // The second lab press while drawing and the late finishLab change nothing.
    EXPECT_EQ(out["record"]["labResult"], Json::parse(R"({"k":"7.2","hb":142})"));
    // Counting the draw note in the log proves that the second lab press during the draw started
    // no second draw: the note must appear exactly once.
    int drawNotes = 0;
    for (const Json& e : out["log"])
        drawNotes += e["msg"] == "抽血送检（15 秒）" ? 1 : 0;
    EXPECT_EQ(drawNotes, 1);
    EXPECT_EQ(out["record"]["labReport"][3]["bad"], true);
}

TEST(SimScript, LabAndReportOpsTakeNoArguments) {
    // Every op listed takes no arguments, so a single argument of 1 must be refused with the same
    // wording for each op.
    for (const char* op : {"lab", "finishLab", "gasReport", "acidBaseReport", "electrolyteReport",
                           "potassiumEcgNow", "ecg12Report", "sbar"}) {
        Json script = {{"rhythm", "NSR"}, {"steps", Json::array({{{"op", op}, {"args", Json::array({1})}}})}};
        std::string error;
        EXPECT_FALSE(runScript(script, error).has_value()) << op;
        EXPECT_EQ(error, std::string("step 1: op \"") + op + "\": takes at most 0 arguments");
    }
}

// Runs the program on a script given as text; returns the exit status and stderr.
std::pair<int, std::string> runProgram(const std::string& scriptText) {
    // Every call writes to the same file in the test temporary directory, so each call overwrites
    // the script of the one before.
    const std::string path = ::testing::TempDir() + "orv_sim_script.json";
    std::ofstream(path) << scriptText;
    // Redirection order matters: stderr is first pointed at the pipe, then stdout goes to
    // /dev/null, so only the error text is captured. With the order reversed, both streams would
    // be discarded.
    return runCommand(std::string(ORV_SIM_PATH) + " " + path + " 2>&1 >/dev/null");
}

// Unparsable text, an unknown op, empty input and a panel op used before its outcome must each
// exit with status 2. Each writes exactly one newline-terminated line to stderr, starting with
// "orv-sim: "; `rfind` at position 0 checks that prefix. A valid one-second NSR run exits with 0.
TEST(SimProgram, ExitsTwoWithOneLineOnBadInputAndZeroOnSuccess) {
    for (const char* bad : {"{not json", R"({"rhythm":"VF","steps":[{"op":"fly"}]})", "",
                            R"({"rhythm":"VF","steps":[{"op":"familyChoice","args":["blunt"]}]})"}) {
        const auto [status, err] = runProgram(bad);
        EXPECT_EQ(status, 2) << bad;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.rfind("orv-sim: ", 0), 0u) << err;
    }
    EXPECT_EQ(runProgram(R"({"rhythm":"NSR","steps":[{"tick":1}]})").first, 0);
}

// The tamponade is present at the start, and the eFAST finding appears in the `after-efast`
// snapshot. Drainage clears it and lifts systolic pressure by exactly 26 at the `drained`
// snapshot. By the end the pressure has reached at least 110, with no outcome.
TEST(SimScript, TamponadeIsFoundByEfastAndDrainedUnderGuidance) {
    const Json out = run(loadScript("tamponade_efast_drainage.json"));
    const Json& s = out["snapshots"];
    EXPECT_TRUE(s["start"]["tamponade"].get<bool>());
    EXPECT_EQ(s["after-efast"]["usFindings"], Json::array({"eFAST：心包积液（右室舒张期塌陷）"}));
    EXPECT_FALSE(s["drained"]["tamponade"].get<bool>());
    EXPECT_EQ(s["drained"]["sbp"].get<double>(), s["start"]["sbp"].get<double>() + 26);
    EXPECT_GE(out["final"]["sbp"].get<double>(), 110) << "the pressure settles toward its relieved target";
    EXPECT_FALSE(out["final"]["outcome"].is_string());
}

TEST(SimScript, ProcedureOpsTakeTheirArgumentsInOrderAndAnswerUnderResults) {
    // Several ops here answer nothing, so only two results appear. With jitter off and the demo
    // difficulty in the ICU scene, both answers are pinned exactly. The IO line placed before the
    // 10.1 s tick, CRRT and ECMO are all on at the end, and the record's `cvc` stays false.
    const Json out =
        run(Json::parse(R"({"rhythm":"HyperK","difficulty":"demo","options":{"scene":"icu","jitter":false},
        "steps":[{"op":"ioAccess","args":["humeral"]},{"tick":10.1},{"op":"startCrrt"},{"op":"crrtStatus"},
                 {"op":"arterialLine","args":[false]},{"op":"ecmoAssess"},{"op":"startEcmo"},{"tick":1}]})"));
    ASSERT_EQ(out["results"].size(), 2u);
    EXPECT_EQ(out["results"][0]["result"],
              Json::parse(R"({"indicated":true,"reasons":["高钾 6.8 mmol/L","酸中毒 pH 7.03"]})"));
    EXPECT_EQ(out["results"][1]["result"], Json::parse(R"({"ok":true,"reasons":[]})"));
    EXPECT_TRUE(out["final"]["io"].get<bool>());
    EXPECT_TRUE(out["final"]["crrtOn"].get<bool>());
    EXPECT_TRUE(out["final"]["ecmoOn"].get<bool>());
    EXPECT_EQ(out["record"]["cvc"], false);
}

TEST(SimScript, ProcedureOpsRefuseArgumentsOfTheWrongKind) {
    const struct {
        const char* steps;
        const char* error;
    } cases[] = {
        {R"([{"op":"startPuncture","args":["leftFoot"]}])",
         "step 1: op \"startPuncture\": site must be leftPeri, rightPeri, rightIJ or leftSubclavian"},
        {R"([{"op":"startPuncture"}])", "step 1: op \"startPuncture\": argument 1 must be a string"},
        {R"([{"op":"ioAccess","args":["sternal"]}])",
         "step 1: op \"ioAccess\": kit must be tibial, humeral or femoral"},
        {R"([{"op":"pericardiocentesis","args":["yes"]}])",
         "step 1: op \"pericardiocentesis\": argument 1 must be true or false"},
        {R"([{"op":"arterialLine"}])", "step 1: op \"arterialLine\": argument 1 must be true or false"},
        {R"([{"op":"puncture","args":[1]}])", "step 1: op \"puncture\": argument 1 must be a string"},
        {R"([{"op":"ultrasound","args":["efast","lung"]}])",
         "step 1: op \"ultrasound\": takes at most 1 argument"},
        {R"([{"op":"crrtStatus","args":[true]}])", "step 1: op \"crrtStatus\": takes at most 0 arguments"},
    };
    // Steps are parsed as a list and the expected text includes the "step 1: " prefix. The
    // executable is then run on one of these bad steps and must exit with 2 and a one-line error,
    // as the library call does.
    for (const auto& c : cases) {
        std::string error;
        const Json script = {{"rhythm", "VF"}, {"steps", Json::parse(c.steps)}};
        EXPECT_FALSE(runScript(script, error).has_value()) << c.steps;
        EXPECT_EQ(error, c.error) << c.steps;
    }
    const auto [status, err] =
        runProgram(R"({"rhythm":"VF","steps":[{"op":"ioAccess","args":["sternal"]}]})");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
}  // namespace orv::sim
