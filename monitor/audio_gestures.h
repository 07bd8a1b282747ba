#pragma once

#include <QObject>

#include <functional>

#include "monitor/core/audio_output.h"

namespace orv::monitor {

// The first gestures on any window of the application: mouse press, key
// press and touch begin, watched without taking them.
class QtGestureSource final : public QObject, public GestureSource {
    Q_OBJECT

  public:
    explicit QtGestureSource(QObject* parent = nullptr) : QObject(parent) {}
    ~QtGestureSource() override;
    void listen(std::function<void()> onGesture) override;
    void stopListening() override;
    bool listening() const { return static_cast<bool>(onGesture_); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> onGesture_;
};

}  // namespace orv::monitor
