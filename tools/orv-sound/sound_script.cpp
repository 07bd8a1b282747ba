/*
 * Reads and renders sound scripts. readSoundScript checks the top-level members, expands each step
 * into timed calls bound through bindSoundOp, sorts them by time, and settles the script's length.
 * renderSoundScript drives the audio engine on an offline renderer, rendering samples up to each
 * call's time before running the call, so each sound starts at its time in the output. Readers
 * never throw: a failure writes one message into `error` and answers nothing.
 */
#include "tools/orv-sound/sound_script.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "common/random_source.h"
#include "monitor/core/offline_audio.h"
#include "tools/orv-sound/sound_ops.h"

namespace orv::sound {

namespace {

// Bounds that keep a script's output to a sensible size.
constexpr double kMinRate = 8000;
constexpr double kMaxRate = 192000;
constexpr double kMaxSeconds = 600;
constexpr double kMaxCalls = 100000;
constexpr double kTail = 2;  // seconds after the last call when the length is not given

// Reads member `key` of `object`: a number within [low, high], or `fallback`
// when absent. Complains into `error` and answers nothing otherwise.
std::optional<double> boundedMember(const Json& object, const char* key, double fallback, double low,
                                    double high, const std::string& where, std::string& error) {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    // Both bounds are inclusive, so at 600 and repeat 1 both pass.
    if (!found->is_number() || !(found->get<double>() >= low) || !(found->get<double>() <= high)) {
        error =
            where + "\"" + key + "\" must be a number from " + toJsonText(low) + " to " + toJsonText(high);
        return std::nullopt;
    }
    return found->get<double>();
}

bool onlyMembers(const Json& object, const std::set<std::string>& allowed, const std::string& where,
                 std::string& error) {
    for (const auto& [key, value] : object.items()) {
        if (!allowed.count(key)) {
            error = where + "unknown member \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// Expands one step into `repeat` calls at at, at+every, at+2·every and so on, all sharing one
// bound op. For example, at 1 with repeat 3 and every 0.5 gives calls at 1, 1.5 and 2.
bool readStep(const Json& step, std::size_t index, std::vector<SoundCall>& calls, std::string& error) {
    const std::string where = "step " + std::to_string(index + 1) + ": ";
    if (!step.is_object()) {
        error = where + "must be an object";
        return false;
    }
    if (!onlyMembers(step, {"at", "op", "args", "repeat", "every"}, where, error)) return false;
    const auto op = step.find("op");
    if (op == step.end() || !op->is_string()) {
        error = where + "\"op\" must be the name of an operation";
        return false;
    }
    const auto args = step.find("args");
    if (args != step.end() && !args->is_array()) {
        error = where + "\"args\" must be a list";
        return false;
    }
    const auto at = boundedMember(step, "at", 0, 0, kMaxSeconds, where, error);
    const auto repeat = boundedMember(step, "repeat", 1, 1, kMaxCalls, where, error);
    const auto every = boundedMember(step, "every", 0, 0, kMaxSeconds, where, error);
    if (!at || !repeat || !every) return false;
    // The whole-number check and the running total across steps keep the whole script to at most
    // 100000 calls.
    if (*repeat != std::floor(*repeat) || static_cast<double>(calls.size()) + *repeat > kMaxCalls) {
        error = where + "\"repeat\" must be a whole number, with at most " + toJsonText(kMaxCalls) +
                " calls in all";
        return false;
    }
    std::string why;
    // The op is bound once, before any call is added, so a failing step adds nothing.
    SoundOp run = bindSoundOp(op->get<std::string>(), args != step.end() ? *args : Json::array(), why);
    if (!run) {
        error = where + why;
        return false;
    }
    for (int k = 0; k < static_cast<int>(*repeat); ++k)
        calls.push_back({*at + k * *every, op->get<std::string>(), run});
    return true;
}

}  // namespace

std::optional<SoundScript> readSoundScript(const Json& script, std::string& error) {
    if (!script.is_object()) {
        error = "the script must be an object";
        return std::nullopt;
    }
    if (!onlyMembers(script, {"sampleRate", "seconds", "steps"}, "", error)) return std::nullopt;
    SoundScript out;
    // The rate defaults to 48000 and must be a whole number within the bounds.
    const auto rate = boundedMember(script, "sampleRate", 48000, kMinRate, kMaxRate, "", error);
    if (!rate) return std::nullopt;
    if (*rate != std::floor(*rate)) {
        error = "\"sampleRate\" must be a whole number of samples a second";
        return std::nullopt;
    }
    out.sampleRate = *rate;
    const auto steps = script.find("steps");
    if (steps == script.end() || !steps->is_array()) {
        error = "\"steps\" must be a list";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < steps->size(); ++i) {
        if (!readStep((*steps)[i], i, out.calls, error)) return std::nullopt;
    }
    // Calls due together keep the order of the script.
    std::stable_sort(out.calls.begin(), out.calls.end(),
                     [](const SoundCall& a, const SoundCall& b) { return a.at < b.at; });
    // Taken after sorting, so this is the latest call. The length defaults to two seconds past it,
    // capped at 600; a script with no calls lasts 2 seconds.
    const double last = out.calls.empty() ? 0 : out.calls.back().at;
    const auto seconds =
        boundedMember(script, "seconds", std::min(kMaxSeconds, last + kTail), 0, kMaxSeconds, "", error);
    if (!seconds) return std::nullopt;
    out.seconds = *seconds;
    return out;
}

SoundRender renderSoundScript(const SoundScript& script) {
    SoundRender result;
    monitor::OfflineAudio audio(script.sampleRate);
    StdRandomSource random;
    monitor::AudioEngine engine({audio, audio, random, nullptr,
                                 [&](const std::vector<int>& pattern) {
                                     result.vibrations.push_back({audio.time(), pattern});
                                 },
                                 script.sampleRate});
    monitor::ChargeHandle charge;
    // Reserves room for the whole length plus one sample.
    result.samples.reserve(static_cast<std::size_t>(script.seconds * script.sampleRate) + 1);
    for (const SoundCall& call : script.calls) {
        // The calls are sorted, so the first call at or past the length ends the loop and every
        // later call is dropped.
        if (call.at >= script.seconds) break;
        // Rendering to the call's time first places both its sound and any vibration stamp at that
        // time.
        audio.renderUntil(call.at, &result.samples);
        call.run(engine, charge);
    }
    // Renders the tail after the last call up to the full length.
    audio.renderUntil(script.seconds, &result.samples);
    return result;
}

// Wraps the list in an object under "vibrations"; playSoundScript takes the inner list back out.
Json vibrationsToJson(const std::vector<VibrationAt>& vibrations) {
    Json list = Json::array();
    for (const VibrationAt& v : vibrations) {
        Json entry = Json::object();
        entry["t"] = v.t;
        entry["pattern"] = v.pattern;
        list.push_back(std::move(entry));
    }
    Json out = Json::object();
    out["vibrations"] = std::move(list);
    return out;
}

}  // namespace orv::sound
