/*
 * Holds one effect function for each drug key. Each function changes CaseRun straight away when an
 * order is accepted: it moves vitals with raiseBy or lowerBy, switches rhythm with setRhythm, sets
 * treatment flags, and writes notes and mistakes. applyEffect finds a key by a linear search of
 * the fixed table and does nothing for an unknown key. hasEffect tells whether a key has a row.
 * Every effect gets an OrderContext with the measured potassium, the dose plan and the recorded
 * dose. The order path records the dose before calling here, so the cumulative totals read here
 * already include the current dose.
 */
#include "engine/case_run.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "engine/bounded.h"
#include "engine/drug_effects.h"

#include <array>
#include <string_view>

// The immediate effect of every accepted drug order, with the teaching traps
// (adrenaline in sinus rhythm, potassium in hyperkalaemia, ...). Each effect
// reads the rhythm as it was when the order began.

namespace orv::drugs {

namespace {

using Effect = void (*)(CaseRun&, const OrderContext&);

// apply is a plain function pointer, so every lambda in the table must be captureless.
struct EffectRow {
    std::string_view key;
    Effect apply;
};

// Rounds half up, then formats, so a rate of 87.6 prints as 88.
std::string intText(double x) {
    return jsNumber(roundHalfUp(x));
}

// Reads the cumulative total from pk.total and gives 0 if the drug was never recorded. That total
// is never erased, unlike pk.doses and pk.conc.
double given(const CaseRun& run, const std::string& drug) {
    auto it = run.pk.total.find(drug);
    return it == run.pk.total.end() ? 0 : it->second;
}

// Each key is compared by exact string equality, so case and spelling must match the rhythm names.
bool isOneOf(const std::string& rhythm, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) {
        if (rhythm == k) return true;
    }
    return false;
}

// The anaphylaxis branch comes first and ignores the rhythm. The sinus-rhythm trap applies only
// once anaphylaxis has been treated, or in other cases.
void epinephrine(CaseRun& r, const OrderContext& ctx) {
    r.epiGiven = true;
    // The first adrenaline time is set once, and later doses leave it alone.
    if (!r.epiAt) r.epiAt = r.t;
    // The anaphylaxisTreated flag makes only the first dose take this path. Later doses fall
    // through to the rhythm checks below.
    if (r.baseRhythm == "Anaphylaxis" && !r.anaphylaxisTreated) {
        r.anaphylaxisTreated = true;
        r.sbp = std::max(r.sbp, 96.0);
        r.dbp = std::max(r.dbp, 58.0);
        // If laryngeal oedema is already present after 30 seconds of case time, pressure recovers
        // but the airway stays obstructed. Otherwise the oedema clears, and the brain countdown
        // gets 6 paused units.
        if (r.laryngealEdema && r.t > 30) {
            r.note("肾上腺素已推注：血压回升，但喉头水肿无缓解，需环甲膜穿刺", "danger");
        } else {
            r.laryngealEdema = false;
            r.brainPaused = 6;
            r.note("肾上腺素逆转过敏性休克，气道痉挛缓解", "ok");
        }
        return;
    }
    // ctx.rhythm is the rhythm at order time, so a rhythm change made earlier in the same order
    // cannot mask the trap.
    if (ctx.rhythm == "NSR") {
        r.note("医疗差错：窦性心律推注肾上腺素，诱发室颤", "danger");
        r.mistake("epi_nsr");
        r.setRhythm("VF");
        return;
    }
    // Raises systolic pressure by 12, with 140 passed as the limit.
    raiseBy(r.sbp, 12, 140);
    // The dose falls back to 1 when the order recorded none, which happens for a drug without
    // kinetics data.
    r.note("肾上腺素 " + jsNumber(roundTo(ctx.dose.value_or(1), 2)) + " mg：外周阻力上升", "ok");
}

// p is the cumulative atropine, current dose included, and the organophosphate case reads it
// against a threshold.
void atropine(CaseRun& r, const OrderContext& ctx) {
    const double p = given(r, "atropine");
    if (r.toxin == "organophosphate") {
        // Atropinisation is reached at a heart rate of 88 or more, or 4 mg cumulative. For
        // example, a rate of 70 after 2 mg is raised by 18 toward 120 and warned about, and the
        // next dose finds 88 and declares atropinisation. This path never changes the rhythm.
        if (r.hr >= 88 || p >= 4) {
            r.atropinized = true;
            r.note("达到阿托品化：心率 " + intText(r.hr) + " 次/分、皮肤干燥、肺部湿啰音减少（累计 " +
                       toFixed(p, 1) + " mg），维持并逐步减量",
                   "ok");
        } else {
            raiseBy(r.hr, 18, 120);
            r.note("阿托品 " + toFixed(p, 1) + " mg：心率 " + intText(r.hr) +
                       " 次/分，仍未达阿托品化，需继续追加",
                   "warn");
        }
        return;
    }
    if (ctx.rhythm == "SBrady") {
        r.setRhythm("STachy");
        // A child plan with a cap prints the dose count from the dose record and the cumulative
        // total against that cap. Any other plan prints the rounded cumulative total as the
        // ordinal, against a fixed 3 mg.
        if (ctx.plan && ctx.plan->kind == content::DoseKind::Child && ctx.plan->cap) {
            r.note("阿托品第 " + std::to_string(dosesOnRecord(r.pk, "atropine")) + " 剂：心率上升（累计 " +
                       toFixed(p, 2) + " / " + toFixed(*ctx.plan->cap, 2) + " mg）",
                   "ok");
        } else {
            r.note("阿托品第 " + intText(p) + " 剂：心率上升（累计 " + toFixed(p, 1) + " / 3 mg）", "ok");
        }
    } else {
        r.note("阿托品对当前心律作用有限", "warn");
    }
}

// The decision rests on a fresh blood gas. Below pH 7.3 the drug is counted as correct and
// acidRelief is set to 45. Any pH of 7.3 or more is a mistake, including the band labelled normal.
void bicarbonate(CaseRun& r, const OrderContext&) {
    const BloodGas gas = r.gasReport();
    const std::string ph = toFixed(gas.pH, 2);
    const std::string lac = toFixed(gas.lac, 1);
    if (gas.pH < 7.3) {
        r.bicarbGiven = true;
        r.acidRelief = 45;
        r.note("纠酸：pH " + ph + "、乳酸 " + lac + " mmol/L → 碳酸氢钠 125 ml（复查血气）", "ok");
        return;
    }
    // The label reads alkalotic from 7.45 upward, and normal between 7.3 and 7.45.
    const std::string state = gas.pH >= 7.45 ? "已偏碱" : "在正常范围";
    r.note("当前 pH " + ph + "（" + state + "）、乳酸 " + lac +
               " mmol/L：没有代谢性酸中毒，碳酸氢钠会造成代谢性碱中毒、氧解离曲线左移、加重缺氧",
           "danger");
    r.mistake("bicarb_no_acidosis");
    // The penalty lowers the heart rate by 10 toward 30 and SpO₂ by 4 toward 0.
    lowerBy(r.hr, 10, 30);
    lowerBy(r.spo2, 4, 0);
}

// The branches are checked in order: heart failure, then known hyperkalaemia, then an unmeasured
// potassium, then normal potassium. A normal potassium is a mistake and switches the rhythm to
// HypoK.
void furosemide(CaseRun& r, const OrderContext& ctx) {
    const std::optional<double> p = ctx.potassium;
    if (r.baseRhythm == "HeartFail") {
        r.hfTreated = true;
        if (!p) {
            r.note("呋塞米利尿，肺水肿减轻；未查血钾，利尿后需复查", "ok");
            // mistakeOnce is used here, so repeated blind diuresis is counted once, unlike the
            // plain mistake calls.
            r.mistakeOnce("furosemide_no_lab");
        } else if (*p < 3.5) {
            r.note("利尿后血钾 " + jsNumber(*p) + " mmol/L 更低，需同时补钾", "warn");
        } else {
            r.note("呋塞米利尿，肺水肿减轻", "ok");
        }
    } else if (r.baseRhythm == "HyperK" || (p && *p > 5)) {
        r.note("呋塞米排钾", "ok");
    } else if (!p) {
        r.note("未查血钾，盲目利尿有低钾风险", "warn");
        r.mistakeOnce("furosemide_no_lab");
    } else if (*p >= 3.5) {
        r.note("血钾 " + jsNumber(*p) + " mmol/L 正常，使用呋塞米诱发低钾", "danger");
        r.mistake("furosemide_normal");
        r.setRhythm("HypoK");
    } else {
        // A measured low potassium outside heart failure: no further effect,
        // but the learner is told why the drug is the wrong choice.
        r.note(
            "血钾 " + jsNumber(*p) + " mmol/L 已偏低，呋塞米继续排钾会加重低钾、诱发室性心律失常，应先补钾",
            "warn");
    }
}

// Above 150 mmHg the drop is a plain subtraction of 26 with no limit. Exactly 150 counts as low
// pressure and is a mistake.
void nicardipine(CaseRun& r, const OrderContext&) {
    if (r.baseRhythm == "HeartFail") {
        r.hfTreated = true;
        lowerBy(r.sbp, 32, 110);
        r.note("尼卡地平降压，肺水肿减轻", "ok");
    } else if (r.sbp > 150) {
        r.sbp -= 26;
    } else {
        r.note("医疗差错：血压偏低再用降压药", "danger");
        r.mistake("nicardipine_hypo");
        lowerBy(r.sbp, 18, 20);
    }
}

// Paralysis length grows with the cumulative rocuronium in 50 mg steps, with at least 30 s. A
// total of 100 mg gives 2 steps and 60 s, and 20 mg rounds to 0 steps but still gives 30 s.
void rocuronium(CaseRun& r, const OrderContext&) {
    const double n = roundHalfUp(given(r, "rocuronium") / 50);
    const double s = 30 * std::max(1.0, n);
    // Each dose restarts the window from now rather than extending the old end.
    r.paralyzeUntil = r.t + s;
    r.note("罗库溴铵已推入：约 " + jsNumber(s) + " 秒内无自主呼吸，必须球囊通气或已插管", "warn");
}

void amiodarone(CaseRun& r, const OrderContext& ctx) {
    r.amiodaroneGiven = true;
    // child selects the slower push time and the per-kg wording. The dose text shows 0 when no
    // dose was recorded.
    const bool child = ctx.plan && ctx.plan->kind == content::DoseKind::Child;
    const std::string dose = jsNumber(roundTo(ctx.dose.value_or(0), 2));
    // Whether there is a pulse splits the ventricular rhythms into a slow push and the arrest
    // bolus.
    if (isOneOf(ctx.rhythm, {"VF", "pVT", "VT"}) && r.hasPulse()) {
        // A ventricular tachycardia with a pulse: a slow push, not the arrest bolus.
        const std::string over = child ? "20–60 分钟" : "10 分钟以上";
        r.note("胺碘酮 " + dose + " mg 缓慢静推（" + over + "）：有脉室速药物复律，无效时同步电复律", "ok");
    } else if (isOneOf(ctx.rhythm, {"VF", "pVT", "VT"})) {
        r.note(child ? "胺碘酮提高除颤成功率（5 mg/kg，本剂 " + dose + " mg）"
                     : "胺碘酮提高除颤成功率（首剂 300 mg / 追加 150 mg）",
               "ok");
    } else if (ctx.rhythm == "NSR") {
        // The heart rate is set to 44 outright rather than lowered gradually.
        r.hr = 44;
        r.note("医疗差错：窦性心律使用抗心律失常药", "danger");
        r.mistake("amiodarone_nsr");
    } else {
        r.note("胺碘酮已推入", "info");
    }
}

// With a HypoK base the low potassium counts as treated. With a HyperK base the rhythm goes to VF
// and a mistake is recorded. Any other base gets only a dilution reminder.
void potassiumChloride(CaseRun& r, const OrderContext&) {
    if (r.baseRhythm == "HypoK") {
        r.hypoKTreated = true;
        r.note("补钾后室早减少（外周静脉浓度需 ≤40 mmol/L、速度 ≤10 mmol/h）", "ok");
    } else if (r.baseRhythm == "HyperK") {
        // Reached only without a measured high potassium, which the order blocks.
        r.note("致命错误：高钾患者推钾，直接室颤", "danger");
        r.mistake("kcl_hyperk");
        r.setRhythm("VF");
    } else {
        r.note("氯化钾已推入：外周静脉需稀释至 40 mmol/L 以下，避免静脉炎与心脏停搏", "info");
    }
}

// Polarising solution and the calcium salts treat hyperkalaemia outright.
void hyperKTreatment(CaseRun& r, const char* treated, const char* otherwise) {
    // Only a HyperK base counts as treated, and it restores sinus rhythm at once. The other drugs
    // that share this helper just log their text.
    if (r.baseRhythm == "HyperK") {
        r.hyperKTreated = true;
        r.note(treated, "ok");
        r.setRhythm("NSR");
    } else {
        r.note(otherwise, "info");
    }
}

// Any rhythm outside the four listed returns silently, with no note and no rate change.
void esmolol(CaseRun& r, const OrderContext& ctx) {
    if (!isOneOf(ctx.rhythm, {"SVT", "AFib", "AFlutter", "STachy"})) return;
    // The pre-drug rate is stored only once per course. tickDrugEffects raises the rate back
    // toward it after the concentration falls below 0.12, then clears it.
    if (r.esmololBaseHr == 0) r.esmololBaseHr = r.hr;
    // Lowers the heart rate by 55, with 70 passed as the limit.
    lowerBy(r.hr, 55, 70);
    r.note("艾司洛尔减慢心室率；半衰期约 9 分钟（游戏内约 54 秒），停药后心率会回升", "ok");
}

// Clearing brainPaused undoes the countdown freeze that morphine sets.
void naloxone(CaseRun& r, const OrderContext&) {
    r.brainPaused = 0;
    // The opioid's effect ends; what was given stays on record.
    r.pk.conc.erase("morphine");
    // pk.total and pk.last are kept, so the cumulative totals and the dose interval gate still see
    // the morphine.
    r.pk.doses.erase("morphine");
    r.note("纳洛酮拮抗阿片，呼吸抑制解除（吗啡效应被逆转）", "ok");
}

void aminophylline(CaseRun& r, const OrderContext&) {
    // The laryngeal oedema clears only in anaphylaxis before t 10, and then only on a 50% roll of
    // the run's random source.
    if (r.baseRhythm == "Anaphylaxis" && r.t < 10 && r.rng.chance(0.5)) {
        r.laryngealEdema = false;
        r.note("氨茶碱早期使用，喉头水肿解除", "ok");
        return;
    }
    r.note("氨茶碱已推入", "info");
}

// Uterotonics count as controlling an obstetric haemorrhage.
void uterotonic(CaseRun& r, double rise, const char* done, const char* otherwise) {
    // Only a case tagged pregnant benefits. The bleed counts as controlled through the tourniquet
    // flag, and pressure rises by the given amount toward 120.
    if (r.tags.count("pregnant")) {
        r.bleed.tourniquet = true;
        raiseBy(r.sbp, rise, 120);
        r.note(done, "ok");
    } else {
        r.note(otherwise, "warn");
    }
}

// Anticonvulsants and sedatives buy the brain a little time.
void sedative(CaseRun& r, const char* text) {
    // Each sedative adds 2 to brainPaused, so the pauses stack. Morphine instead sets the value to
    // 12.
    r.brainPaused += 2;
    r.note(text, "ok");
}

// This shared helper serves the antidotes that only set the flag and log a note.
void antidote(CaseRun& r, const char* text) {
    r.antidoteGiven = true;
    r.note(text, "ok");
}

using R = CaseRun;
using C = OrderContext;

// The declared size has to match the row count, which is now 60. Extra rows fail to compile.
// Missing rows would become empty keys with null functions, and hasEffect reports those as false.
const std::array<EffectRow, 60> kEffects{{
    {"epi", epinephrine},
    {"norepi",
     [](R& r, const C&) {
         // Raises systolic pressure by 14, with 150 passed as the limit.
         raiseBy(r.sbp, 14, 150);
         r.note("去甲肾上腺素泵入，血压上升", "ok");
     }},
    {"dopamine",
     [](R& r, const C&) {
         raiseBy(r.sbp, 10, 145);
         raiseBy(r.hr, 12, 160);
     }},
    {"atropine", atropine},
    {"morphine",
     [](R& r, const C&) {
         // Morphine sets brainPaused to 12 rather than adding to it.
         r.brainPaused = 12;
         r.note("吗啡镇痛，脑存活倒计时暂时冻结", "ok");
     }},
    {"ketorolac", [](R& r, const C&) { r.note("酮咯酸镇痛（非阿片类）", "ok"); }},
    {"bicarb", bicarbonate},
    {"furosemide", furosemide},
    {"nicardipine", nicardipine},
    {"rocuronium", rocuronium},
    {"amiodarone", amiodarone},
    {"lidocaine",
     [](R& r, const C&) {
         r.lidocaineGiven = true;
         r.note("利多卡因抑制室性异位节律", "ok");
     }},
    {"magnesium", [](R& r, const C&) { r.note("硫酸镁已推入（尖端扭转型首选）", "ok"); }},
    {"kcl", potassiumChloride},
    {"polarize", [](R& r, const C&) { hyperKTreatment(r, "极化液促钾内流", "极化液已输注"); }},
    {"calcium", [](R& r, const C&) { hyperKTreatment(r, "葡萄糖酸钙稳定心肌", "葡萄糖酸钙已推入"); }},
    {"esmolol", esmolol},
    {"heparin",
     [](R& r, const C&) {
         // Setting miTreated also stops the ST timer that tickPharm advances for an MI base.
         r.miTreated = true;
         r.note("肝素已推入，抗凝开始", "ok");
     }},
    {"urokinase",
     [](R& r, const C&) {
         r.thrombolysisGiven = true;
         r.note("尿激酶溶栓", "ok");
     }},
    {"naloxone", naloxone},
    {"aspirin",
     [](R& r, const C&) {
         r.miTreated = true;
         r.note("阿司匹林 300 mg 嚼服（抗血小板）", "ok");
     }},
    {"aminophylline", aminophylline},
    {"paracetamol",
     [](R& r, const C&) {
         // Lowers the temperature by 0.2, with 36.8 passed as the limit.
         lowerBy(r.temp, 0.2, 36.8);
         r.note("对乙酰氨基酚退热", "ok");
     }},
    {"oxytocin",
     [](R& r, const C&) {
         uterotonic(r, 16, "缩宫素促使子宫收缩，出血减少、血压回升", "缩宫素仅用于产科出血");
     }},
    {"carboprost",
     [](R& r, const C&) {
         uterotonic(r, 20, "卡前列素氨丁三醇强效宫缩，出血明显减少", "卡前列素仅用于难治性产后出血");
     }},
    {"glucose50",
     [](R& r, const C&) {
         r.brainPaused += 4;
         r.note("50% 葡萄糖 40 ml 静推，脑能量供应恢复", "ok");
     }},
    {"diazepam",
     [](R& r, const C&) {
         // Only with an STachy base is a respiratory rate below 12 lifted to 14.
         if (r.baseRhythm == "STachy" && r.rr < 12) r.rr = 14;
         r.brainPaused += 2;
         r.note("地西泮静推，抽搐停止", "ok");
     }},
    {"thiamine", [](R& r, const C&) { r.note("维生素 B1 100 mg 静注，预防 Wernicke 脑病", "ok"); }},
    {"pralidoxime",
     [](R& r, const C&) {
         r.antidoteGiven = true;
         // This checks cause, not toxin, so organophosphate cases need cause set to "toxins" for
         // the rate to rise.
         if (r.cause == "toxins") {
             raiseBy(r.hr, 20, 120);
             r.note("氯解磷定复活胆碱酯酶，肌颤与分泌物减少", "ok");
         } else {
             r.note("无有机磷中毒证据，氯解磷定收益有限", "warn");
         }
     }},
    {"methylene",
     [](R& r, const C&) {
         r.antidoteGiven = true;
         // The oxygen saturation improves only when it is below 95.
         if (r.spo2 < 95) raiseBy(r.spo2, 6, 100);
         r.note("亚甲蓝静推，高铁血红蛋白还原", "ok");
     }},
    {"hydroxo", [](R& r, const C&) { antidote(r, "羟钴胺 5 g 静滴，氰离子被结合清除"); }},
    {"fomepizole", [](R& r, const C&) { antidote(r, "甲吡唑阻断醇脱氢酶，毒性代谢物停止生成"); }},
    {"flumazenil",
     [](R& r, const C&) {
         r.antidoteGiven = true;
         // A respiratory rate below 10 counts as depressed and is raised by 4 toward 16. Otherwise
         // only the seizure warning is logged.
         if (r.rr < 10) {
             raiseBy(r.rr, 4, 16);
             r.note("氟马西尼逆转呼吸抑制", "ok");
         } else {
             r.note("氟马西尼已推入，注意抽搐风险", "warn");
         }
     }},
    {"lipid", [](R& r, const C&) { antidote(r, "20% 脂肪乳静推，亲脂性毒物被吸附"); }},
    {"dobutamine",
     [](R& r, const C&) {
         raiseBy(r.sbp, 8, 140);
         raiseBy(r.hr, 6, 150);
         r.note("多巴酚丁胺泵入：心肌收缩力增强", "ok");
     }},
    {"phenylephrine",
     [](R& r, const C&) {
         raiseBy(r.sbp, 12, 150);
         r.note("去氧肾上腺素升压，心率不变", "ok");
     }},
    {"adenosine",
     [](R& r, const C& ctx) {
         // Only SVT converts. In flutter the displayed rate drops to a quarter for 4 s, so a rate
         // of 150 shows 37.5.
         if (ctx.rhythm == "SVT") {
             r.setRhythm("NSR");
             r.note("腺苷终止室上速", "ok");
         } else if (ctx.rhythm == "AFlutter") {
             // The AV node blocks for a few seconds (CaseRun::monitorHr); the atria flutter on.
             r.note("腺苷短暂阻断房室结，显露扑动波，不能终止房扑", "info");
         } else {
             r.note("腺苷对当前心律无效", "warn");
         }
     }},
    {"nitroglycerin",
     [](R& r, const C&) {
         // Pressure falls only above 110 mmHg. At 110 or below, the drug is refused in the note
         // but the dose still counts.
         if (r.sbp > 110) {
             lowerBy(r.sbp, 18, 95);
             r.note("硝酸甘油扩张静脉与冠脉，血压下降", "ok");
         } else {
             r.note("血压偏低，禁用硝酸甘油", "warn");
         }
     }},
    {"phenobarbital", [](R& r, const C&) { sedative(r, "苯巴比妥控制抽搐"); }},
    {"levetiracetam", [](R& r, const C&) { sedative(r, "左乙拉西坦二线抗癫痫"); }},
    {"vitamink", [](R& r, const C&) { r.note("维生素 K₁ 逆转华法林效应（起效需数小时）", "ok"); }},
    {"protamine", [](R& r, const C&) { r.note("鱼精蛋白中和肝素", "ok"); }},
    {"txa", [](R& r, const C&) { r.note("氨甲环酸抑制纤溶，减少出血", "ok"); }},
    {"mannitol",
     [](R& r, const C&) {
         // Mannitol never changes vitals. The pressure only chooses between a plain note and a
         // caution.
         if (r.sbp > 90) {
             r.note("甘露醇渗透性脱水，降低颅压", "ok");
         } else {
             r.note("低血压时慎用甘露醇", "warn");
         }
     }},
    {"propofol", [](R& r, const C&) { sedative(r, "丙泊酚镇静，注意血压下降"); }},
    {"midazolam", [](R& r, const C&) { sedative(r, "咪达唑仑镇静/抗惊厥"); }},
    {"fentanyl", [](R& r, const C&) { sedative(r, "芬太尼镇痛，注意呼吸抑制"); }},
    {"succinylcholine", [](R& r, const C&) { r.note("琥珀胆碱起效：约 45 秒肌松，立即插管", "warn"); }},
    {"vecuronium", [](R& r, const C&) { r.note("维库溴铵维持肌松（30–40 分钟）", "info"); }},
    {"labetalol",
     [](R& r, const C&) {
         lowerBy(r.sbp, 20, 100);
         r.note("拉贝洛尔降压", "ok");
     }},
    {"urapidil",
     [](R& r, const C&) {
         lowerBy(r.sbp, 18, 100);
         r.note("乌拉地尔降压", "ok");
     }},
    {"nitroprusside",
     [](R& r, const C&) {
         lowerBy(r.sbp, 22, 95);
         r.note("硝普钠扩张血管，血压下降（避光）", "ok");
     }},
    {"diltiazem",
     [](R& r, const C&) {
         // Below 95 mmHg the rate is left alone and only a warning is logged.
         if (r.sbp < 95) {
             r.note("低血压时慎用地尔硫䓬", "warn");
         } else {
             lowerBy(r.hr, 40, 70);
             r.note("地尔硫䓬减慢心室率", "ok");
         }
     }},
    {"deslanoside",
     [](R& r, const C&) {
         // The drug acts only for a HeartFail or AFib base: pressure rises by 8 and the rate falls
         // by 20.
         if (r.baseRhythm == "HeartFail" || r.baseRhythm == "AFib") {
             raiseBy(r.sbp, 8, 130);
             lowerBy(r.hr, 20, 70);
             r.note("西地兰强心并减慢房室传导", "ok");
         } else {
             r.note("西地兰仅用于房颤伴心衰", "warn");
         }
     }},
    {"isoproterenol",
     [](R& r, const C&) {
         raiseBy(r.hr, 25, 140);
         r.note("异丙肾上腺素提高心率（过渡到起搏）", "ok");
     }},
    {"calciumchloride",
     [](R& r, const C&) { hyperKTreatment(r, "氯化钙稳定心肌（需大静脉）", "氯化钙已推入"); }},
    {"insulin",
     [](R& r, const C&) {
         // Lowers kNow by 0.4, with 3.5 passed as the limit. Because of that limit, insulin alone
         // never brings kNow under the 3 that lengthens QT in measure.
         lowerBy(r.kNow, 0.4, 3.5);
         r.note("胰岛素促钾内流（需监测血糖）", "ok");
     }},
    {"dexamethasone", [](R& r, const C&) { r.note("地塞米松抗炎、减轻喉水肿", "ok"); }},
    {"hydrocortisone",
     [](R& r, const C&) {
         raiseBy(r.sbp, 12, 120);
         r.note("氢化可的松：改善血管对儿茶酚胺的反应", "ok");
     }},
    {"salbutamol",
     [](R& r, const C&) {
         raiseBy(r.spo2, 6, 100);
         r.note("沙丁胺醇雾化，支气管扩张", "ok");
     }},
}};

}  // namespace

// Rows are searched in table order, so the first row with a matching key wins. An unknown key does
// nothing.
void applyEffect(CaseRun& run, const std::string& key, const OrderContext& ctx) {
    for (const EffectRow& row : kEffects) {
        if (row.key == key) return row.apply(run, ctx);
    }
}

// True only when a row with this key exists and its function pointer is set.
bool hasEffect(const std::string& key) {
    for (const EffectRow& row : kEffects) {
        if (row.key == key) return row.apply != nullptr;
    }
    return false;
}

}  // namespace orv::drugs
