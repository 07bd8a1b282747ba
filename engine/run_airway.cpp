/*
 * Airway and ventilation for a CaseRun. Bag-mask breaths are timestamped, and tickAirway checks
 * those times each tick to penalise over-ventilation. Intubation, supraglottic airway and
 * cricothyrotomy are timed actions whose callbacks draw the outcome from the run's rng.
 * Confirmation checks collect into a set until three distinct ones are logged. Tube depth is
 * clamped and graded. The ventilator can be toggled and set. The mechanics, ventilator pressure
 * and alarms, and EtCO₂ label are read-only reports rebuilt from the current state on each call.
 */
#include "engine/case_run.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "content/airway.h"
#include "engine/bounded.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double kIntubationSuccess = 0.6;
constexpr double kSgaSuccess = 0.9;
constexpr size_t kBreathsKept = 40;
// More than this many bag breaths inside the window over-ventilate.
constexpr int kBreathsPerWindow = 4;
constexpr double kBreathWindowSec = 12;
constexpr int kChecksToConfirm = 3;
constexpr double kTubeMinCm = 18, kTubeMaxCm = 28;
constexpr double kTubeDeepAboveCm = 24, kTubeShallowBelowCm = 21;

// Laryngeal edema or a pneumothorax rhythm both count as obstructed; mechanicsReport uses this for
// stiffness and resistance.
bool obstructed(const CaseRun& run) {
    return run.laryngealEdema || run.baseRhythm == "Pneumo";
}

}  // namespace

void CaseRun::bvm() {
    // A breath works through a tube, or through an open airway without edema.
    if (!intubated && !(airwayOpen && !laryngealEdema)) {
        toast("气道梗阻／面罩漏气，通气无效", "warn");
        return;
    }
    bvmCount += 1;
    breatheTimes.push_back(t);
    // Only the latest 40 breath times are kept, far more than the window needs.
    if (breatheTimes.size() > kBreathsKept) breatheTimes.pop_front();
    raiseBy(spo2, 5, 100);
    raiseBy(etco2, 3, 60);
    // Bagging brings the respiratory rate up to at least 10.
    rr = std::max(rr, 10.0);
    push("tear");
}

void CaseRun::tickAirway(double dt) {
    int recent = 0;
    // Walks back from the newest breath while it lies within 12 s, stopping once the count passes
    // 4. With five breaths in the last 12 s, EtCO₂ and SBP fall in proportion to dt.
    for (auto it = breatheTimes.rbegin(); it != breatheTimes.rend() && t - *it <= kBreathWindowSec; ++it) {
        if (++recent > kBreathsPerWindow) break;
    }
    if (recent <= kBreathsPerWindow) return;
    // Bagging too fast washes out CO2 and the raised chest pressure cuts venous return.
    lowerBy(etco2, 2.5 * dt, 0);
    lowerBy(sbp, 1.5 * dt, 18);
}

void CaseRun::intubate() {
    // Already intubated or busy: the request is ignored without any message.
    if (intubated || busy) return;
    startBusy("intubate", "气管插管", 3.5, [](CaseRun& run) {
        if (run.rng.chance(kIntubationSuccess)) {
            run.intubated = true;
            run.airwayOpen = true;
            // A tube that goes in lifts EtCO₂ to at least 34.
            run.etco2 = std::max(run.etco2, 34.0);
            run.note("插管成功，气道已建立（需 EtCO₂ 与听诊确认）", "ok");
        } else {
            lowerBy(run.spo2, 8, 0);
            run.note("插管未成功，咽喉水肿加重", "warn");
        }
    });
}

void CaseRun::extubate() {
    if (!intubated) return;
    intubated = false;
    note("已拔除气管导管", "info");
}

void CaseRun::placeSGA() {
    if (intubated || busy) return;
    startBusy("sga", "置入喉罩", 4, [](CaseRun& run) {
        if (run.rng.chance(kSgaSuccess)) {
            run.sgaPlaced = true;
            run.airwayOpen = true;
            run.note("喉罩置入成功：密封性差、误吸风险高，不宜长时间使用", "warn");
        } else {
            run.note("喉罩置入失败，仍有漏气", "warn");
        }
    });
}

void CaseRun::cricothyrotomy(const std::string& kind) {
    const content::CricKind* k = content::findCricKind(kind);
    if (!k) return;
    if (cricDone) {
        echoSurface("cric", true, "气道已开放，无需重复穿刺");
        return;
    }
    if (busy) {
        echoSurface("cric", false, "正在" + busy->label + "，等读条结束");
        return;
    }
    cricKind = kind;
    startBusy("cric", std::string(k->label), k->durSec, [k](CaseRun& run) {
        // The draw comes first so that the sequence does not depend on the difficulty.
        const bool drawn = run.rng.chance(k->success);
        const std::string label(k->label);
        // Guided difficulty turns a failed draw into success. A completed cric also clears
        // laryngeal edema.
        if (drawn || run.difficulty == "guided") {
            run.cricDone = true;
            run.laryngealEdema = false;
            run.airwayOpen = true;
            raiseBy(run.spo2, k->spo2Gain, 100);
            run.echoSurface("cric", true, label + "完成，气道开放");
            run.note(label + "完成，气道开放", "ok");
        } else {
            run.echoSurface("cric", false, label + "未成功，继续球囊面罩通气");
            run.note(label + "未成功，继续球囊面罩通气", "warn");
        }
    });
}

void CaseRun::confirmAirway(const std::string& key) {
    if (!intubated && !sgaPlaced) {
        toast("尚未建立人工气道", "warn");
        return;
    }
    const content::AirwayCheck& check = content::airwayCheckOrFilm(key);
    // A set, so repeating the same check adds nothing. After two distinct checks, missing is 1.
    airwayChecks.insert(std::string(check.key));
    const int missing = kChecksToConfirm - static_cast<int>(airwayChecks.size());
    const std::string label(check.label);
    if (missing > 0) {
        note("气道确认：" + label + "（还差 " + std::to_string(missing) + " 项）", "warn");
    } else {
        note("气道确认：" + label + "，三件套完成", "ok");
    }
}

void CaseRun::setTubeDepth(double cm) {
    if (!std::isfinite(cm)) return;
    // Rounds, then clamps to 18..28 cm: 30.4 gives 28, and 24.6 rounds to 25, which grades as too
    // deep.
    tubeDepthCm = clampTo(roundHalfUp(cm), kTubeMinCm, kTubeMaxCm);
    if (tubeDepthCm > kTubeDeepAboveCm) {
        note("导管过深（>24 cm）：进入右主支气管，左肺不张、单肺通气", "danger");
    } else if (tubeDepthCm < kTubeShallowBelowCm) {
        note("导管过浅（<21 cm）：容易脱出或漏气", "danger");
    } else {
        note("导管深度 " + jsNumber(tubeDepthCm) + " cm（门齿），位置合适", "ok");
    }
}

void CaseRun::toggleVent() {
    // Stopping the machine must always be possible, even after the tube came out.
    if (ventOn) {
        ventOn = false;
        note("呼吸机已停止", "info");
        return;
    }
    // The scene, the tube and confirmation are checked in that order. Only a missing tube counts
    // as a mistake, and unconfirmed placement only warns.
    if (!caps.vent) {
        toast(std::string(sceneLabel()) + "没有呼吸机，需先转运或呼叫支援", "warn");
        return;
    }
    if (!intubated) {
        toast("需要先气管插管才能接呼吸机", "warn");
        mistake("vent_no_tube");
        return;
    }
    ventOn = true;
    if (!airwayConfirmed()) {
        note("未完成插管三件套确认（EtCO₂ / 听诊 / 胸片），通气前请先核实位置", "warn");
    }
    // Keeps the time the ventilator first started; later restarts do not move it.
    if (!ventAt) ventAt = t;
    note("呼吸机已开启（" + jsNumber(ventRate) + " 次/分）", "info");
}

void CaseRun::setVentRate(double rate) {
    // Non-finite or non-positive rates are dropped silently and the old rate stays.
    if (std::isfinite(rate) && rate > 0) ventRate = rate;
}

void CaseRun::setVentPattern(const std::string& mode) {
    const content::VentModeDef* m = content::findVentMode(mode);
    if (!m) return;
    ventPattern = mode;
    note("呼吸机模式：" + std::string(m->label) + " —— " + std::string(m->note), "info");
}

RespiratoryMechanics CaseRun::mechanicsReport() const {
    const bool blocked = obstructed(*this);
    RespiratoryMechanics m;
    // Compliance is 32 when obstructed, 45 on the ventilator, and 60 otherwise.
    m.compliance = blocked ? 32 : ventOn ? 45 : 60;
    m.resistance = blocked ? 22 : 12;
    // Obstructed at rr 18: 1.1 × 6 + 3 = 9.6, which rounds to 10 and triggers the note.
    // Unobstructed at rr 12: 0.
    m.autoPeep =
        ventOn ? static_cast<int>(roundToInt(std::max(0.0, 1.1 * (rr - 12) + (blocked ? 3 : 0)))) : 0;
    m.note = m.autoPeep >= 5 ? "auto-PEEP " + std::to_string(m.autoPeep) +
                                   " cmH₂O：呼气不完全，需降低呼吸频率或延长呼气时间"
                             : "无明显气体陷闭";
    return m;
}

VentState CaseRun::ventState() const {
    const double compliance = mechanicsReport().compliance;
    // Only the swollen larynx adds its own term; a tension pneumothorax counts through the compliance.
    const double raw =
        18 + (laryngealEdema ? 12 : 0) + 1.4 * std::max(0.0, rr - 12) + 0.25 * (45 - compliance);
    VentState s;
    s.peak = static_cast<int>(roundToInt(clampTo(raw, 10, 55)));
    // The peak is reported even when the ventilator is off; alarms are raised only while it runs.
    if (!ventOn) return s;
    VentAlarms& a = s.alarms;
    if (s.peak > 40) {
        a.highPressure = true;
        a.notes.push_back("气道高压 " + std::to_string(s.peak) +
                          " cmH₂O：检查分泌物、支气管痉挛、气胸或人机对抗");
    }
    if (s.peak < 15) {
        a.lowPressure = true;
        a.notes.push_back("气道低压：回路漏气或导管脱出");
    }
    if (rr < 1) {
        a.apnea = true;
        a.notes.push_back("窒息报警：无有效通气，立即手动通气");
    }
    if (ventPattern == "PSV" && rr < 6) a.notes.push_back("PSV 下自主呼吸过弱，考虑改为 AC");
    return s;
}

Etco2Label CaseRun::etco2Report() const {
    // Order matters: an artificial airway with almost no EtCO₂ is flagged before the pulseless
    // case is considered.
    if ((intubated || sgaPlaced) && etco2 < 5) {
        return {"无持续波形", "提示食管插管或导管脱出，立即重新确认位置", true};
    }
    if (!hasPulse() && etco2 > 0) {
        return {"按压相关波动", "无脉时的低幅波动来自胸外按压，不代表自主循环", false};
    }
    return {"波形正常", "方形波、有平台期，提示肺泡通气与灌注匹配", false};
}

}  // namespace orv
