/*
 * Pins the pure trace-shape functions to worked numbers: Gaussian bumps, which rhythms draw
 * organised complexes, the QRS form chosen from a rhythm and its shape flags, and the drawn
 * complexes themselves. It also covers the compression artefact, the perfusion factor, arterial
 * damping, the arterial, pleth, capnogram and respiration waves, and the fibrillation and sine
 * waves. Most tests are tables of inputs and expected outputs checked in a loop, with each input
 * streamed into the failure message so a failing row can be identified.
 */
#include "monitor/core/trace_shapes.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace orv::monitor {
namespace {

// The expectations match exp(-x² / (2w²)) with a peak of 1: at x = w it is e^-0.5, and at x = -2w
// it is e^-2.
TEST(TraceShapes, GaussIsOneAtItsCentreAndFallsWithItsWidth) {
    EXPECT_DOUBLE_EQ(gauss(0, 0.05), 1.0);
    EXPECT_NEAR(gauss(0.05, 0.05), std::exp(-0.5), 1e-12);
    EXPECT_NEAR(gauss(-0.1, 0.05), std::exp(-2.0), 1e-12);
}

// Matching is case-sensitive: "nsr", the empty name and unknown names are not organised. Among
// pulseless rhythms, VF and Asystole are not organised, while pVT, VFlutter and PEA are.
TEST(TraceShapes, OrganisedComplexesBelongToPerfusingRhythmsAndThreePulselessOnes) {
    const struct {
        const char* rhythm;
        bool organised;
    } cases[] = {
        {"VF", false},  {"pVT", true},       {"VFlutter", true},    {"Asystole", false}, {"PEA", true},
        {"NSR", true},  {"STachy", true},    {"SBrady", true},      {"SVT", true},       {"VT", true},
        {"AFib", true}, {"AFlutter", true},  {"Anaphylaxis", true}, {"HyperK", true},    {"HypoK", true},
        {"MI", true},   {"HeartFail", true}, {"Pneumo", true},      {"Tamponade", true}, {"", false},
        {"nsr", false}, {"Unknown", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasOrganisedComplexes(c.rhythm), c.organised) << c.rhythm;
}

TEST(TraceShapes, VfFactorHoldsBetweenItsLimits) {
    const struct {
        std::optional<double> vfAmp;
        double factor;
    } cases[] = {
        {0.09, 0.15}, {0.135, 0.15},       {0.18, 0.2}, {0.45, 0.5},
        {0.9, 1.0},   {std::nullopt, 1.0}, {0.99, 1.1}, {2.0, 1.1},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(vfFactor(c.vfAmp), c.factor, 1e-12) << c.vfAmp.value_or(-1);
    }
}

// VT, pVT, VFlutter and PEA are Broad whatever their flags. HyperK is Wide only with wide set,
// keeping tPeak as widePeakedT at 2.5 but not at 0.8. Without wide it is Normal with peakedT 1.0,
// or 1.8 from the shape. MI takes st 0.22 unless the shape gives 0.3, and the shape's uWave
// reaches MI and NSR but not PEA.
TEST(TraceShapes, QrsFormFollowsRhythmAndShapeFlags) {
    EcgShape wideShape;
    wideShape.wide = true;
    wideShape.tPeak = 2.5;
    EcgShape flatT;
    flatT.tPeak = 0.8;
    flatT.wide = true;
    EcgShape peakedShape;
    peakedShape.tPeak = 1.8;
    EcgShape infarct;
    infarct.st = 0.3;
    infarct.uWave = 0.4;
    const struct {
        const char* rhythm;
        EcgShape shape;
        QrsForm::Kind kind;
        double widePeakedT, peakedT, st, hypoKU, uWave;
    } cases[] = {
        {"NSR", {}, QrsForm::Kind::Normal, 0, 0, 0, 0, 0},
        {"VT", wideShape, QrsForm::Kind::Broad, 0, 0, 0, 0, 0},
        {"pVT", {}, QrsForm::Kind::Broad, 0, 0, 0, 0, 0},
        {"VFlutter", {}, QrsForm::Kind::Broad, 0, 0, 0, 0, 0},
        {"PEA", infarct, QrsForm::Kind::Broad, 0, 0, 0, 0, 0},
        {"HyperK", wideShape, QrsForm::Kind::Wide, 2.5, 0, 0, 0, 0},
        {"HyperK", flatT, QrsForm::Kind::Wide, 0, 0, 0, 0, 0},
        {"HyperK", {}, QrsForm::Kind::Normal, 0, 1.0, 0, 0, 0},
        {"HyperK", peakedShape, QrsForm::Kind::Normal, 0, 1.8, 0, 0, 0},
        {"MI", {}, QrsForm::Kind::Normal, 0, 0, 0.22, 0, 0},
        {"MI", infarct, QrsForm::Kind::Normal, 0, 0, 0.3, 0, 0.4},
        {"HypoK", {}, QrsForm::Kind::Normal, 0, 0, 0, 0.26, 0},
        {"NSR", infarct, QrsForm::Kind::Normal, 0, 0, 0, 0, 0.4},
    };
    for (const auto& c : cases) {
        const QrsForm form = qrsFormFor(c.rhythm, c.shape);
        SCOPED_TRACE(c.rhythm);
        EXPECT_EQ(form.kind, c.kind);
        EXPECT_DOUBLE_EQ(form.widePeakedT, c.widePeakedT);
        EXPECT_DOUBLE_EQ(form.peakedT, c.peakedT);
        EXPECT_DOUBLE_EQ(form.stPlateau, c.st);
        EXPECT_DOUBLE_EQ(form.hypoKU, c.hypoKU);
        EXPECT_DOUBLE_EQ(form.uWave, c.uWave);
    }
}

TEST(TraceShapes, NormalComplexHasItsWavesWhereTheyBelong) {
    const QrsForm normal;
    // Times are relative to the R peak: the P wave sits 0.15 before it and the T wave 0.21 after.
    EXPECT_NEAR(qrsComplex(0, normal), 0.9664, 1e-4);    // R, pulled down a little by Q and S
    EXPECT_NEAR(qrsComplex(-0.15, normal), 0.13, 1e-6);  // P before the QRS
    EXPECT_NEAR(qrsComplex(0.21, normal), 0.28, 1e-6);   // T
    EXPECT_NEAR(qrsComplex(0.1, normal), 0.0203, 1e-4);  // ST segment, T just rising
    EXPECT_NEAR(qrsComplex(0.6, normal), 0.0, 1e-6);

    QrsForm peaked = normal;
    peaked.peakedT = 2;
    // A peakedT of 2 adds exactly 1.0 at x = 0.19.
    EXPECT_NEAR(qrsComplex(0.19, peaked) - qrsComplex(0.19, normal), 1.0, 1e-12);

    QrsForm infarct = normal;
    infarct.stPlateau = 0.3;
    // The plateau is added only strictly inside (0.06, 0.16): 0.061 and 0.159 shift by 0.3, while
    // 0.06 and 0.16 themselves match the normal complex.
    for (const double x : {0.061, 0.1, 0.159})
        EXPECT_NEAR(qrsComplex(x, infarct) - qrsComplex(x, normal), 0.3, 1e-12);
    for (const double x : {0.06, 0.16, 0.0, 0.3})
        EXPECT_DOUBLE_EQ(qrsComplex(x, infarct), qrsComplex(x, normal));

    QrsForm hypoK = normal;
    hypoK.hypoKU = 0.26;
    hypoK.uWave = 0.5;
    // At x = 0.36 the difference is hypoKU plus a 0.15 Gaussian of width 0.03 centred at 0.38.
    EXPECT_NEAR(qrsComplex(0.36, hypoK) - qrsComplex(0.36, normal), 0.26 + 0.15 * gauss(-0.02, 0.03), 1e-12);
}

TEST(TraceShapes, BroadAndWideComplexes) {
    QrsForm broad;
    broad.kind = QrsForm::Kind::Broad;
    // Broad complexes have no P wave, so x = -0.15 stays near zero.
    EXPECT_NEAR(qrsComplex(0.02, broad), 0.6578, 1e-4);
    EXPECT_NEAR(qrsComplex(-0.15, broad), 0.0, 1e-2);  // no P wave

    QrsForm wide;
    wide.kind = QrsForm::Kind::Wide;
    QrsForm peaked = wide;
    peaked.widePeakedT = 2;
    // A widePeakedT of 2 adds 0.7 at x = 0.2.
    EXPECT_NEAR(qrsComplex(0.2, peaked) - qrsComplex(0.2, wide), 0.7, 1e-12);
    peaked.widePeakedT = 1;  // a factor of 1 is not peaked
    EXPECT_DOUBLE_EQ(qrsComplex(0.2, peaked), qrsComplex(0.2, wide));
}

TEST(TraceShapes, CompressionArtefactOnlyWithinItsReach) {
    EXPECT_EQ(compressionArtefact(0), 0);
    EXPECT_EQ(compressionArtefact(0.4), 0);
    EXPECT_EQ(compressionArtefact(-0.01), 0);
    // The bump peaks at 0.2 at x = 0.06 with width 0.05, so at 0.39 it is 0.2 · gauss(0.33, 0.05);
    // it is zero before 0 and from 0.4 on.
    EXPECT_NEAR(compressionArtefact(0.06), 0.2, 1e-12);
    EXPECT_NEAR(compressionArtefact(0.39), 0.2 * gauss(0.33, 0.05), 1e-12);
}

// With pulses, holding is ignored. At spo2 98 an sbp of 220 gives 1.05 and an sbp of 20 gives
// 0.1176. Without pulses, holding needs a quality above 0.2: 0.21 and 0.5 both give 0.55, while
// 0.2 gives 0. With neither pulses nor holding the factor is 0.
TEST(TraceShapes, PerfusionFactor) {
    const struct {
        bool pulses, holding;
        double quality, spo2, sbp, expected;
    } cases[] = {
        {true, false, 0, 100, 120, 1.0},   {true, false, 0, 98, 220, 1.05},
        {true, false, 0, 98, 20, 0.1176},  {false, true, 0.5, 100, 120, 0.55},
        {false, true, 0.5, 90, 60, 0.198}, {false, true, 0.21, 100, 120, 0.55},
        {false, true, 0.2, 100, 120, 0},   {false, true, 0.1, 100, 120, 0},
        {false, false, 0.9, 100, 120, 0},  {true, true, 0.1, 100, 120, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(perfusionFactor(c.pulses, c.holding, c.quality, c.spo2, c.sbp), c.expected, 1e-12)
            << c.pulses << c.holding << " q=" << c.quality << " spo2=" << c.spo2 << " sbp=" << c.sbp;
    }
}

TEST(TraceShapes, ArterialAndPlethWavesStayWithinTheirReach) {
    EXPECT_NEAR(arterialPulse(0.055), 1.0138, 1e-4);
    EXPECT_NEAR(arterialPulse(0.36), -0.0518, 1e-4);  // dicrotic notch dips below the line
    // The arterial pulse is non-zero only on [0, 0.75], and the pleth pulse only on [0, 0.7], with
    // both upper ends included.
    EXPECT_EQ(arterialPulse(-0.001), 0);
    EXPECT_EQ(arterialPulse(0.751), 0);
    EXPECT_NE(arterialPulse(0.75), 0);
    EXPECT_NEAR(plethPulse(0.1), 0.9753, 1e-4);
    EXPECT_EQ(plethPulse(0.701), 0);
    EXPECT_NE(plethPulse(0.7), 0);
}

TEST(TraceShapes, DampingReshapesTheArterialWave) {
    const double ringPeak = 1.0 / 36.0;  // sin(2π·9·t) = 1
    const struct {
        ArtDamping damping;
        double a, t, expected;
    } cases[] = {
        {ArtDamping::Normal, 0.8, ringPeak, 0.8},
        {ArtDamping::Over, 1.0, ringPeak, std::tanh(1.3) * 0.72},
        {ArtDamping::Over, 3.0, 0.3, std::tanh(3.9) * 0.72},
        {ArtDamping::Under, 0.5, ringPeak, 0.66},
        {ArtDamping::Under, 0.5, 7 + ringPeak, 0.66},
        {ArtDamping::Under, 0.01, ringPeak, 0.01 + 0.032},
        {ArtDamping::Under, 0.021, ringPeak, 0.181},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(applyDamping(c.a, c.t, c.damping), c.expected, 1e-9) << c.a << " at " << c.t;
    }
    EXPECT_EQ(artDampingFromKey("over"), ArtDamping::Over);
    EXPECT_EQ(artDampingFromKey("under"), ArtDamping::Under);
    EXPECT_EQ(artDampingFromKey("normal"), ArtDamping::Normal);
    // Keys are case-sensitive, and any unrecognised key, including the empty one, falls back to
    // Normal.
    EXPECT_EQ(artDampingFromKey("Over"), ArtDamping::Normal);
    EXPECT_EQ(artDampingFromKey(""), ArtDamping::Normal);
}

TEST(TraceShapes, CapnogramBreathLengthFollowsTheRateWithinLimits) {
    const struct {
        double rr, length;
    } cases[] = {{40, 0.8}, {30, 0.84}, {20, 1.26}, {12, 2.1}, {6, 3.2}, {3, 3.2}, {0, 3.2}};
    for (const auto& c : cases)
        EXPECT_NEAR(capnogramPlateauLength(c.rr), c.length, 1e-12) << c.rr;
}

TEST(TraceShapes, CapnogramIsASquareWaveWithSlopedEdges) {
    // Fractions of the full plateau at f seconds into a breath of the given length.
    const struct {
        double f, length, fraction;
    } cases[] = {
        {-0.01, 0.8, 0},   {0, 0.8, 0},     {0.09, 0.8, 0.5}, {0.18, 0.8, 1}, {0.6, 0.8, 1},
        {0.734, 0.8, 0.5}, {0.8, 0.8, 0.2}, {0.801, 0.8, 0},  {1.2, 0.8, 0},  {2.4, 3.2, 1},
        {2.606, 3.2, 0.5}, {2.75, 3.2, 0},  {3.0, 3.2, 0},    {3.3, 3.2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(capnogramBreath(c.f, c.length, 1.0), c.fraction * 0.92, 1e-9)
            << c.f << " of " << c.length;
    }
    // The third argument scales the result: 0.5 × 0.92 = 0.46 on the plateau.
    EXPECT_NEAR(capnogramBreath(1.0, 2.1, 0.5), 0.46, 1e-12);
}

TEST(TraceShapes, CapnogramAndRespirationHeights) {
    const struct {
        double etco2, co2Height;
    } co2[] = {{0, 0}, {0.4, 0}, {0.5, 0.5 / 45}, {38, 38.0 / 45}, {45, 1}, {90, 1.35}};
    for (const auto& c : co2)
        EXPECT_NEAR(capnogramHeight(c.etco2), c.co2Height, 1e-12) << c.etco2;

    const struct {
        double rr, height, length;
    } resp[] = {{0.45, 0, 3.6},  {0.6, 0.025, 3.6}, {6, 0.25, 3.6},
                {12, 0.5, 2.75}, {30, 1.25, 1.1},   {40, 1.3, 0.9}};
    for (const auto& c : resp) {
        EXPECT_NEAR(respirationHeight(c.rr), c.height, 1e-12) << c.rr;
        EXPECT_NEAR(respirationBreathLength(c.rr), c.length, 1e-12) << c.rr;
    }
}

TEST(TraceShapes, RespirationIsAHalfSinePerBreath) {
    // These match 0.9 · scale · sin(π t / length): mid-breath gives 0.45, a sixth of the way gives
    // half that, and outside [0, length] the result is 0.
    EXPECT_NEAR(respirationBreath(1.375, 2.75, 0.5), 0.45, 1e-12);
    EXPECT_NEAR(respirationBreath(2.75 / 6, 2.75, 0.5), 0.225, 1e-12);
    EXPECT_EQ(respirationBreath(-0.01, 2.75, 0.5), 0);
    EXPECT_EQ(respirationBreath(2.76, 2.75, 0.5), 0);
}

TEST(TraceShapes, FibrillationAndSineWaves) {
    const double t = 0.37;
    const double twoPi = 2 * std::numbers::pi;
    // Both waves are compared with their explicit sums of phased sines at a single time.
    EXPECT_NEAR(vfWave(t),
                0.62 * std::sin(twoPi * 3.9 * t + 0.7) + 0.34 * std::sin(twoPi * 6.3 * t + 2.1) +
                    0.22 * std::sin(twoPi * 2.4 * t + 4.4),
                1e-12);
    EXPECT_NEAR(sineWave(1.0 / 6.0), 0.55 + 0.14 * std::sin(twoPi * 3.2 / 6.0 + 0.6), 1e-12);
}

}  // namespace
}  // namespace orv::monitor
