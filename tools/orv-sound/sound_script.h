#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"
#include "monitor/core/audio_engine.h"

namespace orv::sound {

// What a step does to the engine; `charge` is the last charge's stop handle.
using SoundOp = std::function<void(monitor::AudioEngine& engine, monitor::ChargeHandle& charge)>;

// One call of an engine operation at a time on the render clock.
struct SoundCall {
    double at = 0;  // seconds
    std::string op;
    SoundOp run;
};

// A checked script of orv-sound: its rate, its length and every call in time
// order (repeats spelled out).
struct SoundScript {
    double sampleRate = 48000;
    double seconds = 0;
    std::vector<SoundCall> calls;
};

// Reads {"sampleRate", "seconds", "steps": [{"at", "op", "args", "repeat",
// "every"}]}. Ops are the engine's operations by name with their arguments in
// order, plus "stopCharge". A malformed script gives nothing and one line in `error`.
std::optional<SoundScript> readSoundScript(const Json& script, std::string& error);

// A vibration the engine asked for, at `t` seconds.
struct VibrationAt {
    double t = 0;
    std::vector<int> pattern;
};

struct SoundRender {
    std::vector<float> samples;  // mono, at the script's rate
    std::vector<VibrationAt> vibrations;
};

// Plays the script on an engine without a device: the steps and the engine's
// timers fall due on the render clock.
SoundRender renderSoundScript(const SoundScript& script);

// {"vibrations": [{"t", "pattern"}]}
Json vibrationsToJson(const std::vector<VibrationAt>& vibrations);

}  // namespace orv::sound
