#pragma once

#include "drug_fixture.h"
#include "engine/case_run.h"
#include "run_fixture.h"

#include <cstdint>
#include <string>

namespace orv::test {

// Installs a generator state whose next draw falls in [lo, hi), so that the
// next chance() of a bedside action comes out as the test needs.
inline void forceNextDraw(CaseRun& run, double lo, double hi) {
    for (std::uint32_t s = 1;; ++s) {
        SeededRng probe;
        probe.setState(s);
        const double x = probe.next();
        if (x >= lo && x < hi) {
            run.rng.setState(s);
            return;
        }
    }
}

// Intubates with a draw that succeeds and waits out the 3.5 s action.
inline void intubateNow(CaseRun& run) {
    run.intubate();
    forceNextDraw(run, 0, 0.1);
    advance(run, 3.5);
}

}  // namespace orv::test
