/*
 * Holds the core of CaseRun. Construction works from a rhythm, a difficulty, a seed and options.
 * The file also holds the derived read-only values that other engine files query, and the
 * per-frame tick. The constructor copies the options and sets starting vitals from the rhythm and
 * an optional baseline row. It then applies starting conditions tied to the rhythm and the toxin,
 * and a severity score that later scales deterioration. tick stops once an outcome exists. It
 * records a sample about every 5 s, ends the run on exam timeout or brain death, and otherwise
 * calls each sub-tick in a fixed order.
 */
#include "engine/case_run.h"

#include "common/rounding.h"
#include "content/difficulties.h"
#include "content/haemorrhage.h"
#include "engine/rosc_model.h"

#include <cmath>

namespace orv {

namespace {

// Constructor targets for a rhythm without a baseline row; discarded for
// pulseless starts, which start at zero.
constexpr content::BaselineVitals kNoRowStart{"", 110, 68, 95, 16, 34};

// Unknown rhythm keys fall back to the NSR row, which must therefore be present.
const content::RhythmInfo& rhythmOrFallback(const std::string& key) {
    const content::RhythmInfo* info = content::findRhythm(key);
    return info ? *info : *content::findRhythm("NSR");
}

// A function-local static, built on first use and shared by every run that has no wallClock of its
// own.
const SystemClock& systemClock() {
    static const SystemClock clock;
    return clock;
}

}  // namespace

CaseRun::CaseRun(const std::string& rhythmKey, const std::string& difficultyKey, std::int64_t seed,
                 double weight, bool isPediatric, const RunOptions& options)
    : rng(seed) {
    rhythm = rhythmKey;
    baseRhythm = rhythmKey;
    difficulty = difficultyKey;
    weightKg = weight;
    pediatric = isPediatric;
    // Default age is 8 for a pediatric case and 50 otherwise.
    age = options.age.value_or(pediatric ? 8 : 50);
    toxin = options.toxin;
    scene = options.scene.value_or("er");
    caps = content::sceneOrDefault(scene).resources;
    tags = std::set<std::string>(options.tags.begin(), options.tags.end());
    forcedVitals = options.vitals;
    cause = options.cause;
    branchDef = options.branch;
    eventQueue = options.events;
    scriptQueue = options.scripted;
    autoMul = options.autoMul.value_or(1);

    const content::RhythmInfo& info = rhythmOrFallback(rhythm);
    // initVitals reads rhythm and forcedVitals, so it must run after they are assigned above.
    initVitals(info, options);

    if (rhythm == "Anaphylaxis") laryngealEdema = true;
    // The thigh bleed starts only for a Pneumo case tagged trauma.
    if (rhythm == "Pneumo" && tags.count("trauma")) startBleeding("thigh");

    if (toxin == "carbonMonoxide") {
        coLevel = 0.8;
        push("log", "脉搏血氧 98%，但口唇樱红、意识障碍：CO 中毒时血氧仪不可信", "warn");
    } else if (toxin == "organophosphate") {
        push("log",
             "有机磷中毒：瞳孔针尖、大汗、肺部湿啰音——阿托品需重复给药至阿托品化（不受 3 mg 上限限制）",
             "warn");
    }

    // A pulseless start has sbp 0, read as 60. Example: sbp 110 and spo2 95 give severity 0.16.
    // sbp 0 and spo2 0 give 0.15 + 0.344 + 0.4 = 0.894.
    const double sbpForSeverity = sbp == 0 ? 60 : sbp;
    const double s = clampTo((110 - sbpForSeverity) / 80, 0, 1);
    const double o = clampTo((96 - spo2) / 40, 0, 1);
    severity = clampTo(0.15 + 0.55 * s + 0.4 * o, 0, 1);

    push("log", "病例开始：" + std::string(info.name), "info");
    if (options.scene) {
        const content::SceneDef& sd = content::sceneOrDefault(scene);
        push("log", "场景：" + std::string(sd.label) + " —— " + std::string(sd.note), "info");
    }

    const auto types = content::bloodTypes();
    // This draw comes after any jitter draws, so changing the order above changes the blood type a
    // seed yields.
    patientBlood = std::string(types[static_cast<size_t>(std::floor(rng.next() * types.size()))]);
    kNow = baseRhythm == "HyperK" ? 6.8 : baseRhythm == "HypoK" ? 2.7 : 4.1;
}

void CaseRun::initVitals(const content::RhythmInfo& info, const RunOptions& options) {
    const content::BaselineVitals* row = content::findBaseline(rhythm);
    const content::BaselineVitals& b = row ? *row : kNoRowStart;
    const ForcedVitals& f = forcedVitals;
    const bool jitter = options.jitter;
    // Multiplies by a factor drawn within ±e, then rounds; baseline sbp 110 with e 0.06 lands in
    // about 103..117.
    auto jittered = [&](double x, double e) { return jitter ? roundHalfUp(x * rng.range(1 - e, 1 + e)) : x; };

    if (f.hr) {
        hr = *f.hr;
    } else if (info.defaultHr != 0) {
        hr = jittered(info.defaultHr, 0.05);
    } else {
        hr = 0;
    }
    // On a non-pulsatile rhythm these five vitals start at zero and any forced values for them are
    // ignored.
    if (info.pulsatile) {
        spo2 = f.spo2 ? *f.spo2 : jittered(b.spo2, 0.02);
        sbp = f.sbp ? *f.sbp : jittered(b.sbp, 0.06);
        dbp = f.dbp ? *f.dbp : jittered(b.dbp, 0.06);
        etco2 = f.et ? *f.et : jittered(b.et, 0.05);
        // Breathing rate is never jittered.
        rr = f.rr ? *f.rr : b.rr;
    } else {
        spo2 = sbp = dbp = etco2 = rr = 0;
    }
    temp = f.temp.value_or(36.8);
}

// --- Derived values ---

const content::RhythmInfo& CaseRun::meta() const {
    return rhythmOrFallback(rhythm);
}

// Needs both a pulsatile rhythm and sbp above 30.
bool CaseRun::hasPulse() const {
    return meta().pulsatile && sbp > 30;
}

double CaseRun::deteriorationMul() const {
    const content::DifficultyDef* d = content::findDifficulty(difficulty);
    const double mul = d ? d->mul : 1;
    // Example: difficulty mul 1, autoMul 1 and severity 0.16 give 0.98. A difficulty key that is
    // not found counts as 1.
    return mul * autoMul * (0.9 + severity * 0.5);
}

bool CaseRun::acidotic() const {
    if (acidRelief > 0) return false;
    if (baseRhythm == "HyperK" || cause == "acidosis") return true;
    if (tags.count("sepsis") || tags.count("dialysis") || tags.count("chronic")) return true;
    // While acidRelief is positive, every trigger above is suppressed.
    return !hasPulse() && downTime > 25;
}

bool CaseRun::cprEffective() const {
    return cprHolding && cprQuality > (pediatric ? 0.18 : 0.25);
}

std::string CaseRun::brainState() const {
    if (outcome == "rosc" || hasPulse()) return "recovered";
    if (brainPaused > 0) return "frozen";
    return "counting";
}

double CaseRun::apneaRemainSec() const {
    return std::max(0.0, std::ceil(paralyzeUntil - t));
}

std::string_view CaseRun::sceneLabel() const {
    return content::sceneOrDefault(scene).label;
}

int CaseRun::amiodaroneDoses() const {
    auto it = pk.total.find("amiodarone");
    const double total = it == pk.total.end() ? 0 : it->second;
    // Counts doses from the cumulative amount: any amount is one, and 450 or more is two.
    return total >= 450 ? 2 : total > 0 ? 1 : 0;
}

double CaseRun::probeSpo2() const {
    // Above a coLevel of 0.1 the probe shows 92 + 8·coLevel (98.4 at the starting 0.8), whatever
    // the true spo2.
    return coLevel > 0.1 ? clampTo(92 + 8 * coLevel, 0, 99) : spo2;
}

double CaseRun::vfAmp() const {
    return fibrillationAmplitude(vfDown);
}

std::int64_t CaseRun::wallMs() const {
    return (wallClock ? *wallClock : systemClock()).nowMs();
}

// --- Time ---

void CaseRun::tick(double dt) {
    if (outcome) return;
    t += dt;
    // markFrame updates lastFrameAt, which spaces these samples about 5 s apart; defibrillate also
    // calls markFrame and so restarts that spacing.
    if (t - lastFrameAt >= 5) {
        markFrame();
        cprSamples.push_back({roundHalfUp(t), roundTo(cprQuality, 2)});
        if (cprSamples.size() > 400) cprSamples.pop_front();
    }
    if (examLimit > 0 && t >= examLimit) {
        finish("death", "考核超时");
        return;
    }
    // Brain is ticked first, so brain death ends the run before any other subsystem moves this
    // frame.
    tickBrain(dt);
    if (brain <= 0) {
        finish("death", "脑死亡不可逆");
        return;
    }
    tickCprQuality(dt);
    tickBusy(dt);
    tickVitals(dt);
    tickLab(dt);
    tickBleed(dt);
    tickCharge(dt);
    tickDeterioration(dt);
    tickTemp(dt);
    tickEvents(dt);
    tickScripts(dt);
    tickBranch(dt);
    tickPharm(dt);
    tickDrugEffects(dt);
    tickProcedures(dt);
    tickDevices(dt);
    tickRecovery(dt);
}

void CaseRun::tickBrain(double dt) {
    if (brainPaused > 0) {
        brainPaused -= dt;
        return;
    }
    if (brain > 0 && !hasPulse()) {
        const double c = cprEffective() ? 0.32 : 1;
        const double mul = deteriorationMul();
        // A zero multiplier would freeze brain loss, so 0.001 keeps it creeping.
        const double m = mul == 0 ? 0.001 : mul;
        const double k = coLevel > 0.35 ? 1.35 : 1;
        // Example: no effective CPR, a multiplier of 1 and coLevel 0.8 give a loss of 1.35 per
        // second.
        brain = std::max(0.0, brain - dt * c * m * k);
    }
}

void CaseRun::tickBusy(double dt) {
    if (!busy) return;
    busy->t += dt;
    // Frame lengths do not add up exactly (210 frames of 1/60 s sum to just under 3.5 s).
    if (busy->t >= busy->dur - 1e-9) {
        // The callback is moved out and the slot cleared before the call, so the callback can
        // start a new busy action without it being wiped.
        auto done = std::move(busy->onDone);
        busy.reset();
        if (done) done(*this);
    }
}

void CaseRun::startBusy(std::string kind, std::string label, double dur,
                        std::function<void(CaseRun&)> onDone) {
    // Replaces any running action without firing its callback.
    busy = BusyAction{std::move(kind), std::move(label), 0, dur, std::move(onDone)};
}

// Steps 18 to 20: relief windows and washouts that run out by themselves.
void CaseRun::tickRecovery(double dt) {
    if (acidRelief > 0) acidRelief = std::max(0.0, acidRelief - dt);
    if (paralyzeUntil > 0 && t >= paralyzeUntil) {
        paralyzeUntil = 0;
        if (!ventOn) note("肌松作用消退，自主呼吸逐渐恢复", "info");
    }
    if (coLevel > 0) {
        const double before = coLevel;
        // Clearing from 0.8 down to 0.15 takes about 36 s with airway support and about 163 s
        // without it.
        const double rate = (ventOn || intubated) ? 0.018 : 0.004;
        coLevel = std::max(0.0, coLevel - dt * rate);
        if (before > 0.15 && coLevel <= 0.15) note("碳氧血红蛋白降至安全范围，组织氧供恢复", "ok");
    }
}

void CaseRun::markFrame() {
    const double n = roundHalfUp(t);
    // Skipped when the rounded time is under one second past the last frame, so repeated calls
    // within a second add one frame; the first frame always lands.
    if (!timeline.empty() && n - lastFrameAt < 1) return;
    lastFrameAt = t;
    timeline.push_back({n, roundHalfUp(hr), roundHalfUp(sbp), roundHalfUp(dbp), roundHalfUp(spo2),
                        roundHalfUp(etco2), rhythm});
    if (timeline.size() > 400) timeline.pop_front();
}

}  // namespace orv
