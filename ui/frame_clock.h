#pragma once

#include <cstdint>
#include <functional>

namespace orv::ui {

using TimerId = std::uint64_t;

// Time and scheduling for the shell: a monotonic "now" in milliseconds, one
// frame callback per display refresh when asked for, and one-shot timers.
// Every time stamp and delay of the shell comes from here, so tests and
// benchmarks move time by hand instead of waiting.
class FrameClock {
  public:
    using FrameHandler = std::function<void(double nowMs)>;

    virtual ~FrameClock() = default;

    // Milliseconds since an arbitrary start; never goes back.
    virtual double nowMs() const = 0;
    // One call of the frame handler at the next display refresh. Asking again
    // before it has come changes nothing.
    virtual void requestFrame() = 0;
    virtual void cancelFrame() = 0;
    // Runs `action` once, `delayMs` from now; ids are never reused.
    virtual TimerId schedule(double delayMs, std::function<void()> action) = 0;
    // A timer that has fired or was stopped already is ignored.
    virtual void unschedule(TimerId id) = 0;

    void setFrameHandler(FrameHandler handler) { handler_ = std::move(handler); }

  protected:
    void deliverFrame(double nowMs) {
        if (handler_) handler_(nowMs);
    }

  private:
    FrameHandler handler_;
};

}  // namespace orv::ui
