#include "engine/case_run.h"

#include <cmath>

namespace orv {

namespace {

double mapValue(const std::map<std::string, double>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
}

}  // namespace

void CaseRun::tickPharm(double dt) {
    pk.now += dt;
    const bool pulse = hasPulse();
    if (pulse) {
        vfDown = 0;
        downTime = 0;
    } else {
        if (rhythm == "VF") vfDown += dt;
        downTime += dt;
    }
    if (baseRhythm == "MI" && !miTreated) stElapsed += dt;
    if ((intubated || ventOn) && caps.vent) {
        highO2Seconds += dt;
    } else {
        highO2Seconds = 0;
    }
    if (highO2Seconds >= 180 && !oxygenToxic) {
        oxygenToxic = true;
        note("FiO₂ 100% 已超过 3 分钟：出现吸收性肺不张与氧中毒，目标下调至 SpO₂ 94–98%", "warn");
    }
    if (highO2Seconds < 180) oxygenToxic = false;
}

// Drug effects that act over time arrive with the drug catalogue.
void CaseRun::tickDrugEffects(double) {}

double CaseRun::epiReadyIn() const {
    auto it = pk.last.find("epi");
    if (it == pk.last.end()) return 0;
    return std::max(0.0, std::ceil(18 - (t - it->second)));
}

double CaseRun::atropineTotal() const {
    return mapValue(pk.total, "atropine");
}

}  // namespace orv
