/*
 * Turns epoch milliseconds into text. `split` breaks a millisecond count into a calendar date and
 * a time of day. `isoTimestamp` formats that split as UTC. `fileTimeStamp` first shifts the
 * clock's current time by the clock's UTC offset, so its stamp shows local time.
 */
#include "storage/time_text.h"

#include <cstdio>

namespace orv::storage {

namespace {

struct Split {
    LocalDate date;
    int hour, minute, second, millis;
};

Split split(std::int64_t ms) {
    // C++ division truncates toward zero, so a time before the epoch leaves a negative remainder.
    // Moving one day into `rest` floors it: for ms = -1, days goes 0 → -1 and rest becomes
    // 86399999, which is 23:59:59.999 on the day before the epoch.
    std::int64_t days = ms / 86400000;
    std::int64_t rest = ms % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    const int r = static_cast<int>(rest);
    return Split{LocalDate::fromDayNumber(days), r / 3600000, r / 60000 % 60, r / 1000 % 60, r % 1000};
}

}  // namespace

std::string isoTimestamp(std::int64_t epochMs) {
    const Split s = split(epochMs);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", s.date.year, s.date.month,
                  s.date.day, s.hour, s.minute, s.second, s.millis);
    return buf;
}

std::string fileTimeStamp(const Clock& clock) {
    const std::int64_t now = clock.nowMs();
    // The offset is in minutes, so ×60000 turns it into milliseconds; for +480, 28800000 ms are
    // added before splitting.
    const Split s = split(now + static_cast<std::int64_t>(clock.utcOffsetMinutes(now)) * 60000);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", s.date.year, s.date.month, s.date.day, s.hour,
                  s.minute, s.second);
    return buf;
}

}  // namespace orv::storage
