#pragma once

// Renders the AudioEngine offline at 48 kHz and reads the samples back:
// levels, pitch and onsets in windows of time.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "common/random_source.h"
#include "monitor/core/audio_engine.h"
#include "monitor/core/offline_audio.h"

namespace orv::monitor::testing {

inline constexpr double kRate = 48000;

// A recorded vibration: when it started (seconds of rendered time) and its pattern.
struct Vibration {
    double t;
    std::vector<int> pattern;
};

struct AudioRig {
    explicit AudioRig(bool present = true, GestureSource* gestures = nullptr)
        : audio(kRate, present),
          engine({audio, audio, random, gestures, [this](const std::vector<int>& pattern) {
                      vibrations.push_back({audio.time(), pattern});
                  }}) {}

    // Renders up to `t` seconds.
    void until(double t) { audio.renderUntil(t, &samples); }
    // Calls `op` every `every` seconds from the current time until `t`.
    template <typename Op>
    void repeatUntil(double t, double every, Op op) {
        while (audio.time() + 1e-9 < t) {
            op();
            until(std::min(t, audio.time() + every));
        }
    }

    std::size_t index(double t) const { return static_cast<std::size_t>(std::llround(t * kRate)); }
    std::pair<std::size_t, std::size_t> span(double from, double to) const {
        const std::size_t a = std::min(index(from), samples.size());
        return {a, std::max(a, std::min(index(to), samples.size()))};
    }
    double peak(double from, double to) const {
        const auto [a, b] = span(from, to);
        double m = 0;
        for (std::size_t i = a; i < b; ++i)
            m = std::max(m, static_cast<double>(std::abs(samples[i])));
        return m;
    }
    double rms(double from, double to) const {
        const auto [a, b] = span(from, to);
        double sum = 0;
        for (std::size_t i = a; i < b; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    }
    // Pitch of a single tone from its upward zero crossings (interpolated).
    double frequency(double from, double to) const {
        const auto [a, b] = span(from, to);
        std::vector<double> ups;
        for (std::size_t i = a + 1; i < b; ++i) {
            if (samples[i - 1] < 0 && samples[i] >= 0) {
                const double frac = samples[i - 1] / (samples[i - 1] - samples[i]);
                ups.push_back((static_cast<double>(i - 1) + frac) / kRate);
            }
        }
        if (ups.size() < 2) return 0;
        return static_cast<double>(ups.size() - 1) / (ups.back() - ups.front());
    }
    // Sample indices where the level first rises above `threshold` after at
    // least `quiet` seconds below it.
    std::vector<std::size_t> onsets(double threshold, double quiet) const {
        std::vector<std::size_t> out;
        const auto gap = static_cast<std::size_t>(quiet * kRate);
        std::size_t lastLoud = 0;
        bool any = false;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (std::abs(samples[i]) <= threshold) continue;
            if (!any || i - lastLoud > gap) out.push_back(i);
            any = true;
            lastLoud = i;
        }
        return out;
    }
    bool silentFrom(double from, double to) const {
        const auto [a, b] = span(from, to);
        return std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(a),
                           samples.begin() + static_cast<std::ptrdiff_t>(b),
                           [](float x) { return x == 0.0f; });
    }

    OfflineAudio audio;
    StdRandomSource random{1};
    std::vector<Vibration> vibrations;
    AudioEngine engine;
    std::vector<float> samples;
};

}  // namespace orv::monitor::testing
