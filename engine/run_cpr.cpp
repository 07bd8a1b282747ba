#include "engine/case_run.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "content/dose_plan.h"

#include <algorithm>
#include <string_view>

namespace orv {

namespace {

// The compression depth a patient needs: about 4 cm for an infant (under one
// year), about 5 cm for a child, 5–6 cm for an adolescent or adult.
struct DepthTarget {
    double cm;              // shallower than this is "too shallow"
    std::string_view good;  // the depth as the "good" feedback states it
    std::string_view goal;  // the target as the "too shallow" feedback states it
};

DepthTarget depthTarget(double ageYears) {
    if (ageYears < 1) return {4, "约 4 cm", "目标约 4 cm"};
    if (content::isChild(ageYears)) return {5, "约 5 cm", "目标约 5 cm"};
    return {5, "5–6 cm", "目标 5–6 cm"};
}

}  // namespace

void CaseRun::press() {
    if (!firstCompressionAt) firstCompressionAt = t;
    cprHolding = true;
    cprPresses += 1;
    lastPressAt = t;
    cprQuality = std::min(1.0, cprQuality + 0.34);
    pressTimes.push_back(t);
    if (pressTimes.size() > 24) pressTimes.pop_front();
    if (!hasPulse()) spo2 = std::min(100.0, spo2 + 2.4);
    qualitySum += cprQuality;
    qualitySamples += 1;
    push("press");
}

void CaseRun::releaseCpr() {
    cprHolding = false;
}

void CaseRun::changeCompressor() {
    shiftCount += 1;
    cprQuality = std::max(cprQuality, 0.55);
    note("已完成换人按压（中断应 <10 秒）", "ok");
}

void CaseRun::setVentMode(const std::string& mode) {
    ventMode = mode;
    note("通气模式：" + std::string(mode == "ratio" ? "30:2" : "连续按压 + 10 次/分"), "info");
}

double CaseRun::pressIntervalSec() const {
    const size_t n = pressTimes.size();
    if (n < 2) return 0.6;
    const size_t k = std::min<size_t>(n - 1, 5);
    return clampTo((pressTimes[n - 1] - pressTimes[n - 1 - k]) / static_cast<double>(k), 0.2, 2.5);
}

CprFeedback CaseRun::cpr() const {
    CprFeedback f;
    const size_t n = pressTimes.size();
    const size_t count = std::min<size_t>(n, 6);
    if (count >= 2) {
        const double span = pressTimes[n - 1] - pressTimes[n - count];
        if (span > 0.001) f.rate = static_cast<int>(roundToInt(static_cast<double>(count - 1) / span * 60));
    }
    // The estimate is scaled to the patient's target, so the same quality
    // reads as the same share of the right depth at every age.
    const DepthTarget target = depthTarget(age);
    const double scale = target.cm / 5;
    f.depthCm = roundTo(clampTo(3.5 + 2.6 * cprQuality, 3.2, 6.4) * scale, 1);
    f.quality = cprQuality;
    f.feedback = "质量良好（100–120 次/分，" + std::string(target.good) + "）";
    f.tone = "ok";
    if (f.rate > 0 && f.rate < 100) {
        f.feedback = "按压过慢（" + std::to_string(f.rate) + " 次/分，目标 100–120）";
        f.tone = "warn";
    } else if (f.rate > 120) {
        f.feedback = "按压过快（" + std::to_string(f.rate) + " 次/分，目标 100–120）";
        f.tone = "warn";
    }
    if (f.depthCm < target.cm) {
        f.feedback = "按压过浅（" + jsNumber(f.depthCm) + " cm，" + std::string(target.goal) + "）";
        f.tone = "bad";
    }
    if (cprQuality < 0.25) {
        f.feedback = "按压几乎中断，立即恢复高质量按压";
        f.tone = "bad";
    }
    return f;
}

void CaseRun::tickCprQuality(double dt) {
    if (cprHolding) {
        pauseTimer = 0;
        const double sinceLast = t - lastPressAt;
        const double window = clampTo(1.6 * pressIntervalSec(), 1, 1.8);
        cprQuality =
            sinceLast > window ? std::max(0.0, cprQuality - 1.4 * dt) : std::min(1.0, cprQuality + 0.25 * dt);
    } else {
        cprQuality = std::max(0.0, cprQuality - 2 * dt);
    }
    if (!hasPulse() && cprPresses > 0 && !cprHolding) {
        pauseTimer += dt;
        if (pauseTimer > 10) mistakeOnce("cpr_pause");
    } else {
        pauseTimer = 0;
    }
}

void CaseRun::tickProcedures(double dt) {
    // Hands-off time and the compressor change reminder.
    if (!hasPulse() && cprPresses > 0 && !cprHolding) pauseTotal += dt;
    if (t >= nextShiftAt) {
        nextShiftAt += 12;
        if (!hasPulse()) {
            shiftCount += 1;
            toast("已连续按压 2 分钟：建议换人，保持按压质量", "info");
        }
    }
    // A pacer that has captured holds the rate and props up the pressure.
    if (pacing && pacing->on && pacing->capture) {
        hr = pacing->rate;
        if (sbp < 78) sbp = std::min(78.0, sbp + 6 * dt);
    }
    tickAirway(dt);
    tickOrganSupport(dt);
}

}  // namespace orv
