/*
 * Runs a JSON script against a headless case run. runScript checks the script's top-level members
 * and builds the starting CaseRun in one of three ways: from a catalogue case (buildCaseRun), from
 * a saved record, or from a rhythm with options (buildRun). It then applies the script's overrides
 * and hands the run to a Player. The Player walks the steps in order: it advances the run in fixed
 * frames, calls run or driver operations, and takes named snapshots, draining the run's event
 * queue after every frame and every call so events keep their order. Every check failure throws
 * ScriptError, which only runScript catches.
 */
#include "tools/orv-sim/sim_script.h"

#include "common/random_source.h"
#include "content/case_catalogue.h"
#include "content/difficulties.h"
#include "content/rhythms.h"
#include "content/scenes.h"
#include "engine/case_run.h"
#include "engine/case_start.h"
#include "tools/orv-sim/sim_ops.h"

#include <set>

namespace orv::sim {

namespace {

// Default frame length. It is used for tick steps without their own dt and for the gaps between
// repeated ops.
constexpr double kDefaultDt = 1.0 / 60;
// Upper bound on a frame length, checked for the script's dt and for each tick step's own dt. A
// longer frame is refused rather than split.
constexpr double kMaxDt = 0.08;
// Guards a script against running for ever: ten simulated hours.
constexpr double kMaxSimSeconds = 36000;

// Carries a check failure out of any depth of reading or playing. Only runScript catches it.
struct ScriptError {
    std::string message;
};

[[noreturn]] void fail(const std::string& message) {
    throw ScriptError{message};
}

// Rejects the first member of `object` that is not in `allowed`, naming it. Allowed members that
// are absent are not required.
void requireOnly(const Json& object, const std::set<std::string>& allowed, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (!allowed.count(key)) fail(where + ": unknown member \"" + key + "\"");
    }
}

// An absent member gives `fallback`, but a present member of the wrong kind fails rather than
// falling back. textMember and boolMember follow the same rule.
double numberMember(const Json& object, const char* key, double fallback, const std::string& where) {
    if (!object.contains(key)) return fallback;
    if (!object.at(key).is_number()) fail(where + ": \"" + key + "\" must be a number");
    return object.at(key).get<double>();
}

std::string textMember(const Json& object, const char* key, const std::string& fallback,
                       const std::string& where) {
    if (!object.contains(key)) return fallback;
    if (!object.at(key).is_string()) fail(where + ": \"" + key + "\" must be a string");
    return object.at(key).get<std::string>();
}

bool boolMember(const Json& object, const char* key, bool fallback, const std::string& where) {
    if (!object.contains(key)) return fallback;
    if (!object.at(key).is_boolean()) fail(where + ": \"" + key + "\" must be true or false");
    return object.at(key).get<bool>();
}

// Optional fields stay unset unless their member is present, so the run's own defaults apply.
// jitter alone always gets a value, true when absent. The scene is checked against the scene
// content here, while toxin, cause and tags are copied as given.
RunOptions readOptions(const Json& o) {
    const std::string where = "options";
    if (!o.is_object()) fail("\"options\" must be an object");
    requireOnly(
        o, {"age", "toxin", "scene", "tags", "vitals", "cause", "autoMul", "jitter", "events", "scripted"},
        where);
    RunOptions options;
    if (o.contains("age")) options.age = numberMember(o, "age", 0, where);
    if (o.contains("toxin")) options.toxin = textMember(o, "toxin", "", where);
    if (o.contains("scene")) {
        options.scene = textMember(o, "scene", "", where);
        if (!content::findScene(*options.scene)) fail(where + ": unknown scene \"" + *options.scene + "\"");
    }
    if (o.contains("cause")) options.cause = textMember(o, "cause", "", where);
    if (o.contains("autoMul")) options.autoMul = numberMember(o, "autoMul", 1, where);
    options.jitter = boolMember(o, "jitter", true, where);
    if (o.contains("tags")) {
        if (!o["tags"].is_array()) fail(where + ": \"tags\" must be a list of strings");
        for (const Json& tag : o["tags"]) {
            if (!tag.is_string()) fail(where + ": \"tags\" must be a list of strings");
            options.tags.push_back(tag.get<std::string>());
        }
    }
    if (o.contains("vitals")) {
        const Json& v = o["vitals"];
        if (!v.is_object()) fail(where + ": \"vitals\" must be an object");
        requireOnly(v, {"hr", "sbp", "dbp", "spo2", "rr", "et", "temp"}, "options.vitals");
        // Sets a vital only when its member is present, so an absent vital stays empty rather than
        // becoming 0.
        auto read = [&](const char* key, std::optional<double>& into) {
            if (v.contains(key)) into = numberMember(v, key, 0, "options.vitals");
        };
        read("hr", options.vitals.hr);
        read("sbp", options.vitals.sbp);
        read("dbp", options.vitals.dbp);
        read("spo2", options.vitals.spo2);
        read("rr", options.vitals.rr);
        read("et", options.vitals.et);
        read("temp", options.vitals.temp);
    }
    if (o.contains("events")) {
        if (!o["events"].is_array()) fail(where + ": \"events\" must be a list");
        for (const Json& e : o["events"]) {
            if (!e.is_object()) fail(where + ": each event must be an object");
            // Each event takes at (default 0), msg (default empty) and kind (default "info").
            options.events.push_back({numberMember(e, "at", 0, "options.events"),
                                      textMember(e, "msg", "", "options.events"),
                                      textMember(e, "kind", "info", "options.events")});
        }
    }
    if (o.contains("scripted")) {
        if (!o["scripted"].is_array()) fail(where + ": \"scripted\" must be a list");
        for (const Json& s : o["scripted"]) {
            if (!s.is_object()) fail(where + ": each scripted action must be an object");
            // Each scripted action takes at (default 0) and action (default empty).
            options.scripted.push_back({numberMember(s, "at", 0, "options.scripted"),
                                        textMember(s, "action", "", "options.scripted")});
        }
    }
    return options;
}

// Always writes type; msg, kind and dur are written only when the event carries them.
Json eventToJson(const RunEvent& e) {
    Json j{{"type", e.type}};
    if (e.msg) j["msg"] = *e.msg;
    if (e.kind) j["kind"] = *e.kind;
    if (e.dur) j["dur"] = *e.dur;
    return j;
}

// The run a script starts from, and the patient drawn when it names a case.
struct StartedRun {
    CaseRun run;
    std::optional<content::PatientInfo> patient;
};

// Owns the run for the whole script and gathers every part of the output while the steps play.
class Player {
  public:
    Player(CaseRun run, std::optional<content::PatientInfo> patient, double dt)
        : run_(std::move(run)), patient_(std::move(patient)), dt_(dt) {
        // Events queued while the run was built or restored are taken before any step, so they
        // lead the event list.
        drain();
    }

    // Labels each step with the parent label plus its position counted from 1. A failure inside
    // the second step of a repeat at top-level step 3 therefore reads "step 3 2: ...".
    void playSteps(const Json& steps, const std::string& where) {
        if (!steps.is_array()) fail(where + ": \"steps\" must be a list");
        for (size_t i = 0; i < steps.size(); ++i)
            playStep(steps[i], where + " " + std::to_string(i + 1));
    }

    // Converts the run's log entry by entry. The patient is added only for runs built from a
    // catalogue case.
    Json output() const {
        Json log = Json::array();
        for (const LogEntry& e : run_.log)
            log.push_back({{"t", e.t}, {"msg", e.msg}, {"kind", e.kind}});
        Json out;
        out["snapshots"] = snapshots_;
        out["final"] = snapshotToJson(run_.snapshot());
        out["record"] = run_.toJSON();
        out["events"] = events_;
        out["results"] = results_;
        out["log"] = log;
        if (patient_) out["patient"] = content::patientToJson(*patient_);
        return out;
    }

  private:
    // The step kind is chosen by the first member found, in the order tick, op, snapshot, then
    // repeat with steps. requireOnly then rejects a mix, so {tick, op} fails as an unknown member
    // "op".
    void playStep(const Json& step, const std::string& where) {
        if (!step.is_object()) fail(where + ": a step must be an object");
        if (step.contains("tick")) {
            requireOnly(step, {"tick", "dt"}, where);
            const double seconds = numberMember(step, "tick", 0, where);
            // A tick may play with its own dt without changing the default used by later steps.
            const double dt = numberMember(step, "dt", dt_, where);
            if (!(dt > 0 && dt <= kMaxDt)) fail(where + ": \"dt\" must be above 0 and at most 0.08");
            advance(seconds, dt, where);
        } else if (step.contains("op")) {
            requireOnly(step, {"op", "args", "repeat", "every"}, where);
            const std::string name = textMember(step, "op", "", where);
            // A missing args member means no arguments.
            const Json args = step.contains("args") ? step["args"] : Json::array();
            if (!args.is_array()) fail(where + ": \"args\" must be a list");
            // repeat is truncated toward zero, so 2.9 calls twice.
            const int repeat = static_cast<int>(numberMember(step, "repeat", 1, where));
            const double every = numberMember(step, "every", 0, where);
            if (repeat < 1 || repeat > 100000) fail(where + ": \"repeat\" must be between 1 and 100000");
            for (int k = 0; k < repeat; ++k) {
                // The wait comes only between calls. With repeat 3 and every 5, calls fall at t,
                // t+5 and t+10, each gap rounded to whole default frames.
                if (k > 0) advance(every, dt_, where);
                Json result;
                std::string error;
                // Driver ops get the driver's state and only a read-only view of the run; every
                // other name goes to the run itself.
                const bool called = isDriverOp(name) ? callDriverOp(run_, driver_, name, args, result, error)
                                                     : callOp(run_, name, args, result, error);
                if (!called) fail(where + ": " + error);
                // Only ops that answer leave a result, stamped with the run's time after the call.
                if (!result.is_null()) results_.push_back({{"t", run_.t}, {"op", name}, {"result", result}});
                drain();
            }
        } else if (step.contains("snapshot")) {
            requireOnly(step, {"snapshot"}, where);
            // A snapshot name used again overwrites the earlier snapshot.
            snapshots_[textMember(step, "snapshot", "", where)] = snapshotToJson(run_.snapshot());
        } else if (step.contains("repeat") && step.contains("steps")) {
            requireOnly(step, {"repeat", "steps"}, where);
            const int repeat = static_cast<int>(numberMember(step, "repeat", 1, where));
            // Unlike an op's repeat, 0 is allowed here and skips the steps. The nested steps are
            // checked again on each pass.
            if (repeat < 0 || repeat > 100000) fail(where + ": \"repeat\" must be between 0 and 100000");
            for (int k = 0; k < repeat; ++k)
                playSteps(step["steps"], where);
        } else {
            fail(where + ": a step needs \"tick\", \"op\", \"snapshot\" or \"repeat\" with \"steps\"");
        }
    }

    // Counts the requested time against the ten-hour guard before playing it, then plays it as
    // whole frames rounded to nearest. For example, 1 second at dt 1/60 gives 60 frames, and 0.1
    // second at 0.08 gives one 0.08-second frame. The check also refuses NaN.
    void advance(double seconds, double dt, const std::string& where) {
        if (!(seconds >= 0)) fail(where + ": time must not be negative");
        simulated_ += seconds;
        if (simulated_ > kMaxSimSeconds) fail(where + ": the script runs longer than ten simulated hours");
        const long frames = static_cast<long>(seconds / dt + 0.5);
        for (long f = 0; f < frames; ++f) {
            run_.tick(dt);
            drain();
        }
    }

    // Moves queued run events into the output in queue order, leaving the queue empty.
    void drain() {
        while (!run_.events.empty()) {
            events_.push_back(eventToJson(run_.events.front()));
            run_.events.pop_front();
        }
    }

    CaseRun run_;
    std::optional<content::PatientInfo> patient_;
    // The driver's own state, kept apart from the run; driver ops change only this.
    DriverState driver_;
    double dt_;
    // Sum of requested tick and gap time, not of frame-rounded time; advance compares it with
    // kMaxSimSeconds.
    double simulated_ = 0;
    // Snapshots keyed by the names the steps give them.
    Json snapshots_ = Json::object();
    Json events_ = Json::array();
    Json results_ = Json::array();
};

// Copies the totals in the order given; any element that is not a number fails the script.
std::vector<double> readTotals(const Json& script) {
    const Json& totals = script["historyTotals"];
    if (!totals.is_array()) fail("script: \"historyTotals\" must be a list of numbers, newest first");
    std::vector<double> out;
    for (const Json& total : totals) {
        if (!total.is_number()) fail("script: \"historyTotals\" must be a list of numbers, newest first");
        out.push_back(total.get<double>());
    }
    return out;
}

// A catalogue case, built as the shell builds it; the patient is drawn from a
// plain source seeded with the script's seed.
StartedRun buildCaseRun(const Json& script) {
    const std::string where = "script";
    // A case sets the run up through the catalogue, so these members are refused alongside it.
    for (const char* member : {"rhythm", "weightKg", "pediatric", "options", "record"}) {
        if (script.contains(member)) {
            fail(std::string("script: \"case\" sets the run up itself; drop \"") + member + "\"");
        }
    }
    const std::string id = textMember(script, "case", "", where);
    const content::CaseDef* caseDef = content::findCase(id);
    if (!caseDef) fail("script: unknown case \"" + id + "\"");
    const std::string difficulty = textMember(script, "difficulty", "standard", where);
    if (!content::findDifficulty(difficulty)) fail("script: unknown difficulty \"" + difficulty + "\"");
    // The seed is truncated to an integer. The same value seeds the patient draw and is passed to
    // the run.
    const auto seed = static_cast<std::int64_t>(numberMember(script, "seed", 1, where));
    const std::vector<double> totals =
        script.contains("historyTotals") ? readTotals(script) : std::vector<double>{};
    StdRandomSource random(static_cast<std::uint64_t>(seed));
    const content::PatientInfo patient = drawPatient(*caseDef, random);
    std::optional<CaseRun> run = startCaseRun(*caseDef, difficulty, seed, patient, totals);
    // startCaseRun may decline to start a run; that becomes a script error.
    if (!run) fail("script: case \"" + id + "\" cannot start a run");
    return {std::move(*run), patient};
}

// Builds a run without a catalogue case. It either restores a saved record, which excludes rhythm,
// difficulty and seed, or builds fresh from a rhythm key. A fresh run uses difficulty (default
// "standard"), seed (default 1, truncated), weightKg (default 71, strictly between 0 and 400),
// pediatric and options.
CaseRun buildRun(const Json& script) {
    const std::string where = "script";
    if (script.contains("historyTotals")) fail("script: \"historyTotals\" needs \"case\"");
    if (script.contains("record")) {
        if (script.contains("rhythm") || script.contains("difficulty") || script.contains("seed")) {
            fail("script: give either \"record\" or \"rhythm\"/\"difficulty\"/\"seed\", not both");
        }
        std::string error;
        auto restored = CaseRun::fromJSON(script["record"], &error);
        if (!restored) fail("record: " + error);
        // A restored run has no time limit: the record does not hold one.
        restored->sim.examLimit = 0;
        // Only the run inside the restored value is kept.
        return std::move(restored->sim);
    }
    const std::string rhythm = textMember(script, "rhythm", "", where);
    if (!content::findRhythm(rhythm)) fail("script: \"rhythm\" must be a rhythm key, got \"" + rhythm + "\"");
    const std::string difficulty = textMember(script, "difficulty", "standard", where);
    if (!content::findDifficulty(difficulty)) fail("script: unknown difficulty \"" + difficulty + "\"");
    const double seed = numberMember(script, "seed", 1, where);
    const double weight = numberMember(script, "weightKg", 71, where);
    if (!(weight > 0 && weight < 400)) fail("script: \"weightKg\" must be between 0 and 400");
    const bool pediatric = boolMember(script, "pediatric", false, where);
    const RunOptions options = script.contains("options") ? readOptions(script["options"]) : RunOptions{};
    CaseRun run(rhythm, difficulty, static_cast<std::int64_t>(seed), weight, pediatric, options);
    // What the shell sets right after building a run.
    run.examLimit = difficulty == "exam" ? 180 : 0;
    // Starting energy is 50 for pediatric runs and 200 otherwise.
    run.setEnergy(pediatric ? 50 : 200);
    return run;
}

}  // namespace

// Building, overrides and play share one try block. A failure anywhere, even deep in a nested
// step, discards everything played so far and returns nothing.
std::optional<Json> runScript(const Json& script, std::string& error) {
    try {
        if (!script.is_object()) fail("script: must be a JSON object");
        requireOnly(
            script,
            {"case", "historyTotals", "rhythm", "difficulty", "seed", "weightKg", "pediatric", "options",
             "record", "caseId", "examLimit", "tutorialGuarantee", "energy", "dt", "steps"},
            "script");
        // A case member picks the catalogue path, which also yields a patient; the other paths
        // have none.
        StartedRun started =
            script.contains("case") ? buildCaseRun(script) : StartedRun{buildRun(script), {}};
        CaseRun& run = started.run;
        const std::string where = "script";
        // These overrides apply to every build path. caseId and examLimit keep the built values
        // when absent, tutorialGuarantee becomes false when absent, and energy changes only when
        // given.
        run.caseId = textMember(script, "caseId", run.caseId, where);
        run.examLimit = numberMember(script, "examLimit", run.examLimit, where);
        run.tutorialGuarantee = boolMember(script, "tutorialGuarantee", false, where);
        if (script.contains("energy")) run.setEnergy(numberMember(script, "energy", 200, where));
        const double dt = numberMember(script, "dt", kDefaultDt, where);
        if (!(dt > 0 && dt <= kMaxDt)) fail("script: \"dt\" must be above 0 and at most 0.08");
        // The run is moved into the player, so `run` must not be used after this line.
        Player player(std::move(run), std::move(started.patient), dt);
        if (script.contains("steps")) player.playSteps(script["steps"], "step");
        return player.output();
    } catch (const ScriptError& e) {
        error = e.message;
        return std::nullopt;
    }
}

}  // namespace orv::sim
