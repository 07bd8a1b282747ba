// Autosave cost inside a frame: writing the AutosaveRecord of a 3-minute run
// into the store file on disk, and reading it back.
#include "common/clock.h"
#include "engine/case_run.h"
#include "storage/autosave.h"
#include "storage/sqlite_store.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using orv::CaseRun;
using orv::FixedClock;
using orv::Json;
namespace storage = orv::storage;

const FixedClock kWallClock(1767323045000, 480);

// Three minutes of a VF case played like a learner: line in, pads on,
// compressions at 120/min, two shocks and three drug orders, one frame every 1/60 s.
std::unique_ptr<CaseRun> threeMinuteRun() {
    auto run = std::make_unique<CaseRun>("VF", "standard", 7);
    run->caseId = "vf-1";
    run->wallClock = &kWallClock;
    run->iv = true;  // set directly: the access procedures are not wired up yet
    run->attachPads();
    constexpr double kDt = 1.0 / 60.0;
    for (int frame = 0; frame < 180 * 60; ++frame) {
        if (frame % 30 == 0) run->press();
        if (frame == 40 * 60 || frame == 100 * 60) run->startCharge();
        if (frame == 48 * 60 || frame == 108 * 60) {
            run->shoutClear();
            run->defibrillate();
        }
        if (frame == 60 * 60 || frame == 150 * 60) run->giveDrug("epi");
        if (frame == 130 * 60) run->giveDrug("amio");
        run->tick(kDt);
    }
    return run;
}

Json patientCard() {
    return Json{{"name", "王建国"}, {"age", 67}, {"weight", 71}, {"sex", "男"}};
}

// The autosave data of the run; when `full`, its timeline and log are padded
// with copies of their own entries to the stored limits (200 and 80), the
// largest record a run of any length can produce.
Json autosaveData(const CaseRun& run, bool full) {
    Json data = run.toJSON();
    if (full) {
        for (const char* key : {"timeline", "log"}) {
            Json& list = data[key];
            const std::size_t limit = std::string(key) == "timeline" ? 200 : 80;
            const std::size_t real = list.size();
            for (std::size_t i = 0; real > 0 && list.size() < limit; ++i)
                list.push_back(list[i % real]);
        }
    }
    storage::attachPatient(data, patientCard());
    return data;
}

// A store file in a fresh folder on disk, removed afterwards.
class DiskStore {
  public:
    DiskStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        store_ = std::move(storage::SqliteStore::open(dir_ / "store.db").store);
    }
    ~DiskStore() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    storage::KeyValueStore& store() { return *store_; }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<storage::KeyValueStore> store_;
};

const CaseRun& sharedRun() {
    static const std::unique_ptr<CaseRun> run = threeMinuteRun();
    return *run;
}

void reportSize(benchmark::State& state, const Json& data) {
    state.counters["record_bytes"] = static_cast<double>(orv::toJsonText(data).size());
    state.counters["timeline"] = static_cast<double>(data["timeline"].size());
    state.counters["log"] = static_cast<double>(data["log"].size());
}

// The stored write alone: the run's record already built.
void BM_AutosaveWrite(benchmark::State& state) {
    const Json data = autosaveData(sharedRun(), state.range(0) != 0);
    DiskStore disk;
    for (auto _ : state)
        storage::writeAutosave(disk.store(), kWallClock, "vf-1", sharedRun().t, data);
    reportSize(state, data);
}

// What the shell does every 10 s: build the record from the run, add the
// patient card and store it.
void BM_AutosaveWriteFromRun(benchmark::State& state) {
    DiskStore disk;
    const CaseRun& run = sharedRun();
    for (auto _ : state) {
        Json data = run.toJSON();
        storage::attachPatient(data, patientCard());
        storage::writeAutosave(disk.store(), kWallClock, "vf-1", run.t, data);
    }
}

void BM_AutosaveRead(benchmark::State& state) {
    const Json data = autosaveData(sharedRun(), state.range(0) != 0);
    DiskStore disk;
    storage::writeAutosave(disk.store(), kWallClock, "vf-1", sharedRun().t, data);
    for (auto _ : state) {
        auto record = storage::readAutosave(disk.store());
        if (!record) state.SkipWithError("autosave not read back");
        benchmark::DoNotOptimize(record);
    }
    reportSize(state, data);
}

// Argument 0: the real 3-minute run; 1: the same run padded to the limits.
BENCHMARK(BM_AutosaveWrite)->ArgName("full")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutosaveWriteFromRun)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutosaveRead)->ArgName("full")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
