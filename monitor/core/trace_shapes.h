#pragma once

#include <optional>
#include <string_view>

#include "monitor/core/waveform_inputs.h"

namespace orv::monitor {

// The curve pieces the monitor traces are built from. Values are display units
// (1.0 is the height of a normal R wave); times are seconds.

// Gaussian bump exp(-x² / 2σ²), centred on x = 0.
double gauss(double x, double sigma);

// Whether the rhythm produces organised ventricular complexes, and therefore
// scheduled beats: every perfusing rhythm plus pulseless VT, flutter and PEA.
bool hasOrganisedComplexes(std::string_view rhythm);

// How one heartbeat looks on lead II. Zero-valued additions add nothing.
struct QrsForm {
    enum class Kind { Broad, Wide, Normal };
    Kind kind = Kind::Normal;
    double widePeakedT = 0;  // wide complex: T-peaking factor when above 1
    double peakedT = 0;      // normal complex, hyperkalaemia: T-peaking factor
    double stPlateau = 0;    // normal complex, infarction: ST elevation
    double hypoKU = 0;       // normal complex, hypokalaemia: U-wave height
    double uWave = 0;        // normal complex: extra U wave from the potassium stage
};

QrsForm qrsFormFor(std::string_view rhythm, const EcgShape& shape);

// How far a beat reaches into the ECG around its R-wave instant.
inline constexpr double kComplexReachBefore = 0.55;
inline constexpr double kComplexReachAfter = 0.75;

// One complex at x seconds from its R-wave instant (the caller keeps x in reach).
double qrsComplex(double x, const QrsForm& form);

// Amplitude factor of ventricular fibrillation: coarse at first, finer as the
// amplitude falls, never vanishing and never beyond 1.1.
double vfFactor(std::optional<double> vfAmp);
// Fibrillation waveform at full size.
double vfWave(double t);
// Sine-wave pattern of severe hyperkalaemia.
double sineWave(double t);
// Spike a chest compression leaves on the ECG, x seconds after it (0 out of reach).
double compressionArtefact(double x);

// Perfusion factor shared by the arterial and pleth traces: 0 without a pulse
// unless compressions are held well enough, and compressions alone give 55 %.
double perfusionFactor(bool pulses, bool holding, double quality, double spo2, double sbp);

// Arterial pressure wave x seconds after a beat or compression (0 out of reach).
double arterialPulse(double x);
// The arterial value a reshaped by the line's damping at time t.
double applyDamping(double a, double t, ArtDamping damping);
// Pleth wave x seconds after a beat or compression (0 out of reach).
double plethPulse(double x);

// Capnogram: height from end-tidal CO2, breath length from the breathing rate,
// and the square wave f seconds after a breath start (0 out of reach).
double capnogramHeight(double etco2);
double capnogramPlateauLength(double rr);
double capnogramBreath(double f, double length, double height);

// Respiration: height and breath length from the breathing rate, and the
// half-sine f seconds after a breath start (0 out of reach).
double respirationHeight(double rr);
double respirationBreathLength(double rr);
double respirationBreath(double f, double length, double height);

}  // namespace orv::monitor
