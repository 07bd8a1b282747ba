#include "engine/case_run.h"

#include "common/rounding.h"
#include "content/drug_rules.h"
#include "engine/bounded.h"
#include "engine/drug_effects.h"

#include <cmath>

namespace orv {

namespace {

// Adenosine in atrial flutter: for this long the AV node lets through only
// every fourth flutter wave, so the sawtooth shows between the complexes.
constexpr double kAdenosineBlockSec = 4;
constexpr double kAdenosineBlockConduction = 0.25;

// Fraction of a dose's peak effect h seconds after it was given: nothing
// before onset, a linear rise to the peak, then exponential decay.
double doseShape(double h, const content::DrugKinetics& k, double halfLife) {
    if (h < k.onsetSec) return 0;
    if (h < k.peakSec) return (h - k.onsetSec) / std::max(0.1, k.peakSec - k.onsetSec);
    return std::pow(0.5, (h - k.peakSec) / halfLife);
}

// Advances the kinetics clock, drops doses that no longer matter and
// recomputes each drug's concentration. `m` stretches every half-life.
void advanceKinetics(PkState& pk, double dt, double m) {
    pk.now += dt;
    for (auto it = pk.doses.begin(); it != pk.doses.end();) {
        const content::DrugKinetics* k = content::findKinetics(it->first);
        if (!k) {
            ++it;
            continue;
        }
        const double halfLife = k->halfLifeSec * m;
        std::vector<PkDose>& list = it->second;
        std::erase_if(list, [&](const PkDose& d) { return pk.now - d.at >= 6 * halfLife + k->onsetSec; });
        double c = 0;
        for (const PkDose& d : list)
            c += d.amount / std::max(0.01, k->ref) * doseShape(pk.now - d.at, *k, halfLife);
        if (c > 0.02) {
            pk.conc[it->first] = std::min(1.8, c);
        } else {
            pk.conc.erase(it->first);
        }
        it = list.empty() ? pk.doses.erase(it) : std::next(it);
    }
}

}  // namespace

void CaseRun::tickPharm(double dt) {
    advanceKinetics(pk, dt, content::halfLifeAgeMultiplier(age) * content::halfLifeTempMultiplier(temp));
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

void CaseRun::tickDrugEffects(double dt) {
    if (pumpOn) {
        const double ug = pumpUgPerKgMin;
        const bool norepi = pumpDrug == "norepi";
        const double strength = norepi ? 10 * clampTo(ug / 0.05, 0, 4) : 8 * clampTo(ug / 5, 0, 4);
        raiseBy(sbp, 0.18 * strength * dt, 168);
        if (norepi && ug > 0.15) lowerBy(hr, 1.6 * dt, 32);
        if (!norepi && ug > 10 && rng.chance(0.008 * dt)) {
            setRhythm("VT", true);
            note("多巴胺高剂量诱发室性心律失常（VT）", "danger");
        }
    }
    // The heart rate climbs back once esmolol wears off.
    if (esmololBaseHr > 0 && drugs::concentration(pk, "esmolol") < 0.12) {
        raiseBy(hr, 4 * dt, esmololBaseHr);
        if (hr >= esmololBaseHr - 1) esmololBaseHr = 0;
    }
}

double CaseRun::epiReadyIn() const {
    return adminStatus("epi").wait;
}

double CaseRun::monitorHr() const {
    if (rhythm != "AFlutter") return hr;
    auto it = pk.last.find("adenosine");
    const double since = it == pk.last.end() ? kAdenosineBlockSec : t - it->second;
    if (since < 0 || since >= kAdenosineBlockSec) return hr;
    return hr * kAdenosineBlockConduction;
}

double CaseRun::atropineTotal() const {
    auto it = pk.total.find("atropine");
    return it == pk.total.end() ? 0 : it->second;
}

}  // namespace orv
