// The generator's clock and its schedule of beats, breaths and compressions.
#include "monitor/core/waveform_generator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "waveform_test_support.h"

namespace orv::monitor {
namespace {

using testing::run;
using testing::sinusInputs;
using testing::TraceSample;
using testing::withRhythm;

// One frame at 60 frames a second, the step that beatsScheduled and several tests advance by.
constexpr double kFrame = 1.0 / 60.0;

// Every beat instant scheduled while running, in order (the generator keeps only 40).
std::vector<double> beatsScheduled(WaveformGenerator& gen, const WaveformInputs& in, double seconds) {
    std::vector<double> out;
    const double until = gen.clock() + seconds;
    while (gen.clock() < until) {
        // Beats are compared by value rather than position, since the ring shifts once it is full;
        // −1 lets the first beat, at 0.35 s, count when the ring starts empty.
        const double lastBefore = gen.beats().empty() ? -1 : gen.beats().back();
        gen.update(kFrame, in);
        for (std::size_t i = 0; i < gen.beats().size(); ++i) {
            if (gen.beats()[i] > lastBefore) out.push_back(gen.beats()[i]);
        }
    }
    return out;
}

TEST(WaveformSchedule, FirstBeatAndBreathAfterReset) {
    StdRandomSource random(7);
    WaveformGenerator gen(random);
    // A used generator must start over exactly like a new one.
    WaveformInputs busy = sinusInputs();
    busy.hr = 140;
    busy.rr = 30;
    run(gen, busy, 4);
    gen.onPress();
    gen.onShock();
    gen.reset();
    EXPECT_EQ(gen.clock(), 0);
    EXPECT_EQ(gen.sampleCount(), 0u);
    EXPECT_TRUE(gen.beats().empty() && gen.breaths().empty() && gen.presses().empty());
    for (std::size_t c = 0; c < kTraceChannelCount; ++c)
        EXPECT_TRUE(gen.channel(TraceChannel(c)).empty());

    const auto samples = run(gen, sinusInputs(), 1.2, 0.01);
    ASSERT_FALSE(gen.beats().empty());
    ASSERT_FALSE(gen.breaths().empty());
    EXPECT_DOUBLE_EQ(gen.beats()[0], 0.35);
    EXPECT_DOUBLE_EQ(gen.breaths()[0], 0.8);

    // The R wave is the tallest point of the first second; the capnogram rises only after 0.8 s.
    const TraceSample* tallest = &samples.front();
    for (const auto& s : samples) {
        if (s.ecg > tallest->ecg) tallest = &s;
        // Before the first breath at 0.8 s the CO2 trace is exactly zero; by 0.99 s, 0.19 s into
        // the breath, it must already stand above 0.5.
        if (s.t < 0.795) {
            EXPECT_EQ(s.co2, 0) << s.t;
        }
        if (s.t >= 0.99) {
            EXPECT_GT(s.co2, 0.5) << s.t;
        }
    }
    // Samples are 0.01 s apart, so the tallest one lies within about half a step of the R wave at
    // 0.35 s.
    EXPECT_NEAR(tallest->t, 0.35, 0.006);
    EXPECT_GT(tallest->ecg, 0.9);
}

// Each case must space its beats by exactly 60/hr: 0.4 s at 150/min, about 4.6 s at 13/min. pVT,
// VFlutter and PEA schedule complexes even without pulses.
TEST(WaveformSchedule, BeatsFollowTheRateOnRhythmsWithComplexes) {
    const struct {
        const char* rhythm;
        double hr;
        bool pulses;
    } cases[] = {{"NSR", 60, true},   {"STachy", 150, true},    {"SBrady", 13, true}, {"VT", 160, true},
                 {"pVT", 150, false}, {"VFlutter", 150, false}, {"PEA", 22, false},   {"HyperK", 58, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rhythm);
        WaveformGenerator gen;
        const auto beats = beatsScheduled(gen, withRhythm(sinusInputs(), c.rhythm, c.hr, c.pulses), 12);
        ASSERT_GE(beats.size(), 2u);
        for (std::size_t i = 1; i < beats.size(); ++i)
            EXPECT_NEAR(beats[i] - beats[i - 1], 60.0 / c.hr, 1e-9);
        // Scheduled as far ahead as a P wave reaches, and no further.
        EXPECT_LT(beats.back(), gen.clock() + kFrame + 0.55);
        // The last beat lies before clock + one frame + 0.55 s and the pending one at or past it,
        // so every beat due inside that horizon is queued and none beyond it.
        EXPECT_GE(gen.nextBeat(), gen.clock() + kFrame + 0.55 - 1e-9);
    }
}

// VF, Asystole, an unknown name and any rate of 12 or below, NaN included, add no beat; the
// pending beat is instead held 0.2 s past the clock.
TEST(WaveformSchedule, NoComplexesWithoutOrganisedRhythmOrAtRatesOfTwelveAndBelow) {
    const struct {
        const char* rhythm;
        double hr;
    } cases[] = {{"VF", 0},       {"VF", 150}, {"Asystole", 60},
                 {"Unknown", 80}, {"NSR", 12}, {"NSR", 5},
                 {"NSR", 0},      {"PEA", 12}, {"NSR", std::numeric_limits<double>::quiet_NaN()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rhythm << " " << c.hr);
        WaveformGenerator gen;
        // Beats at 60/min first, then the case: the old complexes drift out of the window.
        run(gen, sinusInputs(), 3);
        // This is taken after 3 s at 60/min, so the ring holds beats whose count and newest value
        // must not change under the case.
        const std::size_t before = gen.beats().size();
        const double lastBeat = gen.beats().back();
        const auto samples = run(gen, withRhythm(sinusInputs(), c.rhythm, c.hr, true), 7);
        EXPECT_EQ(gen.beats().size(), before);
        EXPECT_EQ(gen.beats().back(), lastBeat);
        EXPECT_NEAR(gen.nextBeat(), gen.clock() + 0.2, 1e-12);
        // For NSR and PEA, where the low rate alone stops the complexes, the whole window must
        // show only the 0.012 baseline wander plus up to 0.003 of noise.
        if (std::string(c.rhythm) == "NSR" || std::string(c.rhythm) == "PEA") {
            // Only the flat baseline with its noise is left in the whole window.
            for (std::size_t i = 0; i < gen.channel(TraceChannel::Ecg).size(); ++i) {
                ASSERT_LE(std::abs(gen.channel(TraceChannel::Ecg)[i]), 0.012 + 0.003);
            }
        }
    }
}

TEST(WaveformSchedule, RatesJustAboveTwelveStillBeat) {
    WaveformGenerator gen;
    // At 12.5/min there are 4.8 s between beats, so 12 s hold three; the next, at 14.75 s, lies
    // past the run.
    const auto beats = beatsScheduled(gen, withRhythm(sinusInputs(), "NSR", 12.5, true), 12);
    EXPECT_EQ(beats.size(), 3u);  // 0.35, 5.15, 9.95
}

TEST(WaveformSchedule, AtrialFibrillationVariesTheIntervalFromFrameToFrame) {
    const double hr = 100;
    const double base = 60.0 / hr;
    // A source stuck at one value gives one fixed spacing; the bounds are 0.72 and 1.27 times 60/hr.
    const struct { double u, factor; } fixed[] = {{0.0, 0.72}, {0.5, 0.995}, {0.999999, 1.27}};
    for (const auto& c : fixed) {
        SequenceRandomSource random({c.u});
        WaveformGenerator gen(random);
        const auto beats = beatsScheduled(gen, withRhythm(sinusInputs(), "AFib", hr, true), 10);
        ASSERT_GE(beats.size(), 5u);
        for (std::size_t i = 1; i < beats.size(); ++i)
            EXPECT_NEAR(beats[i] - beats[i - 1], c.factor * base, 1e-5);
    }

    StdRandomSource random(11);
    WaveformGenerator gen(random);
    const auto beats = beatsScheduled(gen, withRhythm(sinusInputs(), "AFib", hr, true), 150);
    double shortest = 10, longest = 0;
    for (std::size_t i = 1; i < beats.size(); ++i) {
        const double gap = beats[i] - beats[i - 1];
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    // Over 150 s of seeded draws the gaps must stay inside [0.72, 1.27)·60/hr, yet come within
    // 0.04·60/hr of each bound, so the draws cover the whole range.
    EXPECT_GE(shortest, 0.72 * base - 1e-12);
    EXPECT_LT(longest, 1.27 * base);
    EXPECT_LT(shortest, 0.76 * base);
    EXPECT_GT(longest, 1.23 * base);
}

// At 12/min breaths are 5 s apart. Rates of 1/min or below, zero and negative included, add no
// breath and leave the pending breath where it was.
TEST(WaveformSchedule, BreathsFollowTheRateAndStopAtOnePerMinute) {
    WaveformGenerator gen;
    run(gen, sinusInputs(), 12);
    ASSERT_EQ(gen.breaths().size(), 3u);  // 0.8, 5.8, 10.8
    EXPECT_NEAR(gen.breaths()[2] - gen.breaths()[1], 5.0, 1e-9);

    for (const double rr : {1.0, 0.0, -3.0}) {
        WaveformInputs still = sinusInputs();
        still.rr = rr;
        const double next = gen.nextBreath();
        run(gen, still, 10);
        EXPECT_EQ(gen.breaths().size(), 3u) << rr;
        EXPECT_EQ(gen.nextBreath(), next) << rr;
    }
}

// There is a sample every 0.01 s however the frame time divides it. A 0.5 s step yields only 25
// samples, as a 0.25 s step does, so 2 s in 0.5 s steps gives 100 rather than 200.
TEST(WaveformSchedule, SamplesAtOneHundredPerSecondWhateverTheFrameRate) {
    const struct {
        double dt;
        double seconds;
        std::uint64_t samples;
    } cases[] = {{1.0 / 60, 1, 100}, {1.0 / 144, 1, 100}, {0.08, 2.4, 240}, {0.25, 2, 200}, {0.5, 2, 100}};
    for (const auto& c : cases) {
        WaveformGenerator gen;
        run(gen, sinusInputs(), c.seconds, c.dt);
        // Rounding in the accumulator may leave the last sample to the next frame.
        EXPECT_NEAR(static_cast<double>(gen.sampleCount()), static_cast<double>(c.samples), 1.0) << c.dt;
        EXPECT_NEAR(gen.clock(), c.seconds, 1e-9) << c.dt;
    }
}

TEST(WaveformSchedule, LongAndBrokenStepsNeitherHangNorCorruptTheClock) {
    WaveformGenerator gen;
    gen.update(3600, sinusInputs());  // an hour in one step: 3601 beats due, 40 kept
    EXPECT_EQ(gen.clock(), 3600);
    EXPECT_EQ(gen.beats().size(), 40u);
    // Beats fall at 0.35 + k s up to 3600.35. The ring keeps the newest 40, one second apart, and
    // the next is queued at 3601.35.
    EXPECT_NEAR(gen.beats().back(), 3600.35, 1e-6);
    EXPECT_NEAR(gen.nextBeat(), 3601.35, 1e-6);
    EXPECT_NEAR(gen.beats()[39] - gen.beats()[0], 39.0, 1e-6);
    // A quarter second of samples; float rounding in the accumulator may hold the last one back.
    const auto sampled = gen.sampleCount();
    EXPECT_GE(sampled, 24u);
    EXPECT_LE(sampled, 25u);

    const double clock = gen.clock();
    // NaN, negative and infinite steps are ignored: neither the clock nor the sample count moves.
    for (const double broken :
         {std::numeric_limits<double>::quiet_NaN(), -1.0, std::numeric_limits<double>::infinity()}) {
        gen.update(broken, sinusInputs());
        EXPECT_EQ(gen.clock(), clock) << broken;
        EXPECT_EQ(gen.sampleCount(), sampled) << broken;
    }

    // An infinite heart rate and a huge breathing rate must still return, with the rings held to
    // 40 beats and at most 20 breaths.
    WaveformInputs racing = sinusInputs();
    racing.hr = std::numeric_limits<double>::infinity();
    racing.rr = 1e300;
    gen.update(kFrame, racing);
    EXPECT_EQ(gen.beats().size(), 40u);
    EXPECT_LE(gen.breaths().size(), 20u);
}

// Thirty minutes at 60 frames a second is 108,000 frames. There is a press every 0.5 s, a shock
// every minute, and the rhythm flips between VF and NSR at 90/min every 10 s.
TEST(WaveformSchedule, MemoryStaysBoundedOverAThirtyMinuteRun) {
    WaveformGenerator gen;
    WaveformInputs in = withRhythm(sinusInputs(), "VF", 0, false);
    in.holding = true;
    in.quality = 0.8;
    in.rr = 10;
    std::uint64_t frames = 0;
    while (gen.clock() < 30 * 60) {
        if (frames % 30 == 0) gen.onPress();  // two compressions a second
        if (frames % 3600 == 0) gen.onShock();
        if (frames % 600 == 0) in.rhythm = in.rhythm == "VF" ? "NSR" : "VF";
        in.hr = in.rhythm == "NSR" ? 90 : 0;
        gen.update(kFrame, in);
        ++frames;
    }
    for (std::size_t c = 0; c < kTraceChannelCount; ++c)
        EXPECT_EQ(gen.channel(TraceChannel(c)).size(), 600u);
    EXPECT_EQ(gen.presses().size(), 12u);
    EXPECT_EQ(gen.beats().size(), 40u);
    EXPECT_EQ(gen.breaths().size(), 20u);
    EXPECT_NEAR(static_cast<double>(gen.sampleCount()), 180000.0, 1.0);
}

TEST(WaveformSchedule, PressesShockAndDisplayStateFollowTheEvents) {
    WaveformGenerator gen;
    run(gen, sinusInputs(), 1);
    gen.onPress();
    EXPECT_DOUBLE_EQ(gen.presses().back(), gen.clock());
    // Twenty more presses overflow the ring, which keeps only the newest 12.
    for (int i = 0; i < 20; ++i)
        gen.onPress();
    EXPECT_EQ(gen.presses().size(), 12u);

    gen.onShock();
    // A shock sets flashT to 0.6 s and each update takes off its step. So 0.5 − 1.0 stops at 0
    // rather than at the 0.25 that the 0.25 s sampling cap would leave.
    EXPECT_DOUBLE_EQ(gen.flashT(), 0.6);
    gen.update(0.1, sinusInputs());
    EXPECT_NEAR(gen.flashT(), 0.5, 1e-12);
    gen.update(1.0, sinusInputs());  // the artefact fades on the full step, not the capped one
    EXPECT_EQ(gen.flashT(), 0);

    // Shape, damping, lead-off, perfusion and dashed flags are taken from each frame's inputs. The
    // next plain frame clears them, so none is latched.
    WaveformInputs in = sinusInputs();
    in.ecg.st = 0.3;
    in.ecg.wide = true;
    in.artDamping = ArtDamping::Under;
    in.leadOff = {"V1", "II"};
    in.perf = true;
    in.dashed = true;
    gen.update(kFrame, in);
    EXPECT_EQ(gen.shape(), in.ecg);
    EXPECT_EQ(gen.damping(), ArtDamping::Under);
    EXPECT_EQ(gen.leadOff(), in.leadOff);
    EXPECT_TRUE(gen.perf());
    EXPECT_TRUE(gen.dashed());
    gen.update(kFrame, sinusInputs());
    EXPECT_TRUE(gen.leadOff().empty());
    EXPECT_FALSE(gen.perf() || gen.dashed());
}

}  // namespace
}  // namespace orv::monitor
