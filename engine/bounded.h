#pragma once

#include <algorithm>

namespace orv {

// Bounded changes: raising toward a cap never lowers a value already above
// it, and lowering toward a floor never raises a value already below it.
inline void raiseBy(double& x, double amount, double cap) {
    if (x < cap) x = std::min(cap, x + amount);
}
inline void lowerBy(double& x, double amount, double floor) {
    if (x > floor) x = std::max(floor, x - amount);
}

}  // namespace orv
