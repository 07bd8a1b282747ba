#include "monitor/core/audio_wavetables.h"

#include <cmath>
#include <numbers>

namespace orv::monitor {

namespace {

constexpr std::size_t kStride = Wavetables::kSize + 1;

// Amplitude of harmonic k in the Fourier series of each waveform, scaled so
// that the full series swings between -1 and 1.
double harmonic(Waveform wave, std::size_t k) {
    const double kd = static_cast<double>(k);
    switch (wave) {
        case Waveform::Square:
            return k % 2 == 1 ? 4.0 / (std::numbers::pi * kd) : 0.0;
        case Waveform::Sawtooth:
            // Rising from -1 to 1 over the cycle.
            return -2.0 / (std::numbers::pi * kd);
        case Waveform::Triangle: {
            if (k % 2 == 0) return 0.0;
            const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
            return sign * 8.0 / (std::numbers::pi * std::numbers::pi * kd * kd);
        }
        default:
            return k == 1 ? 1.0 : 0.0;
    }
}

}  // namespace

const std::array<std::size_t, 28> Wavetables::kLevels = {1,  2,  3,   4,   5,   6,   7,   8,  10, 12,
                                                         14, 16, 20,  24,  28,  32,  40,  48, 56, 64,
                                                         80, 96, 112, 128, 160, 192, 224, 256};

const Wavetables& Wavetables::shared() {
    static const Wavetables tables;
    return tables;
}

Wavetables::Wavetables() {
    std::vector<double> sine(kSize);
    for (std::size_t i = 0; i < kSize; ++i)
        sine[i] = std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(kSize));
    sine_.resize(kStride);
    for (std::size_t i = 0; i <= kSize; ++i)
        sine_[i] = static_cast<float>(sine[i % kSize]);

    const Waveform rich[] = {Waveform::Square, Waveform::Sawtooth, Waveform::Triangle};
    for (std::size_t w = 0; w < 3; ++w) {
        // Harmonics are added one by one; each level takes a copy on the way.
        std::vector<double> sum(kSize, 0.0);
        std::vector<float>& out = rich_[w];
        out.resize(kLevels.size() * kStride);
        std::size_t k = 1;
        for (std::size_t level = 0; level < kLevels.size(); ++level) {
            for (; k <= kLevels[level]; ++k) {
                const double a = harmonic(rich[w], k);
                if (a == 0) continue;
                // sin(2πki/N) is an entry of the base table: no further trigonometry.
                for (std::size_t i = 0; i < kSize; ++i)
                    sum[i] += a * sine[(k * i) % kSize];
            }
            float* table = out.data() + level * kStride;
            for (std::size_t i = 0; i <= kSize; ++i)
                table[i] = static_cast<float>(sum[i % kSize]);
        }
    }
}

const float* Wavetables::cycle(Waveform wave, double hz, double rate) const {
    if (wave == Waveform::Sine || wave == Waveform::Count) return sine_.data();
    // The richest table whose top harmonic stays below the Nyquist frequency;
    // above it only the fundamental is left.
    const double nyquist = rate / 2;
    std::size_t level = 0;
    while (level + 1 < kLevels.size() && static_cast<double>(kLevels[level + 1]) * hz < nyquist)
        ++level;
    const std::size_t w = wave == Waveform::Square ? 0 : wave == Waveform::Sawtooth ? 1 : 2;
    return rich_[w].data() + level * kStride;
}

}  // namespace orv::monitor
