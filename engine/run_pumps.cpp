/*
 * Starts and stops a syringe pump of a vasopressor. It converts the ml/h rate into μg/kg/min using
 * the drug's concentration and labels the dose band. startPump checks in order: a known pump drug,
 * a pump in the scene, a line, then the low-weight overdose rule. That rule sends the rhythm to VF
 * and leaves the pump off.
 */
#include "engine/case_run.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "content/drug_rules.h"

namespace orv {

namespace {

// What a pump dose does, by receptor range.
std::string doseLevel(const std::string& drug, double ugPerKgMin) {
    // Norepinephrine bands: above 0.1 high, above 0.03 usual, else starting; any other drug uses
    // the 5 and 10 μg/kg/min bands.
    if (drug == "norepi") {
        if (ugPerKgMin > 0.1) return "高剂量（强缩血管）";
        if (ugPerKgMin > 0.03) return "常用剂量";
        return "起始剂量";
    }
    if (ugPerKgMin > 10) return "高剂量（α 效应，血管收缩）";
    if (ugPerKgMin > 5) return "中剂量（β 为主，正性肌力）";
    return "低剂量（多巴胺受体，肾血流）";
}

}  // namespace

void CaseRun::startPump(const std::string& drug, double rate) {
    const content::PumpDrug* pumped = content::findPumpDrug(drug);
    if (!pumped) {
        toast("注射泵只能泵入多巴胺或去甲肾上腺素", "warn");
        return;
    }
    if (!caps.pump) {
        toast(std::string(sceneLabel()) + "无注射泵，只能手推或滴注", "warn");
        return;
    }
    if (!hasLine()) {
        toast("无静脉通路，无法启动注射泵", "warn");
        return;
    }
    // Under 50 kg, any rate above 5 ml/h is scored as a mistake and the pump state stays
    // unchanged.
    if (weightKg < 50 && rate > 5) {
        mistake("pump_high_rate");
        note("低体重（" + jsNumber(weightKg) + "kg）使用 " + jsNumber(rate) +
                 " ml/h，升压药过量诱发室性心律失常",
             "danger");
        setRhythm("VF");
        return;
    }

    // With ugPerMl of 1600, 10 ml/h gives 266.67 μg/min; at 80 kg that rounds to 3.33 μg/kg/min,
    // the low band for a drug other than norepi.
    const double ugPerMin = rate * pumped->ugPerMl / 60;
    // Zero weight yields a 0 dose instead of dividing; the band is chosen from the value rounded
    // to two decimals.
    const double ug = weightKg == 0 ? 0 : roundTo(ugPerMin / weightKg, 2);
    const std::string level = doseLevel(drug, ug);
    const std::string ugText = jsNumber(ug);
    const std::string rateText = jsNumber(rate);
    pumpOn = true;
    pumpDrug = drug;
    pumpRate = rate;
    pumpUgPerKgMin = ug;
    lastPumpDose = ugText + " μg/kg/min（" + level + "）";
    note("注射泵启动：" + std::string(pumped->label) + " " + rateText + " ml/h ≈ " + ugText + " μg/kg/min，" +
             level,
         "info");
    toast("注射泵：" + rateText + " ml/h ≈ " + ugText + " μg/kg/min", "ok");
}

void CaseRun::stopPump() {
    pumpOn = false;
    note("注射泵已关闭", "info");
    toast("注射泵已关闭", "info");
}

}  // namespace orv
