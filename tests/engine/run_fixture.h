#pragma once

#include "engine/case_run.h"

#include <string>

namespace orv::test {

constexpr double kFrame = 1.0 / 60;

// A run with the starting vitals taken straight from the tables.
inline CaseRun plainRun(const std::string& rhythm, const std::string& difficulty = "standard",
                        RunOptions options = {}, double weightKg = 71, bool pediatric = false) {
    options.jitter = false;
    return CaseRun(rhythm, difficulty, 1, weightKg, pediatric, options);
}

// Advances the run by `seconds` in frames of `dt`.
inline void advance(CaseRun& run, double seconds, double dt = kFrame) {
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i)
        run.tick(dt);
}

// Advances until the run has an outcome or `limit` seconds have passed.
inline void advanceToOutcome(CaseRun& run, double limit, double dt = kFrame) {
    while (!run.outcome && run.t < limit)
        run.tick(dt);
}

// Presses at `perMinute` for `seconds`, holding each press for `holdSec`.
inline void compress(CaseRun& run, double seconds, double perMinute = 110, double holdSec = 0.14,
                     double dt = kFrame) {
    const double interval = 60.0 / perMinute;
    const double end = run.t + seconds;
    double nextPress = run.t;
    double releaseAt = -1;
    while (run.t < end && !run.outcome) {
        if (run.t >= nextPress) {
            run.press();
            releaseAt = run.t + holdSec;
            nextPress += interval;
        }
        if (releaseAt >= 0 && run.t >= releaseAt) {
            run.releaseCpr();
            releaseAt = -1;
        }
        run.tick(dt);
    }
}

// Counts the queued events of one type.
inline int countEvents(const CaseRun& run, const std::string& type) {
    int n = 0;
    for (const RunEvent& e : run.events)
        n += e.type == type ? 1 : 0;
    return n;
}

}  // namespace orv::test
