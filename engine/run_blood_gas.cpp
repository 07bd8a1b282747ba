/*
 * Builds an arterial blood gas from the current CaseRun state and classifies it. gasReport derives
 * oxygen and carbon dioxide tensions from saturation, ventilation and breathing rate. It picks one
 * lactate level and computes pH and bicarbonate from those values. interpretAcidBase sorts the
 * result by which of pH, PaCO2 and HCO3 fall outside their ranges, and acidBaseReport chains the
 * two.
 */
#include "engine/case_run.h"

#include "common/number_text.h"
#include "common/rounding.h"

#include <algorithm>

namespace orv {

// An arterial blood gas derived from the bedside state: oxygenation from the
// saturation, carbon dioxide from the breathing rate, lactate from the
// patient's condition, and the acid-base values that follow from them.
BloodGas CaseRun::gasReport() const {
    const bool arrested = !hasPulse();
    const bool hypoxic = oxygenToxic || baseRhythm == "HypoK";

    // During arrest the saturation is capped at 60 before it is converted.
    const double e = arrested ? std::min(spo2, 60.0) : spo2;
    // Example: spo2 95 gives 155 on the ventilator and 105 off it.
    const double pO2 = roundHalfUp(clampTo(e + (ventOn ? 60 : 10), 30, 480));
    // Off the ventilator, CO2 rises as the rate falls: rr 12 gives 53.2, rounded to 53, and rr 30
    // gives 33. On the ventilator it is 36, or 44 when rr is under 10.
    const double pCO2 = ventOn ? 36 + (rr < 10 ? 8 : 0) : roundHalfUp(clampTo(40 + 1.1 * (24 - rr), 20, 95));

    // The first matching condition wins, so an acidotic septic patient gets 6.2, not 3.8.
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

    // Example: pCO2 40, lactate 1.2 and normal temperature give 7.346, which is stored as 7.35.
    const double pH = clampTo(7.4 + 0.008 * (40 - pCO2) - 0.045 * lactate + (temp < 35 ? 0.02 : 0), 6.7, 7.7);
    const double hco3 = clampTo(24 - 1.6 * lactate + 0.12 * (40 - pCO2), 5, 36);

    BloodGas gas;
    gas.pH = roundTo(pH, 2);
    gas.pO2 = pO2;
    gas.pCO2 = pCO2;
    gas.hco3 = roundTo(hco3, 1);
    // Base excess uses the unrounded hco3 and is rounded to a whole number.
    gas.be = roundHalfUp(hco3 - 24);
    gas.lac = roundTo(lactate, 1);
    return gas;
}

// Bounds are inclusive: pH 7.35..7.45, PaCO2 35..45 mmHg, HCO3 22..26 mmol/L.
AcidBase interpretAcidBase(const BloodGas& gas) {
    const std::string pH = toFixed(gas.pH, 2);
    const std::string pCO2 = jsNumber(gas.pCO2);
    const std::string hco3 = toFixed(gas.hco3, 1);
    // Compared against the rounded stored values, so the 7.346 above reads as 7.35 and is not low.
    const bool pHLow = gas.pH<7.35, pHHigh = gas.pH> 7.45;
    const bool co2Low = gas.pCO2<35, co2High = gas.pCO2> 45;
    const bool hco3Low = gas.hco3<22, hco3High = gas.hco3> 26;

    if (!pHLow && !pHHigh && !co2Low && !co2High && !hco3Low && !hco3High) {
        return {"normal", "酸碱平衡", "pH、PaCO₂、HCO₃⁻ 均在正常范围"};
    }
    if (pHLow) {
        if (hco3Low && !co2High) {
            return {"metabolicAcidosis", "代谢性酸中毒",
                    "HCO₃⁻ " + hco3 + " 降低为主，PaCO₂ " + pCO2 + " 属代偿性降低"};
        }
        if (co2High && !hco3Low) {
            return {"respiratoryAcidosis", "呼吸性酸中毒",
                    "PaCO₂ " + pCO2 + " 升高为主，HCO₃⁻ " + hco3 + " 代偿性升高"};
        }
        return {"mixed", "混合性酸中毒", "pH " + pH + "，PaCO₂ 与 HCO₃⁻ 同时异常"};
    }
    if (pHHigh) {
        if (hco3High && !co2Low) return {"metabolicAlkalosis", "代谢性碱中毒", "HCO₃⁻ " + hco3 + " 升高为主"};
        if (co2Low && !hco3High) {
            return {"respiratoryAlkalosis", "呼吸性碱中毒", "PaCO₂ " + pCO2 + " 降低为主（过度通气）"};
        }
        return {"mixed", "混合性碱中毒", "pH " + pH + "，PaCO₂ 与 HCO₃⁻ 同时异常"};
    }
    // Reached when pH is in range but PaCO2 or HCO3 is not.
    return {"mixed", "代偿期/混合型", "pH 接近正常但 PaCO₂ 与 HCO₃⁻ 异常，提示代偿或混合型紊乱"};
}

AcidBase CaseRun::acidBaseReport() const {
    return interpretAcidBase(gasReport());
}

}  // namespace orv
