#pragma once

#include <cmath>

namespace orv {

// Nearest integer with halves taken upwards: -0.5 → 0, 0.5 → 1, 2.5 → 3.
inline double roundHalfUp(double x) {
    return std::floor(x + 0.5);
}

// Integer result of roundHalfUp, for counts and texts.
inline long long roundToInt(double x) {
    return static_cast<long long>(std::floor(x + 0.5));
}

// x rounded half up at `places` decimals (places may be 0).
inline double roundTo(double x, int places) {
    const double scale = std::pow(10.0, places);
    return std::floor(x * scale + 0.5) / scale;
}

inline double clampTo(double x, double lo, double hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}

}  // namespace orv
