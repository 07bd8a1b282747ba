#pragma once

#include <string>

namespace orv {

// The text an ECMAScript engine gives for a number: integral values have no
// ".0", others the shortest form that reads back to the same double, with an
// exponent only below 1e-6 or from 1e21 up ("1e+21", "1e-7").
std::string jsNumber(double x);

// Fixed-point text with exactly `digits` decimals, rounding the exact binary
// value half away from zero, as Number.prototype.toFixed does.
std::string toFixed(double x, int digits);

}  // namespace orv
