// One tick of a run, and one whole frame of engine work (tick, draining the
// events, taking the snapshot), for every rhythm.
#include "content/rhythms.h"
#include "engine/case_run.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kFrame = 1.0 / 60;

// A run some way in, with compressions going, so that every step of the
// tick has real work; demo difficulty keeps it from ending mid-benchmark.
orv::CaseRun warmRun(const std::string& rhythm) {
    orv::CaseRun run(rhythm, "demo", 1);
    run.pads = true;
    for (int i = 0; i < 600; ++i) {
        if (i % 33 == 0) run.press();
        if (i % 33 == 8) run.releaseCpr();
        run.tick(kFrame);
    }
    run.events.clear();
    return run;
}

// What the shell does after each tick: drain the events, take the snapshot.
void drainAndSnapshot(orv::CaseRun& run, size_t& drained) {
    while (!run.events.empty()) {
        drained += run.events.front().type.size();
        run.events.pop_front();
    }
    orv::RunSnapshot snapshot = run.snapshot();
    benchmark::DoNotOptimize(snapshot);
}

// Times whole frames of a run left to itself from its current state.
void timeFrames(benchmark::State& state, orv::CaseRun& run) {
    run.events.clear();
    size_t drained = 0;
    for (auto _ : state) {
        run.tick(kFrame);
        drainAndSnapshot(run, drained);
    }
    benchmark::DoNotOptimize(drained);
}

void BM_Tick(benchmark::State& state) {
    const std::string rhythm(orv::content::rhythms()[static_cast<size_t>(state.range(0))].key);
    orv::CaseRun run = warmRun(rhythm);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 33 == 0) run.press();
        if (frame % 33 == 8) run.releaseCpr();
        run.tick(kFrame);
        run.events.clear();
    }
    state.SetLabel(rhythm);
}

void BM_Frame(benchmark::State& state) {
    const std::string rhythm(orv::content::rhythms()[static_cast<size_t>(state.range(0))].key);
    orv::CaseRun run = warmRun(rhythm);
    int frame = 0;
    size_t drained = 0;
    for (auto _ : state) {
        if (++frame % 33 == 0) run.press();
        if (frame % 33 == 8) run.releaseCpr();
        run.tick(kFrame);
        drainAndSnapshot(run, drained);
    }
    benchmark::DoNotOptimize(drained);
    state.SetLabel(rhythm);
}

// An intubated patient on the ventilator who is also being bagged every half
// second: 40 breaths on record and over-ventilation active on every tick.
orv::CaseRun ventilatedRun() {
    orv::CaseRun run("NSR", "demo", 1);
    run.intubated = true;
    run.toggleVent();
    for (int i = 0; i < 1200; ++i) {
        if (i % 30 == 0) run.bvm();
        run.tick(kFrame);
    }
    run.events.clear();
    return run;
}

void BM_TickVentilated(benchmark::State& state) {
    orv::CaseRun run = ventilatedRun();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) run.bvm();
        run.tick(kFrame);
        run.events.clear();
    }
    state.counters["breaths"] = static_cast<double>(run.breatheTimes.size());
}

void BM_FrameVentilated(benchmark::State& state) {
    orv::CaseRun run = ventilatedRun();
    int frame = 0;
    size_t drained = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) run.bvm();
        run.tick(kFrame);
        drainAndSnapshot(run, drained);
    }
    benchmark::DoNotOptimize(drained);
    state.counters["breaths"] = static_cast<double>(run.breatheTimes.size());
}

// A frame of a demo trauma run whose bleed is under a tourniquet after
// crystalloid and red cells, so the bleed and fluid state is live in the tick
// and the snapshot.
void BM_BleedFrame(benchmark::State& state) {
    orv::RunOptions options;
    options.tags = {"trauma"};
    orv::CaseRun run("Pneumo", "demo", 1, 71, false, options);
    run.iv = true;
    run.giveFluid("crystal");
    for (int i = 0; i < 360; ++i)
        run.tick(kFrame);
    run.transfuseBlood("O-");
    for (int i = 0; i < 600; ++i)
        run.tick(kFrame);
    run.applyTourniquet();
    for (int i = 0; i < 600; ++i)
        run.tick(kFrame);
    if (!run.bleed.tourniquet || run.fluid.crystalMl == 0 || run.outcome) state.SkipWithError("setup failed");
    timeFrames(state, run);
}

// A frame with renal replacement and ECMO running and a long ultrasound
// history, the heaviest state the procedures leave behind.
void BM_FrameWithProcedures(benchmark::State& state) {
    orv::RunOptions options;
    options.scene = "icu";
    orv::CaseRun run("HyperK", "demo", 1, 71, false, options);
    run.io = true;
    run.startCrrt();
    run.startEcmo();
    for (int i = 0; i < 50; ++i)
        run.usFindings.push_back("eFAST：心包、腹腔未见明显积液");
    timeFrames(state, run);
    state.SetLabel(run.crrtOn && run.ecmoOn ? "crrt+ecmo" : "support refused");
}

// A tick while blood is being drawn; each finished draw starts the next, so
// the report at the end of every 15 s is part of the average.
void BM_TickLabDrawing(benchmark::State& state) {
    const std::string rhythm(orv::content::rhythms()[static_cast<size_t>(state.range(0))].key);
    orv::CaseRun run = warmRun(rhythm);
    int frame = 0;
    for (auto _ : state) {
        if (!run.labDrawing) {
            run.labResult.reset();
            run.labReport.reset();
            run.labDone = false;
            run.lab();
        }
        if (++frame % 33 == 0) run.press();
        if (frame % 33 == 8) run.releaseCpr();
        run.tick(kFrame);
        run.events.clear();
    }
    state.SetLabel(rhythm);
}

// The reports the shell refreshes once a second, plus the handover text.
void BM_Reports(benchmark::State& state) {
    const std::string rhythm(orv::content::rhythms()[static_cast<size_t>(state.range(0))].key);
    const orv::CaseRun run = warmRun(rhythm);
    for (auto _ : state) {
        benchmark::DoNotOptimize(run.gasReport());
        benchmark::DoNotOptimize(run.acidBaseReport());
        benchmark::DoNotOptimize(run.electrolyteReport());
        benchmark::DoNotOptimize(run.mechanicsReport());
        benchmark::DoNotOptimize(run.potassiumEcgNow());
        benchmark::DoNotOptimize(run.sbar());
    }
    state.SetLabel(rhythm);
}

BENCHMARK(BM_Tick)->DenseRange(0, 18);
BENCHMARK(BM_Frame)->DenseRange(0, 18);
BENCHMARK(BM_TickVentilated);
BENCHMARK(BM_FrameVentilated);
BENCHMARK(BM_BleedFrame);
BENCHMARK(BM_FrameWithProcedures);
BENCHMARK(BM_TickLabDrawing)->DenseRange(0, 18);
BENCHMARK(BM_Reports)->DenseRange(0, 18);

}  // namespace

BENCHMARK_MAIN();
