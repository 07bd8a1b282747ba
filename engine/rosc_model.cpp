/*
 * Estimates the chance that a shock or assessment restores circulation. It starts from the case's
 * base value, adds terms for CPR quality, cause, amiodarone and adrenaline, then multiplies by
 * factors for acidosis, cold, fine VF and time down. It also models how VF amplitude fades over
 * time.
 */
#include "engine/rosc_model.h"

#include "common/number_text.h"
#include "common/rounding.h"

#include <cmath>

namespace orv {

namespace {

// Turns a fraction into a whole percent: 0.126 becomes "13".
std::string percent(double x) {
    return jsNumber(roundHalfUp(x * 100));
}

}  // namespace

double fibrillationAmplitude(double vfDownSec) {
    // 0.92 at the start and about 0.34 after 90 s; from about 147 s on, the 0.18 floor holds.
    return clampTo(0.92 * std::exp(-vfDownSec / 90), 0.18, 0.95);
}

RoscResult roscProbability(const RoscContext& c, bool withFactors) {
    RoscResult out;
    // The per-frame display needs only p; the texts are built for shocks and assessments.
    auto factor = [&](auto&& make) {
        if (withFactors) out.factors.push_back(make());
    };
    double p = c.base;
    factor([&] { return std::string("基础 " + percent(c.base) + "%"); });

    const double r = 0.3 * c.cprQuality;
    p += r;
    factor([&] {
        return std::string("按压质量 " + std::string(c.cprQuality > 0.6 ? "+" : "") + percent(r) + "%");
    });

    if (c.causeHandled) {
        p += 0.18;
        factor([&] { return std::string("可逆病因已处理 +18%"); });
    } else {
        p -= 0.12;
        factor([&] { return std::string("病因未处理 −12%"); });
    }
    if (c.amiodarone > 0) {
        // Each dose adds 6%, capped at 12%, so doses beyond two add nothing.
        const double a = std::min(0.12, 0.06 * c.amiodarone);
        p += a;
        factor([&] {
            return std::string("胺碘酮 ×" + std::to_string(c.amiodarone) + " 剂 +" + percent(a) + "%");
        });
    }
    if (c.epiGiven) {
        p += 0.04;
        factor([&] { return std::string("已给肾上腺素 +4%"); });
    }
    if (c.acidosis) {
        p *= 0.55;
        factor([&] { return std::string("严重酸中毒 ×0.55"); });
    }
    // At 37 °C, h is 1.24 and clamps to 1.05, so no factor applies. At 32 °C, h is 0.925 and is
    // applied.
    const double h = clampTo(0.55 + (c.tempC - 26) / 16, 0.35, 1.05);
    if (h < 0.95) {
        p *= h;
        factor([&] { return std::string("低体温 ×" + toFixed(h, 2)); });
    }
    // An amplitude of 0.3 gives 0.85; at 0.4 or above, f reaches at least 0.95 and is skipped.
    const double f = clampTo(0.55 + c.vfAmp, 0.6, 1);
    if (f < 0.95) {
        p *= f;
        factor([&] { return std::string("细颤 ×" + toFixed(f, 2)); });
    }
    // Always applied. At 240 s down it multiplies by 0.37, but its text appears only once d falls
    // below 0.9, after about 25 s.
    const double d = std::exp(-c.downSeconds / 240);
    p *= d;
    if (d < 0.9) factor([&] { return std::string("骤停时长 ×" + toFixed(d, 2)); });

    out.p = clampTo(p, 0.05, 0.95);
    return out;
}

}  // namespace orv
