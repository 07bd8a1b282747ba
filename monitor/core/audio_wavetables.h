#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "monitor/core/audio_types.h"

namespace orv::monitor {

// One cycle of each waveform, band-limited: for every pitch there is a table
// holding only the harmonics that stay below half the sample rate, so a
// 4.8 kHz square or a 2.4 kHz sawtooth plays without aliases. The tables are
// built once, the first time `shared()` is asked for, and only read after.
class Wavetables {
  public:
    static constexpr std::size_t kSize =
        2048;  // samples per cycle; each table has one more, repeating the first
    static constexpr std::size_t kMaxHarmonic = 256;

    static const Wavetables& shared();

    // The cycle of `wave` for a tone of `hz` played at `rate` samples a second.
    const float* cycle(Waveform wave, double hz, double rate) const;

  private:
    Wavetables();

    // Highest harmonic of each stored table, ascending.
    static const std::array<std::size_t, 28> kLevels;

    std::vector<float> sine_;
    // Per waveform (square, sawtooth, triangle), one table per level, end to end.
    std::array<std::vector<float>, 3> rich_;
};

}  // namespace orv::monitor
