/*
 * Drives a CaseRun's rhythm and vital signs. setRhythm switches the rhythm and resets heart rate
 * and pressures from that rhythm's metadata and baseline row. tickVitals moves each vital part of
 * the way toward a target on every step. Each target starts from baseRhythm's baseline and is then
 * raised or capped by treatments and complications. tickDeterioration times the current rhythm and
 * calls setRhythm when its rule expires; roscCtx, rhythmHandled and causeHandled turn treatment
 * flags into answers for the outcome model.
 */
#include "engine/case_run.h"

#include "common/rounding.h"
#include "engine/rosc_model.h"

#include <cmath>

namespace orv {

namespace {

// Looks up a drug concentration in pk.conc and gives 0 when the key is absent, so callers can
// compare against thresholds without checking.
double concentration(const PkState& pk, const std::string& key) {
    auto it = pk.conc.find(key);
    return it == pk.conc.end() ? 0 : it->second;
}

}  // namespace

// When the rhythm has no default rate (defaultHr 0), heart rate is left unchanged. Pressures come
// from the key's baseline row only for pulsatile rhythms and are zeroed otherwise. Only NSR and
// STachy replace baseRhythm, so entering any other rhythm keeps the previous baseline that
// tickVitals aims for.
void CaseRun::setRhythm(const std::string& key, bool announce) {
    rhythm = key;
    const content::RhythmInfo& info = meta();
    if (info.defaultHr != 0) hr = info.defaultHr;
    if (const content::BaselineVitals* row = content::findBaseline(key); row && info.pulsatile) {
        sbp = row->sbp;
        dbp = row->dbp;
    }
    if (!info.pulsatile) sbp = dbp = 0;
    if (key == "NSR" || key == "STachy") baseRhythm = key;
    // tickDeterioration passes true, so automatic changes always raise a danger toast.
    if (announce) toast("病情变化：" + std::string(info.name), "danger");
}

// Each vital moves by (target − value)·dt·k. With sbp 40 under compressions (target 72, k 1.2) and
// dt 0.1, sbp gains 32·0.12 = 3.84.
void CaseRun::tickVitals(double dt) {
    const bool pulseless = !meta().pulsatile;
    const bool compressing = cprEffective();
    const bool ventilated = (ventOn || intubated) && airwayOpen;
    // Targets follow baseRhythm, the underlying condition, rather than the rhythm currently shown.
    const content::BaselineVitals& b = content::baselineOrSinus(baseRhythm);

    // Blood pressure.
    if (compressing) {
        sbp += (72 - sbp) * dt * 1.2;
        dbp += (40 - dbp) * dt * 1.2;
    } else if (!pulseless) {
        double ts = b.sbp;
        double td = b.dbp;
        // Treating the condition lifts the pressure target to at least 108/66 for anaphylaxis, or
        // to at least 112/68 after puncture for tamponade or pneumothorax. Treated heart failure
        // instead caps it at 128/78.
        if (baseRhythm == "Anaphylaxis" && anaphylaxisTreated) {
            ts = std::max(ts, 108.0);
            td = std::max(td, 66.0);
        }
        if (baseRhythm == "HeartFail" && hfTreated) {
            ts = std::min(ts, 128.0);
            td = std::min(td, 78.0);
        }
        if ((baseRhythm == "Tamponade" && tamponadePunctured) ||
            (baseRhythm == "Pneumo" && pneumoPunctured)) {
            ts = std::max(ts, 112.0);
            td = std::max(td, 68.0);
        }
        sbp += (ts - sbp) * dt * 0.5;
        dbp += (td - dbp) * dt * 0.5;
    } else {
        // With no pulse and no compressions, pressures fall linearly by 30 and 20 per unit of dt
        // and stop at 0.
        sbp = std::max(0.0, sbp - 30 * dt);
        dbp = std::max(0.0, dbp - 20 * dt);
    }

    // Oxygen saturation target.
    double l = pulseless ? 0 : b.spo2;
    const bool relieved = (baseRhythm == "Pneumo" && pneumoPunctured) ||
                          (baseRhythm == "Tamponade" && tamponadePunctured) ||
                          (baseRhythm == "Anaphylaxis" && anaphylaxisTreated && !laryngealEdema) ||
                          (baseRhythm == "HeartFail" && hfTreated);
    // Later adjustments win over earlier ones. For example, the laryngeal-edema cap of 62 is
    // overridden by the intubation floor of 96 on the next line.
    if (relieved) l = std::max(l, 96.0);
    if (laryngealEdema && !cricDone) l = std::min(l, 62.0);
    if (intubated || ventilated) l = std::max(l, 96.0);
    if (compressing) l = std::max(l, 88.0);
    if (oxygenToxic) l = std::min(l, 93.0);
    if (intubated && tubeDepthCm > 24) l = std::min(l, 88.0);
    // Uncontrolled bleeding removes half its amount, at most 18 points. An amount of 20 takes off
    // 10; an amount of 40 takes off 18.
    if (bleed.active && !bleed.tourniquet) l = std::max(0.0, l - std::min(18.0, 0.5 * bleed.amount));
    // Carbon monoxide above 0.15 removes 22·coLevel points, so 0.5 lowers the target by 11.
    if (coLevel > 0.15) l = std::max(0.0, l - 22 * coLevel);
    spo2 = clampTo(spo2 + (l - spo2) * dt * (compressing ? 0.5 : 0.45), 0, 100);

    // Respiratory rate target.
    double r = pulseless ? (compressing ? 10 : 0) : ventOn ? ventRate : b.rr;
    const double morphine = concentration(pk, "morphine");
    // With the ventilator off, morphine above 0.15 scales the rate by 1 − 0.75·conc. At 0.5 the
    // factor is 0.625, and it bottoms out at 0.25 once conc reaches 1.
    if (morphine > 0.15 && !ventOn) r *= std::max(0.25, 1 - 0.75 * morphine);
    // While paralysed, breathing comes only from the ventilator; without it the target rate is 0.
    if (t < paralyzeUntil) r = ventOn ? ventRate : 0;
    rr += (r - rr) * dt * 0.8;

    // End-tidal CO2 target.
    double e = pulseless ? (compressing ? 10 + 14 * cprQuality : 0) : b.et;
    if (ventilated) e = std::max(e, 38.0);
    etco2 = clampTo(etco2 + (e - etco2) * dt * 0.5, 0, 60);
}

// Rhythms without a rule, and runs in demo difficulty, never deteriorate; MI stops progressing
// once bicarbonate is given or a puncture is done. The early returns leave detTimer as it is. The
// limit is rule->sec divided by deteriorationMul(), so 120 s with a multiplier of 2 fires after 60
// s.
void CaseRun::tickDeterioration(double dt) {
    const content::DeteriorationRule* rule = content::findDeterioration(rhythm);
    if (!rule || difficulty == "demo") return;
    if (rhythm == "MI" && (bicarbGiven || pneumoPunctured)) return;
    detTimer += dt;
    if (detTimer > rule->sec / deteriorationMul()) {
        // The timer is reset before the switch, so the next rule counts from zero.
        detTimer = 0;
        setRhythm(std::string(rule->to), true);
    }
}

RoscContext CaseRun::roscCtx() const {
    RoscContext c;
    c.base = 0.34;
    c.cprQuality = cprQuality;
    c.causeHandled = causeHandled();
    c.downSeconds = downTime;
    c.tempC = temp;
    c.vfAmp = vfAmp();
    c.amiodarone = amiodaroneDoses();
    c.epiGiven = epiGiven;
    // Acidosis weighs on ROSC only while it is untreated by bicarbonate.
    c.acidosis = acidotic() && !bicarbGiven;
    return c;
}

// Base rhythms without a treatment flag count as handled.
bool CaseRun::rhythmHandled() const {
    if (baseRhythm == "Pneumo") return pneumoPunctured;
    if (baseRhythm == "Tamponade") return tamponadePunctured;
    if (baseRhythm == "Anaphylaxis") return anaphylaxisTreated;
    if (baseRhythm == "HeartFail") return hfTreated;
    if (baseRhythm == "HyperK") return hyperKTreated;
    if (baseRhythm == "HypoK") return hypoKTreated;
    if (baseRhythm == "MI") return miTreated;
    return true;
}

// Having no cause, or a cause not listed here, counts as handled. Hypoxia is handled by any airway
// support, including a single bag-mask breath. Hypothermia needs rewarmLevel of at least 2.
bool CaseRun::causeHandled() const {
    if (!cause) return true;
    const std::string& c = *cause;
    if (c == "hypovolemia") return bleed.tourniquet || transfused;
    if (c == "tensionPneumo") return pneumoPunctured;
    if (c == "tamponade") return tamponadePunctured;
    if (c == "toxins") return antidoteGiven;
    if (c == "thrombosisPulmonary") return thrombolysisGiven || miTreated;
    if (c == "thrombosisCoronary") return miTreated;
    if (c == "hyperkalemia") return hyperKTreated;
    if (c == "hypokalemia") return hypoKTreated;
    if (c == "hypoxia") return intubated || ventOn || bvmCount > 0;
    if (c == "acidosis") return bicarbGiven;
    if (c == "hypothermia") return rewarmLevel >= 2;
    return true;
}

}  // namespace orv
