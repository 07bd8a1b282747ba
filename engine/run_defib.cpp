/*
 * Runs the defibrillator and pacer actions of CaseRun. Pads go on through the busy slot. Charging
 * then runs in tickCharge over 3 s outside that slot, and defibrillate fires only once the charge
 * is ready, which uses it up. A shock is checked in turn for a shockable rhythm and the pediatric
 * energy limits. It then gets a success chance from the shared ROSC model plus bedside
 * adjustments, and each attempt goes into defibLog. Cardioversion and pacing are busy-slot actions
 * whose outcome is decided at completion.
 */
#include "engine/case_run.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "engine/rosc_model.h"

#include <algorithm>
#include <vector>

namespace orv {

namespace {

constexpr double kAedEnergy = 150;
constexpr double kChargeSeconds = 3;
// shoutClear counts only if it came within 5 s before the shock.
constexpr double kClearValidSeconds = 5;
// A child under 50 kg is not shocked above the adult first-shock energy.
constexpr double kSmallChildKg = 50;
constexpr double kSmallChildMaxJoules = 150;
// A child's shock: first 2–4 J/kg, later 4 J/kg or more, never above
// 10 J/kg or the adult maximum (biphasic 200 J).
constexpr double kChildFirstLowJPerKg = 2;
constexpr double kChildFirstHighJPerKg = 4;
constexpr double kChildMaxJPerKg = 10;
constexpr double kAdultMaxJoules = 200;

std::string joules(double j) {
    return jsNumber(roundHalfUp(j));
}

// The recommended first shock of a child of this weight, "首次 2–4 J/kg，约 a–b J".
std::string firstShockRange(double weightKg) {
    // Example: 12 kg gives 24–48 J. Both ends are capped at 200 J, so 60 kg gives 120–200 J.
    const double low = std::min(kChildFirstLowJPerKg * weightKg, kAdultMaxJoules);
    const double high = std::min(kChildFirstHighJPerKg * weightKg, kAdultMaxJoules);
    return "首次 2–4 J/kg，约 " + joules(low) + "–" + joules(high) + " J";
}

bool anyShockDelivered(const std::vector<DefibLogEntry>& log) {
    for (const DefibLogEntry& e : log) {
        // Entries logged as error are refusals with no delivered shock; success and fail entries
        // count.
        if (e.result != "error") return true;
    }
    return false;
}

}  // namespace

void CaseRun::attachPads() {
    if (pads || busy) return;
    push("tear");
    startBusy("pads", "贴放电极片", 5, [](CaseRun& run) {
        run.pads = true;
        run.padsAt = run.t;
        run.note("电极片已贴好，监护点亮", "ok");
    });
}

void CaseRun::setEnergy(double joules) {
    // Energy is locked once charged; cancelCharge unlocks it.
    if (chargeReady) return;
    energy = joules;
}

void CaseRun::startCharge() {
    if (!pads) {
        toast("未贴电极片，无法充能", "warn");
        return;
    }
    // A positive chargeProgress means charging is under way; 0.01 seeds it so that tickCharge
    // picks it up.
    if (chargeReady || chargeProgress > 0) return;
    if (defibMode == "aed") energy = kAedEnergy;
    chargeProgress = 0.01;
    push("chargeStart", std::nullopt, std::nullopt, kChargeSeconds);
    note("除颤仪充能 " + jsNumber(energy) + " J", "info");
}

void CaseRun::tickCharge(double dt) {
    if (chargeProgress > 0 && !chargeReady) {
        // Starting from 0.01, about 2.97 s of ticks reach 1.
        chargeProgress = std::min(1.0, chargeProgress + dt / kChargeSeconds);
        if (chargeProgress >= 1) {
            chargeReady = true;
            push("chargeReady");
        }
    }
}

void CaseRun::cancelCharge() {
    if (chargeProgress <= 0) return;
    chargeProgress = 0;
    chargeReady = false;
    push("chargeStop");
}

void CaseRun::shoutClear() {
    clearAt = t;
    note("“我离开、你离开、大家离开”——清场确认", "info");
}

void CaseRun::logShock(const std::string& result) {
    const double at = roundHalfUp(t);
    const double previous = defibLog.empty() ? 0 : defibLog.back().t;
    // The last field is the rounded time since the previous entry, or since zero for the first.
    defibLog.push_back({at, energy, result, at - previous});
}

void CaseRun::defibrillate() {
    if (!pads) {
        toast("请先贴放电极片", "warn");
        return;
    }
    if (!chargeReady) {
        toast("充能尚未完成", "warn");
        return;
    }
    chargeReady = false;
    chargeProgress = 0;

    if (t - clearAt > kClearValidSeconds) {
        mistakeOnce("no_clear");
        note("未清场就放电：可能电到正在按压或接触患者的人", "danger");
    }

    defibAttempts += 1;
    // Counts as an attempt and a rhythm judgement even when the rhythm turns out not to be
    // shockable.
    rhythmJudged = true;
    markFrame();
    if (!firstShockAt) firstShockAt = t;
    push("shock");

    const content::RhythmInfo& info = meta();
    // Not shockable: a pulsatile rhythm is turned into VF, and a pulseless one only logs an error.
    // Neither gets a success roll.
    if (!info.shockable) {
        if (info.pulsatile) {
            note("错误：对有脉心律直接非同步放电，诱发室颤", "danger");
            mistake("defib_pulsatile");
            logShock("error");
            setRhythm("VF");
        } else {
            note("该心律不可除颤，继续按压并给药", "warn");
            logShock("error");
        }
        return;
    }
    // An adult's energy does not depend on weight; only a child's does.
    if (pediatric && weightKg < kSmallChildKg && energy > kSmallChildMaxJoules) {
        note("能量过高，心肌被灼伤，除颤失败", "danger");
        mistake("defib_heavy");
        logShock("error");
        return;
    }
    if (pediatric) {
        // Example: 8 kg allows up to 80 J.
        const double most = std::min(kChildMaxJPerKg * weightKg, kAdultMaxJoules);
        if (energy > most) {
            note("儿童能量过高（上限约 " + joules(most) + " J：不超过 10 J/kg 与成人剂量；" +
                     firstShockRange(weightKg) + "），心肌损伤",
                 "danger");
            mistake("peds_energy");
            logShock("error");
            return;
        }
        // Above 4 J/kg is right for later shocks; on the first it is worth a word.
        if (energy > kChildFirstHighJPerKg * weightKg && !anyShockDelivered(defibLog)) {
            note("儿童首次电击能量偏高（" + jsNumber(roundTo(energy / weightKg, 1)) + " J/kg）：" +
                     firstShockRange(weightKg) + "；后续 ≥4 J/kg，最高 10 J/kg",
                 "warn");
        }
    }

    RoscResult rosc = roscProbability(roscCtx());
    lastRoscFactors = rosc.factors;
    // Example: model p 0.3 with 200 J and anteroposterior pads becomes 0.4 before the 0.05..0.95
    // clamp.
    double p = rosc.p;
    if (energy >= 200) p += 0.05;
    if (padPosition == "anteroposterior") p += 0.05;
    if (tags.count("elderly")) p -= 0.04;
    if (tags.count("obese")) p -= 0.03;
    if (bicarbGiven) p += 0.05;

    // When tutorialGuarantee is set, no random draw is made, which shifts every later draw from
    // rng.
    const bool success = tutorialGuarantee || rng.chance(clampTo(p, 0.05, 0.95));
    if (success) {
        vfDown = 0;
        setRhythm("NSR");
        hr = 96;
        sbp = 104;
        dbp = 62;
        spo2 = std::max(spo2, 86.0);
        // For the next 6 s tickBrain only counts down this pause.
        brainPaused = 6;
        note("除颤成功，恢复窦性心律，可触及脉搏", "ok");
        logShock("success");
    } else {
        note("电击一次未转复，继续按压后再次除颤", "warn");
        logShock("fail");
    }
}

void CaseRun::cardiovert() {
    if (!pads) {
        toast("请先贴放电极片", "warn");
        return;
    }
    if (!meta().pulsatile) {
        toast("无脉心律应使用除颤", "warn");
        return;
    }
    // Cardioversion takes over the bedside at once: any running action is dropped.
    startBusy("cardio", "同步电复律", 2.4, [](CaseRun& run) {
        run.push("shock");
        // The chance is 0.85 after amiodarone and 0.55 otherwise; a failure leaves the rhythm as
        // it was.
        if (run.rng.chance(run.amiodaroneGiven ? 0.85 : 0.55)) {
            run.setRhythm("NSR");
            run.note("同步电复律成功，转复窦性心律", "ok");
        } else {
            run.note("同步电复律未成功", "warn");
        }
    });
}

void CaseRun::setPadPosition(const std::string& position) {
    padPosition = position;
    note("电极片位置：" + std::string(position == "anteroposterior" ? "前-后位" : "前-侧位"), "info");
}

void CaseRun::setDefibMode(const std::string& mode) {
    defibMode = mode;
    if (mode == "aed") energy = kAedEnergy;
    note("除颤仪模式：" + std::string(mode == "aed" ? "AED（自动分析）" : "手动"), "info");
}

CaseRun::AedVerdict CaseRun::aedAnalyze() {
    rhythmJudged = true;
    const bool shockable = meta().shockable;
    if (shockable) {
        note("AED 分析：建议电击", "danger");
        return {true, "AED：建议电击（可除颤心律）"};
    }
    note("AED 分析：不建议电击", "info");
    return {false, "AED：不建议电击"};
}

void CaseRun::startPacing(double rate, double mA) {
    if (busy) return;
    // A pacer that is already set keeps its threshold; only the first start draws one, between 40
    // and 60 mA.
    if (pacing) {
        pacing->rate = rate;
        pacing->mA = mA;
    } else {
        PacingState p;
        p.rate = rate;
        p.mA = mA;
        p.threshold = roundHalfUp(40 + 20 * rng.next());
        pacing = p;
    }
    startBusy("pacing", "经皮起搏", 4, [](CaseRun& run) {
        if (!run.pacing) return;
        PacingState& p = *run.pacing;
        p.on = true;
        // Example: threshold 52 at 50 mA gives no capture; raising mA and calling again keeps the
        // same threshold.
        p.capture = p.mA >= p.threshold;
        if (p.capture) {
            run.hr = p.rate;
            run.note("起搏夺获（" + jsNumber(p.rate) + " 次/分，" + jsNumber(p.mA) + " mA）", "ok");
        } else {
            run.note(
                "未夺获（阈值约 " + jsNumber(p.threshold) + " mA，当前 " + jsNumber(p.mA) + " mA），提高电流",
                "warn");
        }
    });
}

}  // namespace orv
