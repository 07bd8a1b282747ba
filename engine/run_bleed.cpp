#include "engine/case_run.h"

namespace orv {

void CaseRun::startBleeding(const std::string& site) {
    if (bleed.active) return;
    bleed = BleedState{true, site, 0, false};
    note(std::string(site == "neck" ? "颈部" : "股部") + "活动性出血，血压下降", "danger");
}

// Bleeding, its control and the death it leads to arrive with the
// haemorrhage model; until then an active bleed only lowers the SpO2 target.
void CaseRun::tickBleed(double) {}

}  // namespace orv
