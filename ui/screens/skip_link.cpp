#include "ui/screens/skip_link.h"

#include <QFocusEvent>

namespace orv::ui {

SkipLink::SkipLink(QWidget* page) : QPushButton(QStringLiteral("跳到主要内容"), page) {
    setObjectName("skipLink");
    setAccessibleName(text());
    setFocusPolicy(Qt::TabFocus);
    // Out of the page's layout: it floats at the top left while it is seen,
    // and waits out of sight otherwise.
    tuck();
    connect(this, &QPushButton::clicked, this, &SkipLink::jump);
}

void SkipLink::setTarget(QWidget* mainContent) {
    main_ = mainContent;
    // Focus can be put on it, though Tab does not stop there.
    if (main_ && main_->focusPolicy() == Qt::NoFocus) main_->setFocusPolicy(Qt::ClickFocus);
}

void SkipLink::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    // Only the keyboard shows it; the focus a window hands out on opening does not.
    if (event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason) return;
    setGeometry(QRect(QPoint(8, 8), sizeHint()));
    raise();
}

void SkipLink::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    tuck();
}

void SkipLink::tuck() {
    setGeometry(-10000, 0, 1, 1);
}

void SkipLink::jump() {
    if (main_) main_->setFocus(Qt::OtherFocusReason);
}

}  // namespace orv::ui
