// One frame of waveform synthesis at 60 frames per second.
#include <benchmark/benchmark.h>

#include <string>

#include "common/random_source.h"
#include "monitor/core/waveform_generator.h"

namespace {

using orv::monitor::WaveformGenerator;
using orv::monitor::WaveformInputs;

WaveformInputs inputsFor(const std::string& rhythm) {
    WaveformInputs in;
    in.pads = true;
    in.rhythm = rhythm;
    in.hr = rhythm == "VF" ? 0 : (rhythm == "AFib" ? 130 : 78);
    in.rr = 14;
    in.spo2 = 96;
    in.sbp = rhythm == "VF" ? 0 : 118;
    in.etco2 = 36;
    in.pulses = rhythm != "VF";
    in.holding = rhythm == "VF";
    in.quality = 0.8;
    in.ecg.st = rhythm == "MI" ? 0.3 : 0.0;
    return in;
}

// update(1/60) on a generator already filled with 6 s of trace; on VF the
// compressions of good CPR (two a second) feed the arterial and pleth traces.
void BM_WaveformUpdate(benchmark::State& state, const std::string& rhythm) {
    orv::StdRandomSource random(1);
    WaveformGenerator gen(random);
    const WaveformInputs in = inputsFor(rhythm);
    const bool compressions = in.holding;
    long frame = 0;
    auto step = [&] {
        if (compressions && frame % 30 == 0) gen.onPress();
        if (frame % 600 == 300) gen.onShock();
        gen.update(1.0 / 60.0, in);
        ++frame;
    };
    for (int i = 0; i < 600; ++i)
        step();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(gen.channel(orv::monitor::TraceChannel::Ecg).back());
    }
    state.counters["samples/frame"] =
        benchmark::Counter(static_cast<double>(gen.sampleCount()) / static_cast<double>(frame));
}

BENCHMARK_CAPTURE(BM_WaveformUpdate, NSR, std::string("NSR"));
BENCHMARK_CAPTURE(BM_WaveformUpdate, AFib, std::string("AFib"));
BENCHMARK_CAPTURE(BM_WaveformUpdate, MI, std::string("MI"));
BENCHMARK_CAPTURE(BM_WaveformUpdate, VF_with_CPR, std::string("VF"));

}  // namespace

BENCHMARK_MAIN();
