// The synthesis graph: band-limited oscillators, filters, the alarm echo,
// withdrawing and silencing voices, and rendering without allocation.
#include "monitor/core/audio_graph.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Counts allocations made by the thread that asks for it.
thread_local bool tCounting = false;
thread_local int tAllocations = 0;
}  // namespace

// Kept out of line: inlined into a caller, the pairing of malloc with a
// delete expression would look mismatched to the compiler.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (tCounting) ++tAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace orv::monitor {
namespace {

constexpr double kRate = 48000;

VoiceSpec steadyTone(AudioGraph& g, Waveform wave, double hz, Bus bus = Bus::Action) {
    VoiceSpec v;
    v.id = g.newVoiceId();
    v.wave = wave;
    v.bus = bus;
    v.frequency = Automation(hz);
    v.gain = Automation(1);
    return v;
}

std::vector<float> render(AudioGraph& g, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    g.render(out.data(), out.size());
    return out;
}

// Amplitude of harmonic k in the Fourier series of each waveform.
double harmonic(Waveform wave, int k) {
    const double pi = std::numbers::pi;
    switch (wave) {
        case Waveform::Square:
            return k % 2 == 1 ? 4 / (pi * k) : 0;
        case Waveform::Sawtooth:
            return 2 / (pi * k);
        case Waveform::Triangle:
            return k % 2 == 1 ? 8 / (pi * pi * k * k) : 0;
        default:
            return k == 1 ? 1 : 0;
    }
}

// Power in each 10 Hz bin of a whole 0.1 s of sound: every pitch tested
// makes whole cycles in it, so each partial falls exactly on one bin.
std::vector<double> spectrum(const std::vector<float>& x) {
    const std::size_t n = x.size();
    std::vector<double> power(n / 2);
    for (std::size_t b = 1; b < n / 2; ++b) {
        double re = 0;
        double im = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * static_cast<double>((b * i) % n) / static_cast<double>(n);
            re += x[i] * std::cos(a);
            im -= x[i] * std::sin(a);
        }
        power[b] = re * re + im * im;
    }
    return power;
}

TEST(AudioGraph, OscillatorsSoundOnlyTheirHarmonicsBelowNyquist) {
    // The pitches of the IO snap and the interference sweep, and a low
    // sawtooth rich in harmonics. A naive waveform folds the harmonics above
    // 24 kHz back between the true ones: at 4700 Hz a square's 7th
    // (32.9 kHz) would sound at 15.1 kHz.
    const struct {
        Waveform wave;
        double hz;
    } cases[] = {{Waveform::Square, 4700},
                 {Waveform::Sawtooth, 2390},
                 {Waveform::Triangle, 4700},
                 {Waveform::Sawtooth, 310},
                 {Waveform::Sine, 1150}};
    for (const auto& c : cases) {
        AudioGraph g(kRate);
        g.play(steadyTone(g, c.wave, c.hz));
        const std::vector<double> power = spectrum(render(g, 0.1));
        const auto step = static_cast<std::size_t>(c.hz / 10);
        double total = 0;
        double harmonics = 0;
        for (std::size_t b = 1; b < power.size(); ++b) {
            total += power[b];
            if (b % step == 0) harmonics += power[b];
        }
        // The fundamental's share of the power of the series cut at Nyquist.
        double series = 0;
        for (int k = 1; k * c.hz < kRate / 2; ++k)
            series += harmonic(c.wave, k) * harmonic(c.wave, k);
        const double share = harmonic(c.wave, 1) * harmonic(c.wave, 1) / series;
        const std::string name =
            std::string(kWaveformKeys[static_cast<std::size_t>(c.wave)]) + " " + std::to_string(int(c.hz));
        EXPECT_LT((total - harmonics) / total, 1e-5) << name << ": power between the harmonics";
        EXPECT_NEAR(power[step] / total, share, 0.01) << name;
    }
}

TEST(AudioGraph, FiltersPassAndStopWhereTheySay) {
    const struct {
        FilterType type;
        double corner;
        double tone;
        double gainLow, gainHigh;  // expected steady amplitude
    } cases[] = {
        {FilterType::LowPass, 220, 55, 0.99, 1.01},   // an octave and more below: passes
        {FilterType::LowPass, 220, 880, 0.05, 0.07},  // two octaves above: -24 dB
        {FilterType::HighPass, 1200, 4800, 0.99, 1.01}, {FilterType::HighPass, 1200, 300, 0.05, 0.07},
        {FilterType::BandPass, 780, 780, 0.99, 1.01},   // the centre at 0 dB
        {FilterType::BandPass, 780, 3120, 0.24, 0.28},  // two octaves off, Q 1
        {FilterType::LowPass, 320, 320, 0.70, 0.72},    // the corner of a flat filter: -3 dB
    };
    for (const auto& c : cases) {
        AudioGraph g(kRate);
        VoiceSpec v = steadyTone(g, Waveform::Sine, c.tone);
        v.filter = c.type;
        v.filterHz = c.corner;
        g.play(v);
        const std::vector<float> out = render(g, 1.0);
        double peak = 0;
        for (std::size_t i = out.size() / 2; i < out.size(); ++i)
            peak = std::max(peak, static_cast<double>(std::abs(out[i])));
        EXPECT_GE(peak, c.gainLow) << c.corner << " Hz filter, " << c.tone << " Hz tone";
        EXPECT_LE(peak, c.gainHigh) << c.corner << " Hz filter, " << c.tone << " Hz tone";
    }
}

TEST(AudioGraph, AlarmBusEchoesOnceAfterNinetyMillisecondsAtPointSixteen) {
    AudioGraph g(kRate);
    VoiceSpec v = steadyTone(g, Waveform::Sine, 2200, Bus::Alarm);
    v.stop = 0.02;
    g.play(v);
    VoiceSpec dry = steadyTone(g, Waveform::Sine, 2200, Bus::Action);
    dry.start = 1.0;
    dry.stop = 1.02;
    g.play(dry);
    const std::vector<float> out = render(g, 1.2);
    const auto at = [](double t) { return static_cast<std::size_t>(std::llround(t * kRate)); };
    for (std::size_t i = at(0.09); i < at(0.11); ++i)
        ASSERT_NEAR(out[i], 0.16 * out[i - at(0.09)], 1e-6) << i;
    for (std::size_t i = at(0.02); i < at(0.09); ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    // Echoes of the echo fade by 0.16 each time; other buses have none.
    EXPECT_NEAR(out[at(0.18) + 5], 0.16 * 0.16 * out[5], 1e-6);
    for (std::size_t i = at(1.02); i < at(1.2); ++i)
        ASSERT_LT(std::abs(out[i]), 1e-6) << i;
}

// With no voice left, the echo still rings out its tail; once it has died
// away the output is exact silence, and a new voice sounds as before.
TEST(AudioGraph, EchoTailOutlivesItsVoice) {
    AudioGraph g(kRate);
    VoiceSpec burst = steadyTone(g, Waveform::Sine, 2200, Bus::Alarm);
    burst.stop = 0.02;
    g.play(burst);
    const std::vector<float> first = render(g, 3.0);
    const auto at = [](double t) { return static_cast<std::size_t>(std::llround(t * kRate)); };
    ASSERT_EQ(g.voicesInUse(), 0u);
    EXPECT_NEAR(first[at(0.09) + 5], 0.16 * first[5], 1e-6);
    EXPECT_NEAR(first[at(0.18) + 5], 0.16 * 0.16 * first[5], 1e-6);
    EXPECT_NE(first[at(1.8) + 5], 0.0f);  // fading, not cut
    for (std::size_t i = at(2.7); i < first.size(); ++i)
        ASSERT_EQ(first[i], 0.0f) << i;
    VoiceSpec later = steadyTone(g, Waveform::Sine, 2200, Bus::Alarm);
    later.start = g.now();
    later.stop = g.now() + 0.02;
    g.play(later);
    const std::vector<float> again = render(g, 0.02);
    EXPECT_NEAR(again[5], first[5], 1e-6);
}

TEST(AudioGraph, WithdrawsOnlyTheGroupsVoicesNotYetStarted) {
    AudioGraph g(kRate);
    VoiceSpec sounding = steadyTone(g, Waveform::Sine, 1000);
    sounding.group = VoiceGroup::AlarmBurst;
    g.play(sounding);
    VoiceSpec pending = steadyTone(g, Waveform::Sine, 1000);
    pending.group = VoiceGroup::AlarmBurst;
    pending.start = 0.1;
    g.play(pending);
    VoiceSpec other = steadyTone(g, Waveform::Sine, 1000);
    other.start = 0.1;
    g.play(other);
    render(g, 0.05);
    g.cancelGroup(VoiceGroup::AlarmBurst, g.now());
    render(g, 0.01);
    EXPECT_EQ(g.voicesInUse(), 2u);
}

TEST(AudioGraph, SilenceEndsEveryVoiceAndTheEchoAtOnce) {
    AudioGraph g(kRate);
    g.play(steadyTone(g, Waveform::Sine, 880, Bus::Alarm));
    g.play(steadyTone(g, Waveform::Sawtooth, 62, Bus::Ambient));
    render(g, 0.3);
    g.silence();
    const std::vector<float> out = render(g, 0.3);
    for (const float x : out)
        ASSERT_EQ(x, 0.0f);
    EXPECT_EQ(g.voicesInUse(), 0u);
}

TEST(AudioGraph, TooManyVoicesAreDroppedAndTheirNoiseReturned) {
    AudioGraph g(kRate);
    for (std::size_t i = 0; i < AudioGraph::kVoices + 5; ++i) {
        VoiceSpec v = steadyTone(g, Waveform::Sine, 440);
        if (i >= AudioGraph::kVoices) {
            const auto slot = g.noise().acquire(100);
            ASSERT_TRUE(slot);
            v.noise = true;
            v.noiseSlot = static_cast<std::uint32_t>(*slot);
            v.noiseLength = 100;
        }
        g.play(v);
    }
    render(g, 0.01);
    EXPECT_EQ(g.voicesInUse(), AudioGraph::kVoices);
    EXPECT_EQ(g.dropped(), 5u);
    EXPECT_EQ(g.noise().busySlots(), 0u);
}

TEST(AudioGraph, RenderingNeverAllocates) {
    AudioGraph g(kRate);
    VoiceSpec glide = steadyTone(g, Waveform::Sawtooth, 1200);
    glide.frequency.setAt(0, 1200);
    glide.frequency.exponentialTo(90, 0.38);
    glide.filter = FilterType::LowPass;
    glide.filterHz = 2000;
    g.play(glide);
    const auto slot = g.noise().acquire(24000);
    ASSERT_TRUE(slot);
    VoiceSpec noise = steadyTone(g, Waveform::Sine, 0);
    noise.noise = true;
    noise.loop = true;
    noise.noiseSlot = static_cast<std::uint32_t>(*slot);
    noise.noiseLength = 24000;
    noise.bus = Bus::Alarm;
    g.play(noise);
    std::vector<float> out(4800);
    tCounting = true;
    for (int i = 0; i < 20; ++i) {
        g.render(out.data(), out.size());
        if (i == 10) g.stop(glide.id, g.now());
    }
    tCounting = false;
    EXPECT_EQ(tAllocations, 0);
}

}  // namespace
}  // namespace orv::monitor
