/*
 * Builds the trace pieces from Gaussian bumps and sums of sines, and holds the rules that pick a
 * heartbeat's form from the rhythm name and turn vital signs into perfusion, capnogram and
 * respiration sizes. Each function depends only on its arguments. The pulse and breath pieces
 * return 0 outside their window, so callers can add them over many events.
 */
#include "monitor/core/trace_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/rounding.h"
#include "content/rhythms.h"

namespace orv::monitor {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace

double gauss(double x, double sigma) {
    return std::exp(-(x * x) / (2.0 * sigma * sigma));
}

bool hasOrganisedComplexes(std::string_view rhythm) {
    // Pulseless rhythms that still show ventricular complexes on the monitor.
    if (rhythm == "pVT" || rhythm == "VFlutter" || rhythm == "PEA") return true;
    const content::RhythmInfo* info = content::findRhythm(rhythm);
    return info != nullptr && info->pulsatile;
}

QrsForm qrsFormFor(std::string_view rhythm, const EcgShape& shape) {
    QrsForm form;
    // Checked before shape.wide, so these rhythms draw the broad complex even when the shape is
    // marked wide.
    if (rhythm == "VT" || rhythm == "pVT" || rhythm == "VFlutter" || rhythm == "PEA") {
        form.kind = QrsForm::Kind::Broad;
    } else if (shape.wide) {
        form.kind = QrsForm::Kind::Wide;
        if (shape.tPeak && *shape.tPeak > 1) form.widePeakedT = *shape.tPeak;
    } else {
        form.kind = QrsForm::Kind::Normal;
        // HyperK peaks T by 1.0 unless the shape sets it, MI raises ST by 0.22 by default, and the
        // U wave from the shape applies to every normal rhythm.
        if (rhythm == "HyperK") form.peakedT = shape.tPeak.value_or(1.0);
        if (rhythm == "MI") form.stPlateau = shape.st.value_or(0.22);
        if (rhythm == "HypoK") form.hypoKU = 0.26;
        form.uWave = shape.uWave.value_or(0.0);
    }
    return form;
}

double qrsComplex(double x, const QrsForm& form) {
    switch (form.kind) {
        case QrsForm::Kind::Broad:
            return 0.78 * gauss(x - 0.02, 0.055) - 0.42 * gauss(x - 0.13, 0.07);
        case QrsForm::Kind::Wide: {
            double v =
                0.9 * gauss(x - 0.03, 0.05) - 0.45 * gauss(x - 0.14, 0.06) + 0.22 * gauss(x - 0.29, 0.06);
            if (form.widePeakedT > 1) v += 0.35 * form.widePeakedT * gauss(x - 0.2, 0.028);
            return v;
        }
        case QrsForm::Kind::Normal:
            break;
    }
    double v = 0.13 * gauss(x + 0.15, 0.022)     // P
               - 0.14 * gauss(x + 0.026, 0.009)  // Q
               + 1.0 * gauss(x, 0.0115)          // R
               - 0.32 * gauss(x - 0.028, 0.013)  // S
               + 0.28 * gauss(x - 0.21, 0.048);  // T
    if (form.peakedT != 0) v += 0.5 * form.peakedT * gauss(x - 0.19, 0.026);
    // A flat step from 60 to 160 ms after R rather than a smooth curve.
    if (form.stPlateau != 0 && x > 0.06 && x < 0.16) v += form.stPlateau;
    if (form.hypoKU != 0) v += form.hypoKU * gauss(x - 0.36, 0.032);
    if (form.uWave != 0) v += form.uWave * 0.3 * gauss(x - 0.38, 0.03);
    return v;
}

double vfFactor(std::optional<double> vfAmp) {
    // The default amplitude 0.9 gives 1; 0.45 gives 0.5, while 0.05 rises to the 0.15 floor.
    return clampTo(vfAmp.value_or(0.9) / 0.9, 0.15, 1.1);
}

double vfWave(double t) {
    return 0.62 * std::sin(kTwoPi * 3.9 * t + 0.7) + 0.34 * std::sin(kTwoPi * 6.3 * t + 2.1) +
           0.22 * std::sin(kTwoPi * 2.4 * t + 4.4);
}

double sineWave(double t) {
    return 0.55 * std::sin(kTwoPi * 1.5 * t) + 0.14 * std::sin(kTwoPi * 3.2 * t + 0.6);
}

double compressionArtefact(double x) {
    if (!(x > 0 && x < 0.4)) return 0;
    return 0.2 * gauss(x - 0.06, 0.05);
}

double perfusionFactor(bool pulses, bool holding, double quality, double spo2, double sbp) {
    const bool compressionsPerfuse = holding && quality > 0.2;
    if (!pulses && !compressionsPerfuse) return 0;
    // SpO2 98 and SBP 120 give 0.98; SBP 30 gives 0.1, held at 0.12, so 0.118; with compressions
    // alone that becomes 0.065.
    const double p = std::min(1.05, spo2 / 100.0 * clampTo((sbp - 20.0) / 100.0, 0.12, 1.1));
    return pulses ? p : p * 0.55;
}

double arterialPulse(double x) {
    if (!(x >= 0 && x <= 0.75)) return 0;
    return 0.95 * gauss(x - 0.055, 0.038)    // upstroke
           + 0.42 * gauss(x - 0.22, 0.085)   // dicrotic wave
           - 0.16 * gauss(x - 0.36, 0.055);  // notch
}

double applyDamping(double a, double t, ArtDamping damping) {
    switch (damping) {
        case ArtDamping::Over:
            return std::tanh(1.3 * a) * 0.72;
        case ArtDamping::Under: {
            // Nine cycles fit each whole second, so wrapping t keeps the sine argument small
            // without a jump; near the baseline the ringing is a fifth as large.
            const double ringing = 0.16 * std::sin(kTwoPi * 9.0 * std::fmod(t, 1.0));
            return a + (a > 0.02 ? ringing : ringing / 5.0);
        }
        case ArtDamping::Normal:
            break;
    }
    return a;
}

double plethPulse(double x) {
    if (!(x >= 0 && x <= 0.7)) return 0;
    return 0.95 * gauss(x - 0.1, 0.055) + 0.45 * gauss(x - 0.28, 0.075);
}

double capnogramHeight(double etco2) {
    // ETCO2 45 gives 1.0, and 60.75 and above reaches the 1.35 cap; below 0.45 the trace is flat.
    const double r = std::min(1.35, etco2 / 45.0);
    return r > 0.01 ? r : 0;
}

double capnogramPlateauLength(double rr) {
    // RR 12 gives 5 s × 0.42 = 2.1 s; RR 40 gives 0.63, raised to 0.8.
    return clampTo(60.0 / std::max(6.0, rr) * 0.42, 0.8, 3.2);
}

double capnogramBreath(double f, double length, double height) {
    if (!(f >= 0 && f <= length)) return 0;
    // Rises linearly over 0.18 s, holds, then falls over 0.22 s from 78 % of the length.
    const double rise = std::min(1.0, f / 0.18);
    const double fallStart = 0.78 * length;
    const double fall = f < fallStart ? 1.0 : std::max(0.0, 1.0 - (f - fallStart) / 0.22);
    return std::min(rise, fall) * height * 0.92;
}

double respirationHeight(double rr) {
    const double r = std::min(1.3, rr / 24.0);
    return r > 0.02 ? r : 0;
}

double respirationBreathLength(double rr) {
    return clampTo(60.0 / std::max(6.0, rr) * 0.55, 0.9, 3.6);
}

double respirationBreath(double f, double length, double height) {
    if (!(f >= 0 && f <= length)) return 0;
    return 0.9 * std::sin(f / length * std::numbers::pi) * height;
}

}  // namespace orv::monitor
