/*
 * Turns the first mouse press, key press or touch begin anywhere in the application into a
 * callback. While a handler is set, the object is installed as an application-wide event filter.
 */
#include "monitor/audio_gestures.h"

#include <QCoreApplication>
#include <QEvent>

namespace orv::monitor {

QtGestureSource::~QtGestureSource() {
    stopListening();
}

void QtGestureSource::listen(std::function<void()> onGesture) {
    // The filter is installed only when no handler was set, so a repeated listen does not add it
    // twice.
    if (!onGesture_ && QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    onGesture_ = std::move(onGesture);
}

void QtGestureSource::stopListening() {
    if (onGesture_ && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    onGesture_ = nullptr;
}

bool QtGestureSource::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (onGesture_ &&
        (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::TouchBegin)) {
        // The handler may stop listening; it runs from a copy.
        const std::function<void()> handler = onGesture_;
        handler();
    }
    // Returning the base result means the event is never consumed.
    return QObject::eventFilter(watched, event);
}

}  // namespace orv::monitor
