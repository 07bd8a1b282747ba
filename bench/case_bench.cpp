// Reading and checking the packed case catalogue, and starting each built-in
// case the way the shell does (draw the patient, build the options, construct
// the run).
#include "common/random_source.h"
#include "content/case_catalogue.h"
#include "engine/case_start.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadCatalogue(benchmark::State& state) {
    const std::string_view text = orv::content::builtinCaseText();
    for (auto _ : state) {
        orv::content::CaseCatalogue catalogue = orv::content::parseCatalogue(text);
        benchmark::DoNotOptimize(catalogue);
    }
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_StartCase(benchmark::State& state) {
    const orv::content::CaseDef& caseDef = orv::content::builtinCases()[static_cast<size_t>(state.range(0))];
    const std::vector<double> totals{72, 81, 64, 90, 77, 70, 68, 85, 74, 79};
    orv::StdRandomSource random(1);
    std::int64_t seed = 1;
    for (auto _ : state) {
        const orv::content::PatientInfo patient = orv::drawPatient(caseDef, random);
        std::optional<orv::CaseRun> run = orv::startCaseRun(caseDef, "standard", ++seed, patient, totals);
        benchmark::DoNotOptimize(run);
    }
    state.SetLabel(caseDef.id);
}
BENCHMARK(BM_StartCase)->DenseRange(0, 75)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
