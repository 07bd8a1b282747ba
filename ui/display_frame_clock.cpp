/*
 * Implements FrameClock on Qt. nowMs comes from a QElapsedTimer started at construction. Frames
 * come from one reusable single-shot precise timer paced from the last delivered frame. Each delay
 * gets its own single-shot QTimer, kept in timers_ by id until it fires or is unscheduled.
 */
#include "ui/display_frame_clock.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orv::ui {

DisplayFrameClock::DisplayFrameClock(QObject* parent) : QObject(parent), frameTimer_(new QTimer(this)) {
    elapsed_.start();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double rate = screen->refreshRate();
        // Some platforms report nothing useful; 60 Hz is the common display.
        if (rate >= 30 && rate <= 360) intervalMs_ = 1000.0 / rate;
    }
    frameTimer_->setSingleShot(true);
    frameTimer_->setTimerType(Qt::PreciseTimer);
    connect(frameTimer_, &QTimer::timeout, this, &DisplayFrameClock::onFrameTimer);
}

// Only timers still pending are left in the map; fired or unscheduled ones were removed and handed
// to deleteLater.
DisplayFrameClock::~DisplayFrameClock() {
    for (auto& [id, timer] : timers_)
        delete timer;
}

double DisplayFrameClock::nowMs() const {
    return static_cast<double>(elapsed_.nsecsElapsed()) / 1e6;
}

void DisplayFrameClock::requestFrame() {
    // A request made while a frame is pending neither brings it forward nor delays it.
    if (frameTimer_->isActive()) return;
    // The next refresh after the last frame, or at once when that has passed.
    const double wait = lastFrameAt_ + intervalMs_ - nowMs();
    frameTimer_->start(std::max(0, static_cast<int>(std::floor(wait))));
}

void DisplayFrameClock::cancelFrame() {
    frameTimer_->stop();
}

void DisplayFrameClock::onFrameTimer() {
    lastFrameAt_ = nowMs();
    deliverFrame(lastFrameAt_);
}

TimerId DisplayFrameClock::schedule(double delayMs, std::function<void()> action) {
    const TimerId id = nextId_++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id, action = std::move(action)] {
        // The entry leaves the map, and its timer goes to deleteLater, before the action runs. The
        // action may therefore schedule or unschedule freely, and the timer running this lambda is
        // not destroyed mid-call.
        unschedule(id);
        action();
    });
    timers_[id] = timer;
    // Delays are rounded to the nearest millisecond; negative delays fire at once.
    timer->start(std::max(0, static_cast<int>(std::lround(delayMs))));
    return id;
}

void DisplayFrameClock::unschedule(TimerId id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) return;
    QTimer* timer = found->second;
    timers_.erase(found);
    timer->stop();
    timer->deleteLater();
}

}  // namespace orv::ui
