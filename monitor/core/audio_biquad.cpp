/*
 * Computes a second-order filter's coefficients once at construction from the type, corner
 * frequency and Q, all divided by a0. It then filters blocks in place, keeping two state values
 * between calls so that consecutive blocks join without a seam.
 */
#include "monitor/core/audio_biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::monitor {

Biquad::Biquad(FilterType type, double hz, double q, double rate) {
    // A type of None or a rate that is not positive leaves the section inactive, so process
    // returns the samples untouched.
    if (type == FilterType::None || !(rate > 0)) return;
    if (!(q > 0) || !std::isfinite(q)) q = type == FilterType::BandPass ? kDefaultBandQ : kDefaultPassQ;
    // A non-finite frequency falls back to 1000 Hz; at 48 kHz the upper clamp is 23520 Hz.
    const double f = std::isfinite(hz) ? std::clamp(hz, 10.0, 0.49 * rate) : 1000.0;
    const double w0 = 2 * std::numbers::pi * f / rate;
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / (2 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
        case FilterType::LowPass:
            b0 = (1 - cosw) / 2;
            b1 = 1 - cosw;
            b2 = b0;
            break;
        case FilterType::HighPass:
            b0 = (1 + cosw) / 2;
            b1 = -(1 + cosw);
            b2 = b0;
            break;
        // Band-pass, and any other type: b0 = alpha, b1 = 0, b2 = -alpha.
        default:
            b0 = alpha;
            b2 = -alpha;
            break;
    }
    const double a0 = 1 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2 * cosw / a0;
    a2_ = (1 - alpha) / a0;
    active_ = true;
}

void Biquad::process(float* samples, std::size_t n) {
    if (!active_) return;
    // Transposed direct form II: two state values, good numerical behaviour at low corners.
    double z1 = z1_;
    double z2 = z2_;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = samples[i];
        const double y = b0_ * x + z1;
        z1 = b1_ * x - a1_ * y + z2;
        z2 = b2_ * x - a2_ * y;
        samples[i] = static_cast<float>(y);
    }
    // A tail fading below anything audible is cut to zero: no denormal crawl.
    if (std::abs(z1) < 1e-25) z1 = 0;
    if (std::abs(z2) < 1e-25) z2 = 0;
    z1_ = z1;
    z2_ = z2;
}

}  // namespace orv::monitor
