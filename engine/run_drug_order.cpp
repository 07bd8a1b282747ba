/*
 * Runs a drug order through a fixed sequence of gates. giveDrug clears the echo and calls
 * applyDrug. applyDrug refuses when the case is over, when the drug is unknown, when there is no
 * line, when an interaction blocks, or when the dose gate fails, writing the refusal into doseEcho
 * each time. After every gate passes, a drug with kinetics data has its dose recorded in pk.doses,
 * pk.last, pk.total and drugLog, and a dose note is logged. The effect table then applies the
 * immediate change. adminStatus runs the same dose gate without side effects, so the UI can show
 * waits and next doses.
 */
#include "engine/case_run.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "content/dose_plan.h"
#include "content/drug_rules.h"
#include "content/drugs.h"
#include "engine/drug_effects.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace orv {

namespace {

// A contraindication or interaction, checked before the dose gate. The first
// row of a drug whose condition holds decides: a block refuses the order, a
// warning lets it continue.
struct Interaction {
    std::string_view drug;
    bool block;
    std::string_view text;
    bool (*applies)(const CaseRun& run, std::optional<double> potassium);
};

// Only the first matching row per drug counts. Esmolol's blocking row comes before its warning, so
// in hypotension an airway-tagged patient sees only the block.
const std::array<Interaction, 9> kInteractions{{
    {"calcium", true, "洋地黄中毒时静推钙剂可能加重“石头心”毒性，禁用",
     [](const CaseRun& r, std::optional<double>) { return r.tags.count("digoxin") > 0; }},
    {"esmolol", true, "低血压/急性心衰时用艾司洛尔会直接导致循环崩溃",
     [](const CaseRun& r, std::optional<double>) { return r.baseRhythm == "HeartFail" || r.sbp < 95; }},
    {"esmolol", false, "哮喘/气道痉挛患者使用 β 阻滞剂可能诱发支气管痉挛",
     [](const CaseRun& r, std::optional<double>) { return r.tags.count("airway") > 0; }},
    {"flumazenil", false, "混合中毒（尤其三环类）时用氟马西尼会诱发抽搐",
     [](const CaseRun& r, std::optional<double>) {
         return r.baseRhythm == "VT" || r.tags.count("toxic") > 0;
     }},
    {"kcl", true, "血钾偏高时补钾会直接诱发室颤",
     [](const CaseRun&, std::optional<double> k) { return k.value_or(4) > 5; }},
    {"norepi", false, "三环类中毒时儿茶酚胺易诱发恶性心律失常",
     [](const CaseRun& r, std::optional<double>) { return r.tags.count("toxic") > 0; }},
    {"bicarb", false, "碳酸氢钠会进一步降低血钾，加重低钾心律失常",
     [](const CaseRun&, std::optional<double> k) { return k.value_or(4) < 3; }},
    {"morphine", false, "无脉患者用吗啡会加重低血压与呼吸抑制",
     [](const CaseRun& r, std::optional<double>) { return r.rhythm == "PEA" || r.baseRhythm == "PEA"; }},
    {"aminophylline", false, "氨茶碱仅在过敏性休克早期有解除喉水肿的证据，其他情况慎用",
     [](const CaseRun& r, std::optional<double>) { return r.baseRhythm != "Anaphylaxis"; }},
}};

const Interaction* findInteraction(const CaseRun& run, const std::string& key, std::optional<double> k) {
    for (const Interaction& row : kInteractions) {
        if (row.drug == key && row.applies(run, k)) return &row;
    }
    return nullptr;
}

// A missing key reads as 0.
double mapValue(const std::map<std::string, double>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
}

// The dose gate's verdict on one drug.
struct GateResult {
    // pass starts true, so a drug without a dose rule always passes the gate.
    bool pass = true;
    // The wait is in whole seconds, rounded up.
    double wait = 0;
    double total = 0;
    std::optional<double> dose;  // none for a drug without a dose rule, or at its cap
    std::string reason;
    std::optional<content::DosePlan> plan;  // the drug's rule for this patient
};

// Totals this close to the cap count as having reached it: weight-based doses
// add up to the cap only in exact arithmetic.
constexpr double kCapTolerance = 1e-6;

content::DoseSubject doseSubject(const CaseRun& run) {
    return {run.age, run.weightKg, run.hasPulse(), run.baseRhythm == "Anaphylaxis"};
}

// The checks run in order: a missing plan passes with no dose, then the interval is checked, then
// the cap. An interval refusal therefore returns before the cap is even considered.
GateResult doseGate(const CaseRun& run, const std::string& key, bool ignoreCap) {
    GateResult g;
    g.total = mapValue(run.pk.total, key);
    g.plan = content::planDose(key, doseSubject(run));
    if (!g.plan) return g;
    const content::DosePlan& plan = *g.plan;
    auto last = run.pk.last.find(key);
    const bool givenBefore = last != run.pk.last.end();
    // A drug already given once gets the plan's repeat dose, and a drug not yet given gets the
    // first dose.
    g.dose = givenBefore ? plan.next : plan.first;
    if (givenBefore) {
        const double elapsed = run.t - last->second;
        if (elapsed < plan.intervalSec) {
            g.pass = false;
            // With a 180 s interval and the last dose 150.8 s ago, 29.2 s remain and the wait
            // reads 30.
            g.wait = std::ceil(plan.intervalSec - elapsed);
            g.reason = std::string(plan.label) + "需间隔 " + jsNumber(plan.intervalSec) + " 秒，还需等待 " +
                       jsNumber(g.wait) + " 秒";
            return g;
        }
    }
    if (plan.cap && !ignoreCap) {
        // With a cap of 3, a total of 2.5 and a repeat dose of 1, the room is 0.5, and the dose
        // becomes 0.5.
        const double room = *plan.cap - g.total;
        if (room <= kCapTolerance) {
            g.pass = false;
            g.dose.reset();
            g.reason = plan.capMessage;
            return g;
        }
        // The last dose is only what the cap leaves.
        g.dose = std::min(*g.dose, room);
    }
    return g;
}

std::string mgText(double amount) {
    return jsNumber(roundTo(amount, 2));
}

// What the log says about a dose whose amount depends on the patient.
void noteDose(CaseRun& run, const std::string& key, const content::DosePlan* plan, double amount) {
    using content::DoseKind;
    // A dose without a plan is described as an adult dose.
    const DoseKind kind = plan ? plan->kind : DoseKind::Adult;
    // This total already includes the current dose, because noteDose is called after pk.total is
    // updated.
    const double total = run.pk.total[key];
    const int doses = drugs::dosesOnRecord(run.pk, key);
    if (key == "epi") {
        if (kind == DoseKind::Anaphylaxis) {
            run.note("肾上腺素 " + toFixed(amount, 2) +
                         " mg 肌注（过敏反应：0.01 mg/kg，最多 0.5 mg；5 分钟后可重复）",
                     "info");
        } else if (kind == DoseKind::Child) {
            run.note("肾上腺素 " + toFixed(amount, 2) + " mg（" + jsNumber(run.weightKg) + " kg 按体重折算）",
                     "info");
        }
    } else if (key == "atropine") {
        if (kind == DoseKind::Child && plan->cap) {
            run.note(
                "阿托品累计 " + toFixed(total, 2) + " mg / " + toFixed(*plan->cap, 2) + " mg（0.02 mg/kg）",
                "info");
        } else {
            run.note("阿托品累计 " + toFixed(total, 1) + " mg / 3 mg", "info");
        }
    } else if (key == "amiodarone") {
        if (kind == DoseKind::AdultPulse) {
            run.note("胺碘酮第 " + std::to_string(doses) + " 剂：" + mgText(amount) +
                         " mg，10 分钟以上缓慢静推（有脉心动过速）",
                     "info");
        } else if (kind == DoseKind::Child) {
            run.note(
                "胺碘酮第 " + std::to_string(doses) + " 剂：" + mgText(amount) + " mg（5 mg/kg，最多 3 剂）",
                "info");
        } else {
            run.note("胺碘酮第 " + std::to_string(run.amiodaroneDoses()) + " 剂：" +
                         jsNumber(roundHalfUp(amount)) + " mg（最多 300 + 150 mg）",
                     "info");
        }
    } else if (key == "lidocaine") {
        // The per-kg figure divides by dosingWeight, not by the raw weightKg.
        const double perKg = amount / content::dosingWeight(run.weightKg);
        run.note("利多卡因 " + mgText(amount) + " mg（" + mgText(perKg) + " mg/kg，总量 ≤3 mg/kg）", "info");
    } else if (key == "adenosine") {
        run.note("腺苷 " + mgText(amount) + " mg 快速静推，随即盐水冲管", "info");
    }
}

// These four drugs mark the rhythm as judged. applyDrug sets the mark before any gate, so even a
// refused order counts.
bool judgesRhythm(const std::string& key) {
    return key == "epi" || key == "atropine" || key == "amiodarone" || key == "lidocaine";
}

}  // namespace

namespace drugs {

// Only a string that parses whole to a finite number counts. An empty, partial, trailing-space,
// infinite or NaN result reads as unmeasured.
std::optional<double> measuredPotassium(const CaseRun& run) {
    if (!run.labResult) return std::nullopt;
    const std::string& text = run.labResult->k;
    double k = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, k);
    if (ec != std::errc() || ptr != end || !std::isfinite(k)) return std::nullopt;
    return k;
}

double concentration(const PkState& pk, const std::string& drug) {
    return mapValue(pk.conc, drug);
}

// This counts doses still held in pk.doses, which the kinetics pruning and naloxone can shrink, so
// it can fall below the number actually given.
int dosesOnRecord(const PkState& pk, const std::string& drug) {
    auto it = pk.doses.find(drug);
    return it == pk.doses.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace drugs

DoseEcho CaseRun::giveDrug(const std::string& key) {
    // The reset stops an echo left by an earlier order from being returned for this one.
    doseEcho.reset();
    applyDrug(key);
    return doseEcho.value_or(DoseEcho{key, false, "未知药物", wallMs()});
}

AdminStatus CaseRun::adminStatus(const std::string& key) const {
    // The cap always applies here, so organophosphate atropine past its cap reads as blocked even
    // though applyDrug accepts it.
    const GateResult g = doseGate(*this, key, false);
    return {g.pass, g.wait, g.total, g.dose.value_or(0)};
}

void CaseRun::applyDrug(const std::string& key) {
    auto refuse = [&](const std::string& msg) { doseEcho = DoseEcho{key, false, msg, wallMs()}; };
    if (outcome) return refuse("抢救已结束，无法给药");
    const content::DrugDef* def = content::findDrug(key);
    if (!def) return refuse("未知药物");
    // The context captures the rhythm and the measured potassium before any effect changes them.
    // The plan and the dose are filled in later.
    drugs::OrderContext ctx{rhythm, drugs::measuredPotassium(*this), std::nullopt, std::nullopt};

    if (judgesRhythm(key)) rhythmJudged = true;
    markFrame();

    // Adrenaline in anaphylaxis may go into the thigh muscle.
    const bool intramuscular = key == "epi" && baseRhythm == "Anaphylaxis";
    // Intramuscular adrenaline in anaphylaxis bypasses the line requirement but is still logged.
    if (def->needsLine && !hasLine()) {
        if (!intramuscular) {
            toast("没有通路，无法给药（可先建立 IV 或 IO）", "warn");
            mistakeOnce("no_line_drug");
            return refuse("没有通路，无法给药（先建 IV 或 IO）");
        }
        note("肌肉注射肾上腺素（IM）", "info");
    }

    // Interactions are checked before the dose gate. A blocked order never reaches the interval or
    // cap checks. A warning is stored in interactWarn and the order goes on.
    if (const Interaction* hit = findInteraction(*this, key, ctx.potassium)) {
        const std::string text(hit->text);
        if (hit->block) {
            blockedMsg = text;
            note(text, "danger");
            return refuse(text);
        }
        interactWarn = text;
        note(text, "warn");
    }

    // Organophosphate poisoning needs atropine past the usual cap.
    const bool ignoreCap = key == "atropine" && toxin == "organophosphate";
    const GateResult gate = doseGate(*this, key, ignoreCap);
    if (!gate.pass) {
        blockedMsg = gate.reason;
        note(gate.reason, "warn");
        return refuse(gate.reason);
    }

    const std::string name(def->name);
    // The success echo is set before recording and the effect, so it stands even if the effect
    // changes the run.
    doseEcho = DoseEcho{key, true, name + " 已注入", wallMs()};

    ctx.plan = gate.plan;
    // Only drugs with kinetics data are recorded in pk, drugLog and the dose note. For any other
    // drug ctx.dose stays empty, which is why adrenaline's effect falls back to 1.
    if (content::findKinetics(key)) {
        // A drug without a dose rule records one unit, scaled for a child.
        const double amount = gate.dose ? *gate.dose : content::doseMultiplier(age, weightKg);
        ctx.dose = amount;
        pk.doses[key].push_back({t, amount});
        pk.last[key] = t;
        pk.total[key] += amount;
        // Two decimals, so that an infant's 0.03 mg does not read as nothing.
        drugLog.push_back({roundHalfUp(t), key, roundTo(amount, 2), name});
        noteDose(*this, key, gate.plan ? &*gate.plan : nullptr, amount);
    }

    // The effect runs after recording, so the cumulative totals it reads include this dose.
    drugs::applyEffect(*this, key, ctx);
}

}  // namespace orv
