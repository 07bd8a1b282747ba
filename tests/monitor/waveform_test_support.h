#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "monitor/core/waveform_generator.h"
#include "monitor/core/waveform_inputs.h"

namespace orv::monitor::testing {

// One sampling instant of all five traces.
struct TraceSample {
    double t = 0;
    double ecg = 0;
    double art = 0;
    double pleth = 0;
    double co2 = 0;
    double resp = 0;
};

// A connected monitor on a perfusing sinus rhythm at 60/min and 12 breaths/min.
inline WaveformInputs sinusInputs() {
    WaveformInputs in;
    in.pads = true;
    in.rhythm = "NSR";
    in.hr = 60;
    in.rr = 12;
    in.spo2 = 98;
    in.sbp = 120;
    in.etco2 = 38;
    in.pulses = true;
    return in;
}

inline WaveformInputs withRhythm(WaveformInputs in, const char* rhythm, double hr, bool pulses) {
    in.rhythm = rhythm;
    in.hr = hr;
    in.pulses = pulses;
    return in;
}

// The samples the last update appended, with the instants they were taken at.
inline std::vector<TraceSample> newestSamples(const WaveformGenerator& gen, std::size_t count) {
    std::vector<TraceSample> out;
    const std::size_t held = gen.channel(TraceChannel::Ecg).size();
    const double newestAt = gen.clock() - gen.acc();
    for (std::size_t k = held - count; k < held; ++k) {
        TraceSample s;
        s.t = newestAt - static_cast<double>(held - 1 - k) * kSampleStep;
        s.ecg = gen.channel(TraceChannel::Ecg)[k];
        s.art = gen.channel(TraceChannel::Art)[k];
        s.pleth = gen.channel(TraceChannel::Pleth)[k];
        s.co2 = gen.channel(TraceChannel::Etco2)[k];
        s.resp = gen.channel(TraceChannel::Resp)[k];
        out.push_back(s);
    }
    return out;
}

// Runs the generator for `seconds` in frames of `dt` and returns every sample
// taken meanwhile, oldest first.
inline std::vector<TraceSample> run(WaveformGenerator& gen, const WaveformInputs& in, double seconds,
                                    double dt = 1.0 / 60.0) {
    std::vector<TraceSample> out;
    const double until = gen.clock() + seconds - 1e-9;
    while (gen.clock() < until) {
        const auto before = gen.sampleCount();
        gen.update(dt, in);
        const auto added = newestSamples(gen, static_cast<std::size_t>(gen.sampleCount() - before));
        out.insert(out.end(), added.begin(), added.end());
    }
    return out;
}

// Largest absolute value of one trace over the samples.
template <typename Field>
double peak(const std::vector<TraceSample>& samples, Field field) {
    double best = 0;
    for (const auto& s : samples)
        best = std::max(best, std::abs(s.*field));
    return best;
}

}  // namespace orv::monitor::testing
