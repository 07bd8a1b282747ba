// Every built-in case through the headless driver for three simulated
// minutes, hands off and with a fixed sequence of bedside actions: nothing
// fails, every number stays finite, the start is true to the case and the
// record restores.
#include "tools/orv-sim/sim_script.h"

#include "content/case_catalogue.h"
#include "content/rhythms.h"
#include "engine/case_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orv::sim {
namespace {

constexpr double kRunSeconds = 180;

// Actions a learner takes early in any arrest. (The branch choice,
// rewarming and the uterine tilt join once the run offers them.)
const Json& fixedSequence() {
    static const Json steps = Json::parse(R"([
        {"op": "attachPads"}, {"tick": 6},
        {"repeat": 20, "steps": [{"op": "press"}, {"tick": 0.14}, {"op": "releaseCpr"}, {"tick": 0.4}]},
        {"op": "startCharge"}, {"tick": 3.1}, {"op": "shoutClear"}, {"op": "defibrillate"},
        {"op": "giveDrug", "args": ["epi"]}, {"tick": 2}
    ])");
    return steps;
}

// Seconds the steps above take.
constexpr double kSequenceSeconds = 6 + 20 * 0.54 + 3.1 + 2;

// The path of the first number that is not finite, or empty.
std::string nonFinite(const Json& j, const std::string& path) {
    if (j.is_number_float() && !std::isfinite(j.get<double>())) return path;
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            std::string found = nonFinite(value, path + "." + key);
            if (!found.empty()) return found;
        }
    }
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            std::string found = nonFinite(j[i], path + "[" + std::to_string(i) + "]");
            if (!found.empty()) return found;
        }
    }
    return {};
}

void expectStartTrueToCase(const content::CaseDef& c, const Json& start, const Json& patient) {
    SCOPED_TRACE("start of " + c.id);
    EXPECT_EQ(start["t"], 0);
    EXPECT_EQ(start["rhythm"], c.rhythm);
    EXPECT_EQ(start["scene"], c.scene.value_or("er"));
    EXPECT_EQ(start["energy"], c.pediatric ? 50 : 200);
    const int age = patient["age"].get<int>();
    EXPECT_GE(age, std::floor(c.age.min + 0.5));
    EXPECT_LE(age, std::floor(c.age.max + 0.5));
    const int weight = patient["weight"].get<int>();
    EXPECT_GE(weight, std::floor(c.weight.min + 0.5));
    EXPECT_LE(weight, std::floor(c.weight.max + 0.5));

    const bool pulsatile = content::findRhythm(c.rhythm)->pulsatile;
    const content::CaseVitals v = c.vitals.value_or(content::CaseVitals{});
    if (v.hr) {
        EXPECT_EQ(start["hr"], *v.hr);
    }
    EXPECT_EQ(start["temp"], v.temp.value_or(36.8));
    const struct {
        const char* member;
        std::optional<double> forced;
    } perfusing[] = {{"sbp", v.sbp}, {"dbp", v.dbp}, {"spo2", v.spo2}, {"rr", v.rr}, {"etco2", v.et}};
    for (const auto& p : perfusing) {
        if (!pulsatile) {
            // The probe of a carbon monoxide victim reads high over no circulation.
            if (std::string(p.member) == "spo2" && c.toxin == "carbonMonoxide") continue;
            EXPECT_EQ(start[p.member], 0) << p.member << ": a pulseless start ignores forced values";
        } else if (p.forced) {
            EXPECT_EQ(start[p.member], *p.forced) << p.member;
        }
    }
}

void checkRun(const content::CaseDef& c, const Json& steps, const char* label) {
    SCOPED_TRACE(std::to_string(c.no) + " " + c.id + " " + label);
    Json script = {{"case", c.id}, {"difficulty", "standard"}, {"seed", c.no}, {"steps", steps}};
    std::string error;
    std::optional<Json> out;
    EXPECT_NO_THROW(out = runScript(script, error));
    ASSERT_TRUE(out.has_value()) << error;

    for (const char* part : {"snapshots", "final", "record"}) {
        EXPECT_EQ(nonFinite((*out)[part], part), "");
    }
    expectStartTrueToCase(c, (*out)["snapshots"]["start"], (*out)["patient"]);
    const double end = (*out)["final"]["t"].get<double>();
    // Frames are whole sixtieths, so the sequence's short holds run a little short.
    if (!(*out)["final"]["outcome"].is_string()) {
        EXPECT_NEAR(end, kRunSeconds, 0.5);
    }

    std::string restoreError;
    EXPECT_TRUE(CaseRun::fromJSON((*out)["record"], &restoreError).has_value()) << restoreError;
}

TEST(CaseContentCheck, EveryBuiltinCaseRunsThreeMinutesHandsOffAndWithCare) {
    ASSERT_EQ(content::builtinCases().size(), 76u);
    for (const content::CaseDef& c : content::builtinCases()) {
        checkRun(c, Json::array({Json{{"snapshot", "start"}}, Json{{"tick", kRunSeconds}}}), "hands off");

        Json steps = Json::array({Json{{"snapshot", "start"}}});
        for (const Json& step : fixedSequence())
            steps.push_back(step);
        steps.push_back(Json{{"tick", kRunSeconds - kSequenceSeconds}});
        checkRun(c, steps, "with care");
    }
}

}  // namespace
}  // namespace orv::sim
