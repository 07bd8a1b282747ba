#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orv::monitor {

// A level or a frequency that moves on the audio clock: jumps, and linear or
// exponential ramps that arrive at a value at a given time, each ramp running
// from the event before it. Times are seconds on the graph's clock. The
// capacity is fixed, so scheduling and reading never allocate.
class Automation {
  public:
    enum class Kind : std::uint8_t { Set, Linear, Exponential };
    struct Event {
        Kind kind = Kind::Set;
        double time = 0;
        double value = 0;
    };
    static constexpr std::size_t kCapacity = 8;

    explicit Automation(double initial = 0) : initial_(initial) {}

    // From `time` on, the value is `value`.
    void setAt(double time, double value) { add({Kind::Set, time, value}); }
    // The value travels from the previous event to `value`, arriving at `time`.
    void linearTo(double value, double time) { add({Kind::Linear, time, value}); }
    // As linearTo, by a constant ratio per second; a ramp between values of
    // different sign, or touching zero, holds the earlier value and jumps at the end.
    void exponentialTo(double value, double time) { add({Kind::Exponential, time, value}); }
    // Forgets everything planned after `time` and keeps the value reached then.
    void holdAt(double time);
    // Forgets the events that no longer shape the value from `time` on.
    void prune(double time);

    double valueAt(double time) const;
    // The values at the sample times `start` + i / `rate`, for i < n.
    void fill(double start, double rate, std::size_t n, float* out) const;
    // True when the value cannot change after `time`.
    bool settledAfter(double time) const;

    std::size_t size() const { return count_; }

  private:
    void add(const Event& event);
    // Index of the first event later than `time` (count_ when none is).
    std::size_t nextAfter(double time) const;

    double initial_;
    std::array<Event, kCapacity> events_{};
    std::size_t count_ = 0;
};

}  // namespace orv::monitor
