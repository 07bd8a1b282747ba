// The monitor's drawing: one frame of waveform update plus drawing all five
// traces at the sizes they take in a 1440 × 900 window, into offscreen images;
// the same through the whole panel widget; and the memory of a 30-minute run.
//
// Runs offscreen (QT_QPA_PLATFORM=offscreen unless set otherwise).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "common/random_source.h"
#include "engine/case_run.h"
#include "monitor/core/waveform_generator.h"
#include "monitor/monitor_panel.h"
#include "monitor/snapshot_inputs.h"
#include "monitor/trace_panel.h"
#include "monitor/trace_renderer.h"
#include "monitor/trace_view.h"

namespace {

using orv::RunSnapshot;
using orv::monitor::kTraceChannelCount;
using orv::monitor::MonitorPanel;
using orv::monitor::TraceChannel;
using orv::monitor::TraceDrawMode;
using orv::monitor::TraceRenderer;
using orv::monitor::WaveformGenerator;

constexpr double kFrame = 1.0 / 60.0;

// The resuscitation screen at 1440 × 900: a 50 px top bar, the work area with
// 8 px padding and gaps, the body view column (214 px) at the right, and the
// 300 px control band under it. The monitor panel takes the rest.
constexpr int kWindowWidth = 1440;
constexpr int kWindowHeight = 900;
const QRect kPanelArea(8, 58, kWindowWidth - 8 - 8 - 8 - 214, kWindowHeight - 58 - 8 - 300);

class Screen : public QWidget {
  public:
    Screen() {
        resize(kWindowWidth, kWindowHeight);
        panel = new MonitorPanel(this);
        panel->setGeometry(kPanelArea);
    }
    MonitorPanel* panel = nullptr;
};

// The trace surfaces' sizes as the monitor panel lays them out.
std::array<QSize, kTraceChannelCount> traceSizes() {
    static const std::array<QSize, kTraceChannelCount> sizes = [] {
        Screen screen;
        screen.show();
        QCoreApplication::processEvents();
        std::array<QSize, kTraceChannelCount> out;
        for (std::size_t i = 0; i < kTraceChannelCount; ++i)
            out[i] = screen.panel->tracePanel(static_cast<TraceChannel>(i))->traceView()->size();
        return out;
    }();
    return sizes;
}

RunSnapshot snapshotFor(const std::string& rhythm, bool cpr) {
    orv::CaseRun run(rhythm, "demo", 1);
    run.pads = true;
    for (int i = 0; i < 600; ++i) {
        if (cpr && i % 33 == 0) run.press();
        run.tick(kFrame);
    }
    return run.snapshot();
}

// update + draw of all five traces into images of their backing size.
void BM_MonitorFrame(benchmark::State& state, const std::string& rhythm, bool cpr, bool reducedMotion,
                     bool colorBlind) {
    const RunSnapshot snapshot = snapshotFor(rhythm, cpr);
    const orv::monitor::WaveformInputs inputs =
        orv::monitor::waveformInputsFrom(snapshot, reducedMotion, colorBlind);
    orv::StdRandomSource random(7);
    WaveformGenerator generator(random);
    std::vector<TraceRenderer> renderers;
    std::vector<QImage> images;
    const auto sizes = traceSizes();
    for (std::size_t i = 0; i < kTraceChannelCount; ++i) {
        renderers.emplace_back(static_cast<TraceChannel>(i));
        renderers.back().resize(QSizeF(sizes[i]), 1.0);
        images.emplace_back(renderers.back().backingSize(), QImage::Format_ARGB32_Premultiplied);
    }
    const TraceDrawMode mode{true, reducedMotion, colorBlind};
    long frame = 0;
    auto step = [&] {
        if (cpr && frame % 33 == 0) generator.onPress();
        generator.update(kFrame, inputs);
        for (std::size_t i = 0; i < kTraceChannelCount; ++i)
            renderers[i].render(images[i], generator.channel(static_cast<TraceChannel>(i)), mode);
        ++frame;
    };
    for (int i = 0; i < 400; ++i)  // a full window of trace first
        step();
    for (auto _ : state)
        step();
    state.counters["ecg_w"] = sizes[0].width();
    state.counters["ecg_h"] = sizes[0].height();
}

BENCHMARK_CAPTURE(BM_MonitorFrame, NSR_glow, std::string("NSR"), false, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonitorFrame, NSR_reduced, std::string("NSR"), false, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonitorFrame, NSR_dashed, std::string("NSR"), false, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonitorFrame, MI_glow, std::string("MI"), false, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonitorFrame, AFib_glow, std::string("AFib"), false, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonitorFrame, VF_glow, std::string("VF"), false, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonitorFrame, VF_reduced, std::string("VF"), false, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonitorFrame, VF_CPR_glow, std::string("VF"), true, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonitorFrame, VF_CPR_reduced, std::string("VF"), true, true, false)
    ->Unit(benchmark::kMillisecond);

// The whole panel widget: frame() and the repaint it schedules, offscreen.
void BM_PanelFrame(benchmark::State& state, const std::string& rhythm) {
    Screen screen;
    screen.show();
    QCoreApplication::processEvents();
    MonitorPanel& panel = *screen.panel;
    panel.reset();
    const RunSnapshot snapshot = snapshotFor(rhythm, false);
    for (int i = 0; i < 400; ++i) {
        panel.frame(kFrame, snapshot);
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        panel.frame(kFrame, snapshot);
        QCoreApplication::processEvents();
    }
}

BENCHMARK_CAPTURE(BM_PanelFrame, NSR, std::string("NSR"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelFrame, VF, std::string("VF"))->Unit(benchmark::kMillisecond);

// Resident memory in KiB (0 where the platform does not say).
double residentKiB() {
#if defined(__linux__)
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
#else
    return 0;
#endif
}

// 30 simulated minutes at 60 frames per second through the whole panel, one
// case after another (a new run every 3 minutes, compressions while there is
// no pulse), painted 15 times a second. Resident memory is read after the
// first minute, every ten minutes and at the end: it should not grow.
void BM_ThirtyMinuteRunMemory(benchmark::State& state) {
    static const char* const kRhythms[] = {"VF",  "NSR",      "MI",     "AFib", "PEA",
                                           "SVT", "Asystole", "HyperK", "VT",   "STachy"};
    for (auto _ : state) {
        Screen screen;
        screen.show();
        QCoreApplication::processEvents();
        MonitorPanel& panel = *screen.panel;
        std::unique_ptr<orv::CaseRun> run;
        double afterFirstMinute = 0, atTen = 0, atTwenty = 0;
        double peak = 0;
        constexpr long kFrames = 30L * 60L * 60L;
        constexpr long kFramesPerCase = 3L * 60L * 60L;
        for (long f = 0; f < kFrames; ++f) {
            if (f % kFramesPerCase == 0) {
                run = std::make_unique<orv::CaseRun>(kRhythms[(f / kFramesPerCase) % 10], "demo", f + 1);
                run->pads = true;
                panel.reset();
            }
            if (!run->hasPulse() && f % 33 == 0) run->press();
            if (run->hasPulse() && run->cprHolding) run->releaseCpr();
            run->tick(kFrame);
            while (!run->events.empty()) {
                const std::string type = run->events.front().type;
                run->events.pop_front();
                if (type == "press") panel.onPress();
                if (type == "shock") panel.onShock();
            }
            panel.frame(kFrame, run->snapshot());
            if (f % 4 == 0) QCoreApplication::processEvents();
            if (f == 60L * 60L) afterFirstMinute = residentKiB();
            if (f == 10L * 60L * 60L) atTen = residentKiB();
            if (f == 20L * 60L * 60L) atTwenty = residentKiB();
            if (f % 3600 == 0) peak = std::max(peak, residentKiB());
        }
        const double atEnd = residentKiB();
        state.counters["rss_1min_KiB"] = afterFirstMinute;
        state.counters["rss_10min_KiB"] = atTen;
        state.counters["rss_20min_KiB"] = atTwenty;
        state.counters["rss_30min_KiB"] = atEnd;
        state.counters["rss_peak_KiB"] = std::max(peak, atEnd);
        state.counters["growth_KiB"] = atEnd - afterFirstMinute;
    }
}

BENCHMARK(BM_ThirtyMinuteRunMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(14);
    QApplication::setFont(font);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
