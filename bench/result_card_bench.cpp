// The result card with its post-resuscitation panel, offscreen at 1440 × 900
// with the application's style sheet: building the card with either panel up
// to its first paint, and one tick of the care checklist (the model, the
// shell's list, the done line and the repaint).

#include "common/clock.h"
#include "storage/memory_store.h"
#include "ui/app_shell.h"
#include "ui/manual_frame_clock.h"
#include "ui/screens/post_care_panel.h"
#include "ui/screens/result_card.h"
#include "ui/screens/result_screen.h"
#include "ui/shell_root.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orv;
using namespace orv::ui;

// A shown shell whose run has just ended with `outcome`, on the result screen.
struct FinishedRun {
    ManualFrameClock frames;
    FixedClock wall{1'750'000'000'000};
    storage::MemoryStore store;
    ShellRoot root{AppShell::Deps{frames, wall, store, ShellServices{}}};

    explicit FinishedRun(const std::string& outcome) {
        root.resize(1440, 900);
        root.show();
        AppShell& shell = root.shell();
        shell.startFree("VF", "standard");
        shell.closeAllOverlays();
        for (int i = 0; i < 60; ++i) {
            wall.advance(16);
            frames.step(16);
        }
        // A log as long as the card shows.
        for (int i = 0; i < 40; ++i)
            shell.run().note("第 " + std::to_string(i) + " 条记录：按压 30 次，评估心律", "info");
        shell.run().finish(outcome, outcome == "rosc" ? "自主循环恢复" : "放弃抢救");
        frames.step(16);
        QCoreApplication::processEvents();
    }
    ResultCard& card() { return *static_cast<ResultScreen*>(root.page("result"))->card(); }
};

// Arg 0: the care checklist (ROSC); 1: the death exercise; 2: an outcome
// without a panel, for the share of the rest of the card.
void BM_BuildResultCard(benchmark::State& state) {
    const char* outcomes[] = {"rosc", "death", "unknown"};
    FinishedRun f(outcomes[state.range(0)]);
    QImage target(f.card().size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        static_cast<ResultScreen*>(f.root.page("result"))->entered(nullptr);
        QPainter painter(&target);
        f.card().render(&painter);
    }
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_BuildResultCard)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Ticks and unticks one item (the list goes from one item to two and back).
void BM_TickCareItem(benchmark::State& state) {
    FinishedRun f("rosc");
    f.card().postCarePanel()->itemBox("ttm")->click();
    QCoreApplication::processEvents();
    QCheckBox* box = f.card().postCarePanel()->itemBox("map");
    for (auto _ : state) {
        box->click();
        // The repaint the tick asked for.
        QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(f.root.shell().state().postCare.size());
}
BENCHMARK(BM_TickCareItem)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFile sheet(QStringLiteral(ORV_STYLE_SHEET));
    if (sheet.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
