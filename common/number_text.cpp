/*
 * Formats doubles the way ECMAScript does. jsNumber takes the shortest round-trip digits from
 * std::to_chars in scientific form and places the decimal point, or switches to an exponent,
 * according to where the point falls. toFixed prints extra decimals, rounds half away from zero on
 * the decimal text and carries by hand, handing very large values and formatting failures to
 * jsNumber.
 */
#include "common/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace orv {

namespace {

// Shortest round-trip decimal digits of a positive finite x, and the decimal
// point position n such that x = 0.d1d2d3... × 10^n.
void shortestDigits(double x, std::string& digits, int& n) {
    std::array<char, 64> buf{};
    // Scientific form with no precision gives the shortest digits that read back to x; 123.45
    // prints as 1.2345e+02.
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific);
    (void)ec;
    std::string_view text(buf.data(), static_cast<size_t>(end - buf.data()));
    const size_t e = text.find('e');
    digits.clear();
    // Dropping the point leaves only the significant digits, here 12345.
    for (char c : text.substr(0, e)) {
        if (c != '.') digits.push_back(c);
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    // The '+' of a positive exponent is skipped because from_chars does not accept a leading plus
    // sign.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // The 0.d1d2... convention puts the point one place right of the scientific exponent:
    // 1.2345e+02 gives n = 3.
    n = exponent + 1;
}

}  // namespace

std::string jsNumber(double x) {
    if (std::isnan(x)) return "NaN";
    // Comparing with zero also catches -0, which is written as 0 with no sign.
    if (x == 0) return "0";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    if (x < 0) return "-" + jsNumber(-x);

    std::string s;
    int n = 0;
    shortestDigits(x, s, n);
    const int k = static_cast<int>(s.size());
    // Integral values pad with zeros: digits 12 with n = 5 give 12000.
    if (k <= n && n <= 21) return s + std::string(static_cast<size_t>(n - k), '0');
    // The point falls inside the digits: 12345 with n = 3 gives 123.45.
    if (0 < n && n <= 21) return s.substr(0, static_cast<size_t>(n)) + "." + s.substr(static_cast<size_t>(n));
    // Small values get leading zeros: 0.005 has digits 5 and n = -2, giving 0.005; n = -6 (1e-7)
    // falls through to the exponent form.
    if (-6 < n && n <= 0) return "0." + std::string(static_cast<size_t>(-n), '0') + s;
    // Exponent form: 1e21 has n = 22, so e = 21 and the text is 1e+21.
    const int e = n - 1;
    std::string out = s.substr(0, 1);
    if (k > 1) out += "." + s.substr(1);
    out += e < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(e));
    return out;
}

std::string toFixed(double x, int digits) {
    if (std::isnan(x)) return "NaN";
    // This also covers infinities, which jsNumber writes as Infinity or -Infinity.
    if (std::fabs(x) >= 1e21) return jsNumber(x);
    const bool negative = x < 0;
    const double a = std::fabs(x);
    // Twenty spare digits settle the rounding unless they read as an exact
    // tie ("5000..."); only then is the full expansion (at most 1100 places)
    // printed, so a tie is recognised exactly rather than after rounding.
    std::array<char, 1500> buf{};
    auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, digits + 20);
    if (ec != std::errc()) return jsNumber(x);
    std::string text(buf.data(), end);
    const std::string_view spare =
        std::string_view(text).substr(text.find('.') + 1 + static_cast<size_t>(digits));
    // spare holds the decimals after the requested ones; only a 5 followed by nothing but zeros
    // needs the exact expansion.
    if (spare[0] == '5' && spare.find_first_not_of('0', 1) == std::string_view::npos) {
        auto [end2, ec2] =
            std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, 1100);
        if (ec2 != std::errc()) return jsNumber(x);
        text.assign(buf.data(), end2);
    }
    const size_t point = text.find('.');
    std::string intPart = text.substr(0, point);
    std::string frac = text.substr(point + 1);
    std::string kept = intPart + frac.substr(0, static_cast<size_t>(digits));
    // The first dropped digit decides the rounding; 1.005 is stored just below 1.005, so at 2
    // decimals the next digit is 4 and the result is 1.00, while 0.5 at 0 decimals is an exact tie
    // and gives 1.
    const char next = frac[static_cast<size_t>(digits)];
    if (next >= '5') {
        // Propagate the carry through the kept digits.
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9')
            kept[static_cast<size_t>(i--)] = '0';
        // A carry past every digit adds a new leading 1: 9.96 at 1 decimal keeps 99, carries to
        // 00, becomes 100 and is written 10.0.
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[static_cast<size_t>(i)];
        }
    }
    const size_t intLen = kept.size() - static_cast<size_t>(digits);
    std::string out = kept.substr(0, intLen);
    if (digits > 0) out += "." + kept.substr(intLen);
    bool allZero = true;
    for (char c : kept)
        allZero = allZero && c == '0';
    // A result of only zeros drops the minus sign, so -0.001 at 2 decimals gives 0.00.
    if (negative && !allZero) out.insert(out.begin(), '-');
    return out;
}

}  // namespace orv
