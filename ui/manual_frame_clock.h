#pragma once

#include "ui/frame_clock.h"

#include <map>
#include <utility>

namespace orv::ui {

// A frame clock that moves only when told: time advances by hand, timers fire
// as time passes them, and a requested frame comes only when asked for. For
// tests and benchmarks, which then never wait.
class ManualFrameClock final : public FrameClock {
  public:
    explicit ManualFrameClock(double startMs = 0) : now_(startMs) {}

    double nowMs() const override { return now_; }
    void requestFrame() override { frameRequested_ = true; }
    void cancelFrame() override { frameRequested_ = false; }
    TimerId schedule(double delayMs, std::function<void()> action) override;
    void unschedule(TimerId id) override;

    bool frameRequested() const { return frameRequested_; }
    int pendingTimers() const { return static_cast<int>(timers_.size()); }

    // Moves time forward by `ms`, firing every timer it passes at its own
    // time, oldest due first. Delivers no frame.
    void advance(double ms);
    // Delivers the requested frame at the current time; false when none was requested.
    bool runFrame();
    // advance(ms), then runFrame(): a frame that arrives `ms` after the previous one.
    bool step(double ms) {
        advance(ms);
        return runFrame();
    }

  private:
    struct Pending {
        double due = 0;
        std::function<void()> action;
    };

    double now_;
    bool frameRequested_ = false;
    TimerId nextId_ = 1;
    // Keyed by (due time, id) so that equal due times fire in the order set.
    std::map<std::pair<double, TimerId>, Pending> timers_;
};

}  // namespace orv::ui
