/*
 * Runs each one-shot action on its own precise single-shot QTimer, owned by this object and keyed
 * by an increasing id; firing or cancelling removes the entry and defers the timer's deletion.
 */
#include "monitor/audio_timers.h"

#include <QTimer>

#include <cmath>

namespace orv::monitor {

AudioTimers::Id QtAudioTimers::start(double ms, std::function<void()> action) {
    const Id id = ++lastId_;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id, action = std::move(action)] {
        const auto found = timers_.find(id);
        if (found == timers_.end()) return;
        found->second->deleteLater();
        // The entry is erased before the action runs, so an action that starts or cancels timers
        // sees the map already updated.
        timers_.erase(found);
        action();
    });
    timers_.emplace(id, timer);
    // A non-finite or non-positive delay fires on the next event-loop pass; 2.3 ms rounds up to 3
    // ms, so an action never fires early.
    timer->start(std::isfinite(ms) && ms > 0 ? static_cast<int>(std::ceil(ms)) : 0);
    return id;
}

void QtAudioTimers::cancel(Id id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) return;
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
}

}  // namespace orv::monitor
