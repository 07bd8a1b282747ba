/*
 * Checks number formatting that matches an ECMAScript engine, fixed-point text that rounds exact
 * values, and half-up rounding.
 */
#include "common/number_text.h"
#include "common/rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace orv {
namespace {

// The cases mark where the engine switches to exponent form: at 1e21 and above, and below 1e-6.
// They also check that -0 prints as "0" and that NaN and infinity print by name.
TEST(JsNumber, WritesNumbersAsAnEcmascriptEngineDoes) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {301, "301"},
        {300.5, "300.5"},
        {-1, "-1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {0.000001, "0.000001"},
        {123456789012345680000.0, "123456789012345680000"},
        {-0.0, "0"},
        {2.0, "2"},
        {99.46, "99.46"},
        {0.5875, "0.5875"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jsNumber(c.value), c.text) << c.text;
}

// Rounding works on the exact binary value. 1.005 is stored just below the tie, so it gives
// "1.00", while -0.04 to one digit gives "0.0" with no minus sign.
TEST(ToFixed, RoundsTheExactValueHalfAwayFromZero) {
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {99.46, 1, "99.5"}, {0.25, 1, "0.3"},        {1.005, 2, "1.00"},  // 1.005 is just below the tie
        {2.5, 0, "3"},      {-2.5, 0, "-3"},         {-0.04, 1, "0.0"},  {9.96, 1, "10.0"},
        {0.0, 2, "0.00"},   {13.333333, 2, "13.33"}, {36.8, 1, "36.8"},  {-1.25, 1, "-1.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toFixed(c.value, c.digits), c.text) << c.value;
}

TEST(Rounding, TakesHalvesUpwards) {
    EXPECT_EQ(roundHalfUp(-0.5), 0.0);
    EXPECT_EQ(roundHalfUp(0.5), 1.0);
    EXPECT_EQ(roundHalfUp(2.5), 3.0);
    EXPECT_EQ(roundHalfUp(-2.5), -2.0);
    EXPECT_EQ(roundHalfUp(-2.6), -3.0);
    EXPECT_DOUBLE_EQ(roundTo(0.29, 1), 0.3);
    EXPECT_DOUBLE_EQ(roundTo(13.3333, 2), 13.33);
}

}  // namespace
}  // namespace orv
