#pragma once

#include <QObject>

#include <map>

#include "monitor/core/audio_output.h"

class QTimer;

namespace orv::monitor {

// The engine's one-shot timers as precise Qt timers on the calling thread.
class QtAudioTimers final : public QObject, public AudioTimers {
    Q_OBJECT

  public:
    explicit QtAudioTimers(QObject* parent = nullptr) : QObject(parent) {}
    Id start(double ms, std::function<void()> action) override;
    void cancel(Id id) override;

  private:
    Id lastId_ = 0;
    std::map<Id, QTimer*> timers_;
};

}  // namespace orv::monitor
