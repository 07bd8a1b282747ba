#pragma once

#include <cstdint>

namespace orv {

// The run's own generator: 32-bit xorshift with shifts 13, 17 and 5. Every
// random decision inside a run draws from it in order, so a run restored with
// its state continues the same sequence.
class SeededRng {
  public:
    static constexpr std::uint32_t kZeroSeedState = 2654435769u;

    explicit SeededRng(std::int64_t seed = 1) { setState(static_cast<std::uint32_t>(seed)); }

    // A number in [0, 1).
    double next() {
        std::uint32_t x = state_;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state_ = x;
        return static_cast<double>(x) / 4294967296.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }
    bool chance(double p) { return next() < p; }

    std::uint32_t getState() const { return state_; }
    void setState(std::uint32_t v) { state_ = v == 0 ? kZeroSeedState : v; }

    friend bool operator==(const SeededRng&, const SeededRng&) = default;

  private:
    std::uint32_t state_ = 1;
};

}  // namespace orv
