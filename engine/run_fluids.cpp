/*
 * Resuscitation actions that put volume into a CaseRun: crystalloid and colloid boluses,
 * transfusion without a typed product, and typed red cells checked against the patient's ABO/Rh
 * group. Each action checks vascular access and the single busy slot, then passes a completion
 * lambda to startBusy. That lambda raises or lowers the vitals, writes the log and sets flags such
 * as transfused, fluidOverload or bloodMismatch. The running FluidTally feeds two things: the
 * diminishing return in volumeGain and the 40 ml/kg overload test.
 */
#include "engine/case_run.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "content/haemorrhage.h"
#include "engine/bounded.h"

#include <algorithm>

namespace orv {

namespace {

constexpr const char* kNeedLine = "需要静脉或骨髓腔通路";
// Each red-cell unit counts as 300 ml in the volume total, so 1000 ml crystalloid plus 2 units
// tallies 1600 ml.
constexpr double kRedCellUnitMl = 300;
// Millilitres per kilogram beyond which a bolus floods the lungs.
constexpr double kOverloadMlPerKg = 40;

double tallyMl(const FluidTally& f) {
    return f.crystalMl + f.colloidMl + kRedCellUnitMl * f.bloodUnits;
}

// amount means millilitres for crystalloid and colloid but a unit count for red cells; tallyMl
// converts the units back to millilitres.
void addToTally(FluidTally& f, const content::FluidKindDef& kind) {
    switch (kind.part) {
        case content::FluidPart::Crystal:
            f.crystalMl += kind.amount;
            break;
        case content::FluidPart::Colloid:
            f.colloidMl += kind.amount;
            break;
        case content::FluidPart::RedCells:
            f.bloodUnits += kind.amount;
            break;
    }
}

// "AB+" → {"AB", '+'}.
struct AboRh {
    std::string_view group;
    bool positive;
};
// The last character is read as the Rh sign and the rest as the group, so "O-" gives {"O", false};
// an empty type gives an empty group and Rh-negative.
AboRh splitType(std::string_view type) {
    if (type.empty()) return {type, false};
    return {type.substr(0, type.size() - 1), type.back() == '+'};
}

// Donor red cells are ABO-compatible when they carry no antigen the recipient
// lacks (O gives to all, AB takes from all); Rh-positive cells must not reach
// an Rh-negative recipient.
bool redCellsCompatible(std::string_view donorType, std::string_view recipientType) {
    const AboRh donor = splitType(donorType);
    const AboRh recipient = splitType(recipientType);
    // Donor A into recipient AB passes; donor A into recipient B fails, because neither side is O
    // and recipient is not AB.
    const bool abo = donor.group == "O" || donor.group == recipient.group || recipient.group == "AB";
    // Rh fails only for positive donor cells into a negative recipient; negative cells pass for
    // everyone.
    const bool rh = !(donor.positive && !recipient.positive);
    return abo && rh;
}

}  // namespace

int CaseRun::volumeGain(double base) const {
    // Pressure deficit: sbp 75 gives (105-75)/60 = 0.5, with the bounds set to 0 and 1 (sbp 105 or
    // more, 45 or less).
    const double deficit = clampTo((105 - sbp) / 60, 0, 1);
    // Volume already given lowers the return: capacity is max(400, 40 × kg), so 1400 ml at 70 kg
    // gives 1 - 1400/2800 = 0.5, never below 0.15.
    const double saturation = clampTo(1 - tallyMl(fluid) / std::max(400.0, 40 * weightKg), 0.15, 1);
    // Base 22 at sbp 75 with that 0.5 saturation: 22 × (0.35 + 0.325) × 0.5 = 7.4, rounded to 7
    // mmHg.
    return static_cast<int>(roundToInt(std::max(0.0, base * (0.35 + 0.65 * deficit) * saturation)));
}

void CaseRun::transfuse() {
    if (!hasLine()) return toast(kNeedLine, "warn");
    // The no-blood-bank branch runs before the busy check, so its immediate +8 mmHg (capped at
    // 110) applies even while another action runs.
    if (!caps.blood) {
        toast(std::string(sceneLabel()) + "无血库，只能先晶体液扩容", "warn");
        raiseBy(sbp, 8, 110);
        note("输注晶体液（非血制品）", "warn");
        return;
    }
    if (busy) return;
    startBusy("transfuse", "输血／补液", 5, [](CaseRun& run) {
        raiseBy(run.sbp, 22, 130);
        run.note("输血补液完成，血压回升", "ok");
        run.transfused = true;
    });
}

void CaseRun::giveFluid(const std::string& kind) {
    const content::FluidKindDef* def = content::findFluidKind(kind);
    if (!def) return;
    if (!hasLine()) return toast(kNeedLine, "warn");
    if (busy) return;
    startBusy("fluid", "快速" + std::string(def->label) + "复苏", 5, [def](CaseRun& run) {
        addToTally(run.fluid, *def);
        const double totalMl = tallyMl(run.fluid);
        // Weight is floored at 20 kg here, so 1000 ml in a 15 kg patient reads as 50 ml/kg.
        const double mlPerKg = totalMl / std::max(20.0, run.weightKg);
        raiseBy(run.sbp, run.volumeGain(def->baseGain), 150);
        if (def->part == content::FluidPart::RedCells) run.transfused = true;
        // Strictly above 40 ml/kg; every further bolus past the limit takes another 6 points of
        // SpO₂.
        if (mlPerKg > kOverloadMlPerKg) {
            run.fluidOverload = true;
            lowerBy(run.spo2, 6, 0);
            run.note("累计 " + jsNumber(totalMl) + " ml（" + toFixed(mlPerKg, 1) +
                         " ml/kg），超过 40 ml/kg，出现容量过负荷：肺水肿，SpO₂ 下降",
                     "danger");
        } else {
            run.note(std::string(def->volumeText) + "（累计 " + jsNumber(totalMl) + " ml）", "ok");
        }
    });
    push("tear");
}

void CaseRun::transfuseBlood(const std::string& type) {
    if (!content::isBloodType(type)) return;
    if (!hasLine()) return toast(kNeedLine, "warn");
    if (busy) return;
    // Compatibility is decided only when the 8 s cross-match completes, against the patientBlood
    // at that moment.
    startBusy("blood", "交叉配血 + 输血", 8, [type](CaseRun& run) {
        if (redCellsCompatible(type, run.patientBlood)) {
            run.transfused = true;
            raiseBy(run.sbp, run.volumeGain(22), 150);
            run.note("输注 " + type + " 红细胞 1 U，血压回升（容量与血压非线性：越缺容量收益越大）", "ok");
            return;
        }
        // Each mismatched unit counts as a separate mistake; there is no once-guard here, and VF
        // follows on half of them.
        run.bloodMismatch = true;
        lowerBy(run.sbp, 30, 18);
        raiseBy(run.temp, 0.8, 42);
        run.note("血型不合（供 " + type + " / 受 " + run.patientBlood + "）：急性溶血反应，血压骤降",
                 "danger");
        run.mistake("blood_mismatch");
        if (run.rng.chance(0.5)) run.setRhythm("VF");
    });
    push("tear");
}

}  // namespace orv
