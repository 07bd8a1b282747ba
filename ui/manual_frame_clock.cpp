/*
 * Implements FrameClock by hand for tests. Timers sit in an ordered map keyed by due time, then
 * id. advance fires them in that order, moving now_ to each due time as it goes. Frames are
 * delivered only by runFrame.
 */
#include "ui/manual_frame_clock.h"

#include <algorithm>

namespace orv::ui {

TimerId ManualFrameClock::schedule(double delayMs, std::function<void()> action) {
    const TimerId id = nextId_++;
    // A negative delay makes the timer due at once; it fires on the next advance, even advance(0).
    const double due = now_ + std::max(0.0, delayMs);
    timers_.emplace(std::make_pair(due, id), Pending{due, std::move(action)});
    return id;
}

void ManualFrameClock::unschedule(TimerId id) {
    // The map is ordered by due time, so an id needs a linear search; an unknown id is ignored.
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first.second == id) {
            timers_.erase(it);
            return;
        }
    }
}

void ManualFrameClock::advance(double ms) {
    const double target = now_ + std::max(0.0, ms);
    // A timer may set further timers; each pass takes the earliest one due.
    while (!timers_.empty() && timers_.begin()->first.first <= target) {
        auto first = timers_.begin();
        Pending pending = std::move(first->second);
        timers_.erase(first);
        now_ = std::max(now_, pending.due);
        pending.action();
    }
    now_ = target;
}

bool ManualFrameClock::runFrame() {
    if (!frameRequested_) return false;
    frameRequested_ = false;
    deliverFrame(now_);
    return true;
}

}  // namespace orv::ui
