#pragma once

#include <cstdint>
#include <string>

namespace orv {

// A calendar date in the learner's local time zone.
struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // "YYYY-MM-DD", the form stored records and day keys use.
    std::string iso() const;
    // Days since 1970-01-01 (may be negative); equal dates give equal numbers.
    std::int64_t dayNumber() const;
    static LocalDate fromDayNumber(std::int64_t days);
    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

// Wall-clock time and local dates. Everything that stamps a record or asks
// "which day is it" goes through one of these, so tests can fix "now".
class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch.
    virtual std::int64_t nowMs() const = 0;
    // Offset of local time from UTC at the given instant, in minutes.
    virtual int utcOffsetMinutes(std::int64_t epochMs) const = 0;

    LocalDate localDate(std::int64_t epochMs) const;
    LocalDate today() const { return localDate(nowMs()); }
};

// The machine's clock and time zone.
class SystemClock final : public Clock {
  public:
    std::int64_t nowMs() const override;
    int utcOffsetMinutes(std::int64_t epochMs) const override;
};

// A clock that stands still until moved; for tests and replays.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(std::int64_t nowMs = 0, int offsetMinutes = 0)
        : now_(nowMs), offset_(offsetMinutes) {}
    std::int64_t nowMs() const override { return now_; }
    int utcOffsetMinutes(std::int64_t) const override { return offset_; }
    void set(std::int64_t nowMs) { now_ = nowMs; }
    void advance(std::int64_t ms) { now_ += ms; }

  private:
    std::int64_t now_;
    int offset_;
};

}  // namespace orv
