#pragma once

#include <cstddef>

#include "monitor/core/audio_types.h"

namespace orv::monitor {

// Quality factors used when a sound names none: low- and high-pass filters
// are maximally flat (no bump at the corner); a band-pass keeps about an
// octave and a half around its centre.
inline constexpr double kDefaultPassQ = 0.7071067811865476;
inline constexpr double kDefaultBandQ = 1.0;

// A second-order filter section (low-pass, high-pass, or band-pass with 0 dB
// at its centre), filtering in place one block after another.
class Biquad {
  public:
    Biquad() = default;
    // `q` 0 takes the type's default. Frequencies are kept inside (10 Hz, 0.49 × rate).
    Biquad(FilterType type, double hz, double q, double rate);

    void process(float* samples, std::size_t n);
    void reset() { z1_ = z2_ = 0; }

  private:
    bool active_ = false;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

}  // namespace orv::monitor
