/*
 * Paints label text with the palette's linear WindowText gradient, stretched across the text's own
 * rectangle instead of the whole label.
 */
#include "ui/screens/gradient_label.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

namespace orv::ui {

GradientLabel::GradientLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void GradientLabel::paintEvent(QPaintEvent* event) {
    const QBrush brush = palette().brush(QPalette::WindowText);
    const QGradient* gradient = brush.gradient();
    // Plain colours and other gradient types paint as in QLabel.
    if (!gradient || gradient->type() != QGradient::LinearGradient) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    const QRect textRect = style()->itemTextRect(fontMetrics(), area, alignment(), true, text());
    // Only the stops are kept; the endpoints become the text's left and right edges.
    QLinearGradient across(textRect.topLeft(), textRect.topRight());
    across.setStops(gradient->stops());
    painter.setPen(QPen(QBrush(across), 0));
    painter.setFont(font());
    painter.drawText(area, static_cast<int>(alignment()), text());
}

}  // namespace orv::ui
