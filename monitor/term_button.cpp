/*
 * Draws the small round question-mark button and keeps its term key for whoever handles the click.
 * Enter and leave events track hovering in hovered_. The button is lit while hovered, focused or
 * pressed.
 */
#include "monitor/term_button.h"

#include <QPainter>

#include "monitor/monitor_palette.h"

namespace orv::monitor {

namespace {
constexpr int kDiameter = 15;
}

TermButton::TermButton(QString termKey, QWidget* parent)
    : QAbstractButton(parent), termKey_(std::move(termKey)) {
    setText(QStringLiteral("?"));
    setToolTip(QStringLiteral("术语解释"));
    setAccessibleName(QStringLiteral("术语解释"));
    setCursor(Qt::PointingHandCursor);
    // Focus by Tab only, so a mouse click does not move keyboard focus onto the button.
    setFocusPolicy(Qt::TabFocus);
    // Fixed at the 15 px square given by sizeHint.
    setFixedSize(sizeHint());
}

QSize TermButton::sizeHint() const {
    return QSize(kDiameter, kDiameter);
}

void TermButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    // Repaint so the lit state follows the pointer.
    update();
    QAbstractButton::enterEvent(event);
}

void TermButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TermButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const bool lit = hovered_ || hasFocus() || isDown();
    // A half-pixel inset keeps the 1 px outline on whole pixels.
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(lit ? palette::kText : palette::withAlpha(palette::kDim, 0.7), 1));
    p.setBrush(lit ? palette::withAlpha(palette::kText, 0.12) : Qt::transparent);
    p.drawEllipse(circle);
    p.setFont(pixelFont(*this, 10, QFont::Bold));
    p.setPen(lit ? palette::kText : palette::kDim);
    p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace orv::monitor
