// The cost of sound: one second rendered at 48 kHz for three bedside moments,
// and the cues the shell sends every frame when nothing changes.
#include <benchmark/benchmark.h>

#include "common/random_source.h"
#include "monitor/core/audio_engine.h"
#include "monitor/core/offline_audio.h"

namespace {

using orv::monitor::AudioEngine;
using orv::monitor::EcgBeepMode;
using orv::monitor::OfflineAudio;

struct Bedside {
    OfflineAudio audio{48000};
    orv::StdRandomSource random{1};
    AudioEngine engine{{audio, audio, random}};

    Bedside() { engine.unlock(); }
    // Renders one more second; the samples go nowhere.
    void second() { audio.renderUntil(audio.time() + 1.0); }
};

void BM_RenderQuiet(benchmark::State& state) {
    Bedside bed;
    for (auto _ : state)
        bed.second();
}

// Room tone, recorder paper and one QRS tone a second.
void BM_RenderBedsideMix(benchmark::State& state) {
    Bedside bed;
    bed.engine.setRoomTone(true);
    bed.engine.setPaper(true);
    bed.engine.setEcgBeep(EcgBeepMode::Beep);
    bed.second();
    for (auto _ : state) {
        bed.engine.beat();
        bed.second();
    }
}

// Everything at once: ambience, ventilator hum, the fibrillation siren, the
// tier-2 alarm and a charge, then a shock with its interference and thump.
void BM_RenderLoudestMoment(benchmark::State& state) {
    Bedside bed;
    bed.engine.setRoomTone(true);
    bed.engine.setPaper(true);
    bed.engine.setVentHum(true);
    bed.engine.setEcgBeep(EcgBeepMode::Siren);
    bed.engine.startAlarm(2);
    for (auto _ : state) {
        bed.engine.charge(3);
        bed.engine.shock();
        bed.engine.interference();
        bed.engine.thump();
        bed.second();
    }
}

// The sound cues of one frame on the game screen with everything already sounding.
void BM_FrameCuesUnchanged(benchmark::State& state) {
    Bedside bed;
    AudioEngine& e = bed.engine;
    for (auto _ : state) {
        e.startAlarm(2);
        e.setVentHum(true);
        e.setPaper(true);
        e.setRoomTone(true);
        e.setEcgBeep(EcgBeepMode::Siren);
    }
}

}  // namespace

BENCHMARK(BM_RenderQuiet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBedsideMix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLoudestMoment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCuesUnchanged)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
