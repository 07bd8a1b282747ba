#pragma once

#include "engine/run_snapshot.h"

namespace orv::test {

// A patient in sinus rhythm with unremarkable numbers, as the monitor sees it.
inline RunSnapshot sinusSnapshot(bool pads = true) {
    RunSnapshot s;
    s.pads = pads;
    s.rhythm = "NSR";
    s.hasPulse = true;
    s.hr = 78;
    s.sbp = 118;
    s.dbp = 74;
    s.map = 89;
    s.cpp = 69;
    s.spo2 = 98;
    s.etco2 = 38;
    s.rr = 16;
    s.temp = 36.8;
    return s;
}

}  // namespace orv::test
