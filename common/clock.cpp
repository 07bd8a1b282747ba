/*
 * Converts between calendar dates and a count of days since 1970-01-01 using 400-year eras, and
 * turns an epoch instant into a local date by adding the clock's UTC offset and then
 * floor-dividing into whole days. SystemClock takes that offset from the C library's local-time
 * conversion, with its own path on Windows.
 */
#include "common/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace orv {

namespace {

// Civil-from-days and days-from-civil over the proleptic Gregorian calendar.
std::int64_t daysFromCivil(int y, int m, int d) {
    // Counting years from March puts 29 February at the end of the year, so leap days never shift
    // the month arithmetic below.
    y -= m <= 2;
    // Floor division into 400-year eras; for negative years, subtracting 399 first makes the
    // integer division round down instead of toward zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy =
        (153u * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2u) / 5u + static_cast<unsigned>(d) - 1u;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097 + 135080 -
    // 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

std::string LocalDate::iso() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::int64_t LocalDate::dayNumber() const {
    return daysFromCivil(year, month, day);
}

LocalDate LocalDate::fromDayNumber(std::int64_t z) {
    z += 719468;
    // Same floor division as in daysFromCivil, so days before 0000-03-01 land in a negative era.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Months 1 and 2 belong to the March-based year before, so they move to the next calendar year
    // here.
    return LocalDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

LocalDate Clock::localDate(std::int64_t epochMs) const {
    // Shifting the instant by the offset before splitting into days makes the result a local date,
    // not a UTC one.
    const std::int64_t localMs = epochMs + static_cast<std::int64_t>(utcOffsetMinutes(epochMs)) * 60000;
    std::int64_t days = localMs / 86400000;
    // Division truncates toward zero, so a negative remainder needs one day less; epochMs -1 at
    // offset 0 gives day -1, which is 1969-12-31.
    if (localMs % 86400000 < 0) --days;
    return LocalDate::fromDayNumber(days);
}

std::int64_t SystemClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::utcOffsetMinutes(std::int64_t epochMs) const {
    std::time_t secs = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &secs);
    std::tm utc{};
    gmtime_s(&utc, &secs);
    // Both structs are turned back by mktime as local time, so giving them the same DST flag stops
    // the daylight hour from distorting their difference.
    utc.tm_isdst = local.tm_isdst;
    return static_cast<int>(std::difftime(std::mktime(&local), std::mktime(&utc)) / 60);
#else
    localtime_r(&secs, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
#endif
}

}  // namespace orv
