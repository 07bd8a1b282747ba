// The shell's whole per-frame work on the game screen, without painting:
// tick, drain, snapshot, monitor feed, rate-limited steps, alarm and sound
// cues, and the screen labels. The frame clock is moved by hand.

#include "common/clock.h"
#include "storage/memory_store.h"
#include "ui/app_shell.h"
#include "ui/manual_frame_clock.h"
#include "ui/shell_root.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace orv;
using namespace orv::ui;

// Arg 0: the shell's window is hidden; 1: shown, with paint requests queued
// but never served (no event loop runs between frames).
void BM_ShellFrame(benchmark::State& state) {
    ManualFrameClock frames;
    FixedClock wall(1'750'000'000'000);
    storage::MemoryStore store;
    ShellRoot root(AppShell::Deps{frames, wall, store, ShellServices{}});
    root.resize(1440, 900);
    if (state.range(0) == 1) root.show();
    AppShell& shell = root.shell();
    const auto start = [&shell] {
        shell.startFree("VF", "standard");
        shell.act([](CaseRun& run) { run.attachPads(); });
    };
    start();
    constexpr double kFrameMs = 1000.0 / 60.0;
    for (auto _ : state) {
        wall.advance(16);
        frames.step(kFrameMs);
        if (shell.state().screen != "game") {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(shell.snap().t);
}
BENCHMARK(BM_ShellFrame)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
