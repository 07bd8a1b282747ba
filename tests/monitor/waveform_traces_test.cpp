// What the five traces show for the inputs of a frame and the run's events.
#include "monitor/core/waveform_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "monitor/core/trace_shapes.h"
#include "waveform_test_support.h"

namespace orv::monitor {
namespace {

using testing::peak;
using testing::run;
using testing::sinusInputs;
using testing::TraceSample;
using testing::withRhythm;

// Sum of a shape over the times since each event.
template <typename Ring, typename Shape>
double sumSince(const Ring& events, double t, Shape shape) {
    // Each event adds shape(t − event), so overlapping complexes or pulses add linearly; events
    // after t pass negative arguments.
    double sum = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        sum += shape(t - events[i]);
    return sum;
}

TEST(WaveformTraces, ComplexesSitOnTheBaselineWithTheirAtrialActivity) {
    EcgShape infarct;
    infarct.st = 0.3;
    EcgShape wide;
    wide.wide = true;
    wide.tPeak = 2.2;
    const struct {
        const char* rhythm;
        double hr;
        EcgShape shape;
        double flutter, fibrillation;  // 1 when the atrial waves show
    } cases[] = {
        {"NSR", 60, {}, 0, 0},     {"AFlutter", 150, {}, 1, 0}, {"AFib", 130, {}, 0, 1},
        {"MI", 95, infarct, 0, 0}, {"VT", 160, {}, 0, 0},       {"HyperK", 58, wide, 0, 0},
        {"PEA", 22, {}, 0, 0},
    };
    const double twoPi = 2 * std::numbers::pi;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rhythm);
        SequenceRandomSource random({0.5});  // noise-free
        WaveformGenerator gen(random);
        WaveformInputs in = withRhythm(sinusInputs(), c.rhythm, c.hr, true);
        in.ecg = c.shape;
        // The first 2.2 s come before the press, so beats are already queued and the 1.8 s checked
        // window holds both complexes and the compression.
        run(gen, in, 2.2);
        gen.onPress();  // the compression spike shows on an organised ECG too
        const auto samples = run(gen, in, 1.8);
        // qrsFormFor picks the complex from the rhythm and shape. So the MI case's 0.3 ST shift
        // and the HyperK case's wide complex with its 2.2 T peak reach the expectation through the
        // same form the generator is checked against.
        const QrsForm form = qrsFormFor(c.rhythm, c.shape);
        for (const auto& s : samples) {
            const double expected =
                0.012 * std::sin(1.4 * s.t) + c.flutter * 0.13 * std::sin(twoPi * 4.3 * s.t) +
                c.fibrillation *
                    (0.05 * std::sin(twoPi * 6.1 * s.t + 1.1) + 0.03 * std::sin(twoPi * 7.7 * s.t)) +
                sumSince(gen.beats(), s.t,
                         [&form](double x) { return x >= -0.55 && x <= 0.75 ? qrsComplex(x, form) : 0.0; }) +
                sumSince(gen.presses(), s.t, compressionArtefact);
            // The match is exact to 1e-9, so any extra term, missed beat or noise would show.
            ASSERT_NEAR(s.ecg, expected, 1e-9) << s.t;
        }
    }
}

TEST(WaveformTraces, SinusBeatsShowTheirPWaveBeforeTheQrs) {
    SequenceRandomSource random({0.5});
    WaveformGenerator gen(random);
    const auto samples = run(gen, sinusInputs(), 3);
    // Beats at 0.35, 1.35, 2.35: the P wave peaks 0.15 s before each R.
    for (const double r : {0.35, 1.35, 2.35}) {
        double atP = -1;
        for (const auto& s : samples) {
            // The baseline wander is taken off the sample nearest r − 0.15 s; atP stays −1 and
            // fails the check if no sample falls within 0.005 s.
            if (std::abs(s.t - (r - 0.15)) < 0.005) atP = s.ecg - 0.012 * std::sin(1.4 * s.t);
        }
        EXPECT_NEAR(atP, 0.13, 0.02) << r;
    }
}

TEST(WaveformTraces, DetachingLeadOneOrTwoFlattensOnlyTheEcg) {
    const struct {
        std::vector<std::string> leadOff;
        bool flat;
    } cases[] = {{{}, false},     {{"II"}, true},        {{"I"}, true},
                 {{"V1"}, false}, {{"V5", "V1"}, false}, {{"V5", "II"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.leadOff.size() << (c.leadOff.empty() ? "" : c.leadOff.back()));
        WaveformGenerator gen;
        WaveformInputs in = sinusInputs();
        in.leadOff = c.leadOff;
        const auto samples = run(gen, in, 4);
        if (c.flat) {
            EXPECT_LE(peak(samples, &TraceSample::ecg), 0.008 + 0.003);
        } else {
            EXPECT_GT(peak(samples, &TraceSample::ecg), 0.9);
        }
        EXPECT_GT(peak(samples, &TraceSample::art), 0.8);
        EXPECT_GT(peak(samples, &TraceSample::pleth), 0.8);
    }
}

// The cases fit a scale of vfAmp/0.9 held to [0.15, 1.1]: 0.45 gives 0.5, 0.09 is raised to 0.15,
// 2.0 is cut to 1.1, and no value gives 1.
TEST(WaveformTraces, FibrillationAmplitudeFollowsVfAmpWithinLimits) {
    const struct {
        std::optional<double> vfAmp;
        double factor;
    } cases[] = {{0.09, 0.15}, {0.45, 0.5}, {std::nullopt, 1.0}, {0.95, 0.95 / 0.9}, {2.0, 1.1}};
    for (const auto& c : cases) {
        WaveformGenerator gen;
        WaveformInputs in = withRhythm(sinusInputs(), "VF", 0, false);
        in.ecg.vfAmp = c.vfAmp;
        const auto samples = run(gen, in, 2);
        for (const auto& s : samples)
            ASSERT_NEAR(s.ecg, c.factor * vfWave(s.t), 1e-12) << s.t;
    }

    // The sine-wave flag takes precedence over the rhythm.
    WaveformGenerator gen;
    WaveformInputs in = withRhythm(sinusInputs(), "VF", 0, false);
    in.ecg.sine = true;
    for (const auto& s : run(gen, in, 1))
        ASSERT_NEAR(s.ecg, sineWave(s.t), 1e-12);
}

TEST(WaveformTraces, ShockNoiseOnlyOnOrganisedTracesAndFadingOverSixTenths) {
    const double u = 0.95;  // every noise draw is u - 0.5 = 0.45
    const struct {
        const char* rhythm;
        bool sine;
        bool leadOff;
        bool pads;
        bool noisy;
    } cases[] = {
        {"NSR", false, false, true, true},       {"MI", false, false, true, true},
        {"PEA", false, false, true, true},       {"VF", false, false, true, false},
        {"Asystole", false, false, true, false}, {"NSR", true, false, true, false},
        {"NSR", false, true, true, false},       {"NSR", false, false, false, false},
    };
    // Only organised rhythms drawn with pads, no sine flag and no lead off carry the artefact. VF,
    // Asystole, sine, lead II off or no pads leave the difference at exactly zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.rhythm << " sine " << c.sine << " leadOff " << c.leadOff << " pads " << c.pads);
        SequenceRandomSource quietRandom({u});
        SequenceRandomSource shockedRandom({u});
        WaveformGenerator quiet(quietRandom);
        WaveformGenerator shocked(shockedRandom);
        WaveformInputs in = withRhythm(sinusInputs(), c.rhythm, 72, true);
        in.ecg.sine = c.sine;
        in.pads = c.pads;
        if (c.leadOff) in.leadOff = {"II"};
        run(quiet, in, 2);
        run(shocked, in, 2);
        shocked.onShock();
        double largest = 0;
        // Sixty frames of 1/60 s take flashT from 0.6 down to 0 with 0.4 s to spare, so it must
        // end at zero.
        for (int frame = 0; frame < 60; ++frame) {
            quiet.update(1.0 / 60, in);
            shocked.update(1.0 / 60, in);
            const double diff =
                shocked.channel(TraceChannel::Ecg).back() - quiet.channel(TraceChannel::Ecg).back();
            const double expected = c.noisy ? 0.5 * (u - 0.5) * shocked.flashT() / 0.6 : 0.0;
            ASSERT_NEAR(diff, expected, 1e-12) << frame;
            largest = std::max(largest, std::abs(diff));
            // Only the ECG carries the artefact.
            ASSERT_EQ(shocked.channel(TraceChannel::Art).back(), quiet.channel(TraceChannel::Art).back());
        }
        EXPECT_EQ(shocked.flashT(), 0);
        // The difference can never pass the full 0.5·0.45 = 0.225, and a noisy case must reach
        // above 0.2 on its first frames.
        EXPECT_LE(largest, 0.25);
        if (c.noisy) {
            EXPECT_GT(largest, 0.2);
        }
    }
}

// Pulseless compressions perfuse at 0.55 of the pulsed size when holding with quality above 0.2.
// At 0.2 or below, or when not holding, pleth is exactly 0 and art stays within 0.002.
TEST(WaveformTraces, CompressionsWithoutPulsePerfuseAtFiftyFivePercentAboveQualityOneFifth) {
    // VF has no scheduled beats, so every arterial and pleth wave comes from a compression.
    auto withCompressions = [](WaveformGenerator& gen, const WaveformInputs& in) {
        std::vector<TraceSample> out;
        for (int i = 0; i < 8; ++i) {
            gen.onPress();
            const auto part = run(gen, in, 0.5);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    };
    // The reference keeps pulses on, so the same compressions perfuse at full size and give the
    // scale each case is compared against.
    WaveformInputs perfused = withRhythm(sinusInputs(), "VF", 0, true);
    perfused.spo2 = 92;
    perfused.sbp = 70;
    SequenceRandomSource random({0.5});
    WaveformGenerator reference(random);
    const auto full = withCompressions(reference, perfused);
    ASSERT_GT(peak(full, &TraceSample::art), 0.3);

    const struct {
        double quality;
        bool holding;
        double share;  // of the perfused size; 0 means flat
    } cases[] = {{0.5, true, 0.55}, {0.21, true, 0.55}, {1.0, true, 0.55},
                 {0.2, true, 0},    {0.1, true, 0},     {0.9, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "quality " << c.quality << " holding " << c.holding);
        WaveformInputs in = perfused;
        in.pulses = false;
        in.holding = c.holding;
        in.quality = c.quality;
        WaveformGenerator gen;
        const auto samples = withCompressions(gen, in);
        // Both runs step identically, so their samples pair up by index.
        ASSERT_EQ(samples.size(), full.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (c.share > 0) {
                ASSERT_NEAR(samples[i].art, c.share * full[i].art, 1e-12) << i;
                ASSERT_NEAR(samples[i].pleth, c.share * full[i].pleth, 1e-12) << i;
            } else {
                ASSERT_EQ(samples[i].pleth, 0) << i;
                ASSERT_LE(std::abs(samples[i].art), 0.002) << i;
            }
        }
    }
}

TEST(WaveformTraces, ArterialAndPlethSumBeatsAndCompressions) {
    SequenceRandomSource random({0.5});
    WaveformGenerator gen(random);
    WaveformInputs in = sinusInputs();
    in.holding = true;
    in.quality = 0.8;
    run(gen, in, 1.5);
    gen.onPress();
    const auto samples = run(gen, in, 1.2);
    // A compression adds the same arterialPulse and plethPulse shapes as a beat. Both are summed
    // and scaled by one perfusionFactor, then by 0.9 for art and 0.85 for pleth.
    const double p = perfusionFactor(true, true, 0.8, in.spo2, in.sbp);
    for (const auto& s : samples) {
        const double art =
            sumSince(gen.beats(), s.t, arterialPulse) + sumSince(gen.presses(), s.t, arterialPulse);
        const double pleth =
            sumSince(gen.beats(), s.t, plethPulse) + sumSince(gen.presses(), s.t, plethPulse);
        ASSERT_NEAR(s.art, 0.9 * p * art, 1e-12) << s.t;
        ASSERT_NEAR(s.pleth, 0.85 * p * pleth, 1e-12) << s.t;
    }
}

// Damping is a per-sample transform of the undamped arterial value and its time, as applyDamping
// gives it; the pleth trace stays bit for bit unchanged.
TEST(WaveformTraces, DampingReshapesEverySampleOfTheArterialTrace) {
    for (const ArtDamping damping : {ArtDamping::Over, ArtDamping::Under}) {
        SequenceRandomSource normalRandom({0.5});
        SequenceRandomSource dampedRandom({0.5});
        WaveformGenerator normal(normalRandom);
        WaveformGenerator damped(dampedRandom);
        WaveformInputs in = sinusInputs();
        const auto plain = run(normal, in, 3);
        in.artDamping = damping;
        const auto shaped = run(damped, in, 3);
        ASSERT_EQ(plain.size(), shaped.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            ASSERT_NEAR(shaped[i].art, applyDamping(plain[i].art, plain[i].t, damping), 1e-12);
            ASSERT_EQ(shaped[i].pleth, plain[i].pleth);
        }
        if (damping == ArtDamping::Over) {
            EXPECT_LE(peak(shaped, &TraceSample::art), 0.72);
        }
    }
}

TEST(WaveformTraces, CapnogramPlateauLastsFromPointEightToThreePointTwoSeconds) {
    const struct {
        double rr;
        double fullFrom, fullTo;  // seconds into the breath at full height
        double zeroFrom, zeroTo;  // seconds into the breath back at zero
    } cases[] = {
        {40, 0.2, 0.6, 0.805, 1.49},  // plateau length 0.8 s: the downstroke is cut at 0.8 s
        {6, 0.2, 2.49, 2.72, 9.99},   // plateau length 3.2 s, not 4.2
        {12, 0.2, 1.63, 1.86, 4.99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rr);
        WaveformGenerator gen;
        WaveformInputs in = sinusInputs();
        in.rr = c.rr;
        in.etco2 = 45;
        const auto samples = run(gen, in, 12, 0.01);
        int fullSeen = 0, zeroSeen = 0;
        for (const auto& s : samples) {
            // −1 stays for samples before the first breath, which fall in neither range.
            double f = -1;  // time since the latest breath start
            for (std::size_t i = 0; i < gen.breaths().size(); ++i) {
                if (gen.breaths()[i] <= s.t) f = s.t - gen.breaths()[i];
            }
            if (f >= c.fullFrom && f <= c.fullTo) {
                ASSERT_NEAR(s.co2, 0.92, 1e-12) << s.t;
                ++fullSeen;
            }
            if (f >= c.zeroFrom && f <= c.zeroTo) {
                ASSERT_EQ(s.co2, 0) << s.t;
                ++zeroSeen;
            }
        }
        EXPECT_GT(fullSeen, 10);
        EXPECT_GT(zeroSeen, 10);
    }
    // Just before 0.8 s at 40/min the downstroke is still on its way down.
    WaveformGenerator gen;
    WaveformInputs in = sinusInputs();
    in.rr = 40;
    in.etco2 = 45;
    for (const auto& s : run(gen, in, 1.65, 0.01)) {
        if (std::abs(s.t - 1.59) < 0.003) {
            // At 40/min the breath began at 0.8 s, so 1.59 s is 0.79 s in. The downstroke starts
            // at 0.624 s and falls over 0.22 s, so it has reached 0.92·(1 − 0.166/0.22) ≈ 0.226,
            // and it is cut to zero at 0.8 s instead of 0.844 s.
            EXPECT_NEAR(s.co2, 0.92 * (1 - (0.79 - 0.624) / 0.22), 1e-9);
        }
        if (s.t > 1.605) {
            EXPECT_EQ(s.co2, 0) << s.t;
        }
    }
}

TEST(WaveformTraces, RespirationRisesAndFallsOncePerBreath) {
    WaveformGenerator gen;
    const auto samples = run(gen, sinusInputs(), 6, 0.01);  // 12/min: breaths at 0.8 and 5.8, 2.75 s long
    for (const auto& s : samples) {
        // Samples before 5.8 s belong to the first breath at 0.8 s, and later ones belong to the
        // second.
        const double f = s.t >= 5.8 ? s.t - 5.8 : s.t - 0.8;
        ASSERT_NEAR(s.resp, respirationBreath(f, 2.75, 0.5), 1e-9) << s.t;
    }
    EXPECT_NEAR(peak(samples, &TraceSample::resp), 0.45, 1e-4);
}

// Taking the pads off keeps sampling into the same 600-sample window. ECG, CO2 and resp samples
// are exactly 0 while art and pleth keep their pulses, and the count grows by every sample taken.
TEST(WaveformTraces, DisconnectingEmptiesNothingAndReconnectingShowsWhatWasSampledMeanwhile) {
    WaveformGenerator gen;
    const WaveformInputs connected = sinusInputs();
    WaveformInputs disconnected = connected;
    disconnected.pads = false;
    run(gen, connected, 6);
    const auto count = gen.sampleCount();
    const auto off = run(gen, disconnected, 3);
    EXPECT_EQ(gen.channel(TraceChannel::Ecg).size(), 600u);
    EXPECT_EQ(gen.sampleCount(), count + off.size());
    for (const auto& s : off) {
        ASSERT_EQ(s.ecg, 0);
        ASSERT_EQ(s.co2, 0);
        ASSERT_EQ(s.resp, 0);
    }
    // The pulse is still sampled while the monitor is away.
    EXPECT_GT(peak(off, &TraceSample::art), 0.8);
    EXPECT_GT(peak(off, &TraceSample::pleth), 0.8);

    run(gen, connected, 1);
    // The window now holds, oldest first: 2 s connected, 3 s away, 1 s connected.
    const SampleChannel& ecg = gen.channel(TraceChannel::Ecg);
    const SampleChannel& co2 = gen.channel(TraceChannel::Etco2);
    const std::size_t held = ecg.size();
    // With 600 held, 100 from the last second and 300 while away, the away stretch spans indices
    // 200 to 499; both connected stretches must still show R waves above 0.9.
    const std::size_t offFrom = held - 100 - off.size();
    double before = 0, after = 0;
    for (std::size_t i = 0; i < held; ++i) {
        if (i >= offFrom && i < held - 100) {
            ASSERT_EQ(ecg[i], 0) << i;
            ASSERT_EQ(co2[i], 0) << i;
        } else if (i < offFrom) {
            before = std::max(before, ecg[i]);
        } else {
            after = std::max(after, ecg[i]);
        }
    }
    EXPECT_GT(before, 0.9);
    EXPECT_GT(after, 0.9);
}

}  // namespace
}  // namespace orv::monitor
