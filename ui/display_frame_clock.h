#pragma once

#include "ui/frame_clock.h"

#include <QElapsedTimer>
#include <QObject>

#include <map>

class QTimer;

namespace orv::ui {

// The program's frame clock: a monotonic elapsed timer for "now", frames paced
// at the primary screen's refresh rate by a precise single-shot timer, and
// precise Qt timers for the delays.
class DisplayFrameClock final : public QObject, public FrameClock {
    Q_OBJECT

  public:
    explicit DisplayFrameClock(QObject* parent = nullptr);
    ~DisplayFrameClock() override;

    double nowMs() const override;
    void requestFrame() override;
    void cancelFrame() override;
    TimerId schedule(double delayMs, std::function<void()> action) override;
    void unschedule(TimerId id) override;

    // Milliseconds between two display refreshes.
    double frameIntervalMs() const { return intervalMs_; }

  private:
    void onFrameTimer();

    QElapsedTimer elapsed_;
    QTimer* frameTimer_;
    double intervalMs_ = 1000.0 / 60.0;
    double lastFrameAt_ = -1e9;
    TimerId nextId_ = 1;
    std::map<TimerId, QTimer*> timers_;
};

}  // namespace orv::ui
