#pragma once

#include "drug_fixture.h"
#include "engine/case_run.h"
#include "run_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::test {

// The generator state one draw before the state `after`: undoes the three
// xorshift steps of SeededRng::next in reverse order.
inline std::uint32_t stateBefore(std::uint32_t after) {
    std::uint32_t x = after;
    for (int i = 0; i < 7; ++i)
        x = after ^ (x << 5);
    x ^= x >> 17;
    const std::uint32_t y = x;
    for (int i = 0; i < 3; ++i)
        x = y ^ (x << 13);
    return x;
}

// Sets the run's generator so that, after `earlier` other draws, the next
// draw returns `u` (to the generator's 2^-32 resolution).
inline void primeDraw(CaseRun& run, double u, int earlier = 0) {
    std::uint32_t s = static_cast<std::uint32_t>(u * 4294967296.0);
    for (int i = 0; i <= earlier; ++i)
        s = stateBefore(s);
    run.rng.setState(s);
}

// Completes the running bedside action at once, as the tick does when its
// time is up, so the completion sees exactly the state the test set.
inline void finishBusy(CaseRun& run) {
    if (!run.busy) return;
    auto done = std::move(run.busy->onDone);
    run.busy.reset();
    if (done) done(run);
}

// The texts of the latest `n` log entries, oldest first.
inline std::vector<std::string> lastNotes(const CaseRun& run, size_t n) {
    std::vector<std::string> out;
    for (size_t i = run.log.size() > n ? run.log.size() - n : 0; i < run.log.size(); ++i)
        out.push_back(run.log[i].msg);
    return out;
}

}  // namespace orv::test
