#include "engine/case_run.h"

#include "common/rounding.h"

#include <algorithm>

namespace orv {

// An arterial blood gas derived from the bedside state: oxygenation from the
// saturation, carbon dioxide from the breathing rate, lactate from the
// patient's condition, and the acid-base values that follow from them.
BloodGas CaseRun::gasReport() const {
    const bool arrested = !hasPulse();
    const bool hypoxic = oxygenToxic || baseRhythm == "HypoK";

    const double e = arrested ? std::min(spo2, 60.0) : spo2;
    const double pO2 = roundHalfUp(clampTo(e + (ventOn ? 60 : 10), 30, 480));
    const double pCO2 = ventOn ? 36 + (rr < 10 ? 8 : 0) : roundHalfUp(clampTo(40 + 1.1 * (24 - rr), 20, 95));

    double lactate = 1.2;
    if (acidotic()) {
        lactate = 6.2;
    } else if (cause == "sepsis") {
        lactate = 3.8;
    } else if (hypoxic) {
        lactate = 3.4;
    } else if (arrested) {
        lactate = 4.2;
    }

    const double pH = clampTo(7.4 + 0.008 * (40 - pCO2) - 0.045 * lactate + (temp < 35 ? 0.02 : 0), 6.7, 7.7);
    const double hco3 = clampTo(24 - 1.6 * lactate + 0.12 * (40 - pCO2), 5, 36);

    BloodGas gas;
    gas.pH = roundTo(pH, 2);
    gas.pO2 = pO2;
    gas.pCO2 = pCO2;
    gas.hco3 = roundTo(hco3, 1);
    gas.be = roundHalfUp(hco3 - 24);
    gas.lac = roundTo(lactate, 1);
    return gas;
}

}  // namespace orv
