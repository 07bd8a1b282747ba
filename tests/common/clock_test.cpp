/*
 * Checks that a clock's local date follows its UTC offset and that day numbers convert both ways.
 */
#include "common/clock.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Clock, LocalDateFollowsTheTimeZoneOffset) {
    // 2026-12-13T23:30:00Z
    const std::int64_t ms = 1797204600000;
    // 23:30Z plus 8 h is 07:30 on the 14th, and minus 24 h falls on the 12th. One millisecond
    // before the epoch must floor to the last day of 1969.
    EXPECT_EQ(FixedClock(ms, 0).today(), (LocalDate{2026, 12, 13}));
    EXPECT_EQ(FixedClock(ms, 8 * 60).today(), (LocalDate{2026, 12, 14}));
    EXPECT_EQ(FixedClock(ms, -24 * 60).today(), (LocalDate{2026, 12, 12}));
    EXPECT_EQ(FixedClock(-1, 0).today(), (LocalDate{1969, 12, 31}));
}

TEST(Clock, DayNumbersRoundTripAcrossLeapYears) {
    // Stepping by 37 days from before the epoch to about 68 years after it crosses many leap days
    // and month ends.
    for (std::int64_t d = -800; d < 25000; d += 37) {
        EXPECT_EQ(LocalDate::fromDayNumber(d).dayNumber(), d);
    }
    EXPECT_EQ((LocalDate{2024, 3, 1}).dayNumber() - (LocalDate{2024, 2, 28}).dayNumber(), 2);
    EXPECT_EQ((LocalDate{2026, 1, 5}).iso(), "2026-01-05");
}

}  // namespace
}  // namespace orv
