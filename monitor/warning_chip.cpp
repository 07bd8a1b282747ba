/*
 * Draws a pill-shaped warning label: sizeHint measures the text in a 9.5 px demi-bold font plus
 * padding, and paintEvent draws a rounded box whose corner radius is half its height, filled with
 * the border colour at a quarter of its alpha, with the text centred. The tooltip doubles as the
 * accessible description, and setText makes the text the accessible name and asks the layout to
 * re-measure.
 */
#include "monitor/warning_chip.h"

#include <QPainter>

#include <cmath>

#include "monitor/monitor_palette.h"

namespace orv::monitor {

namespace {
constexpr double kTextPx = 9.5;
constexpr double kPadX = 6;
constexpr double kPadY = 1;
}  // namespace

WarningChip::WarningChip(QColor border, QColor text, const QString& toolTip, QWidget* parent)
    : QWidget(parent), border_(border), textColour_(text) {
    setToolTip(toolTip);
    setAccessibleDescription(toolTip);
}

void WarningChip::setText(const QString& text) {
    // Equal text returns early, so repeated readings cause no geometry update or repaint.
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize WarningChip::sizeHint() const {
    const QFontMetricsF metrics(pixelFont(*this, kTextPx, QFont::DemiBold));
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text_) + 2 * kPadX)),
                 static_cast<int>(std::ceil(metrics.height() + 2 * kPadY)));
}

void WarningChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the 1 px antialiased outline on pixel centres inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(border_, 1));
    p.setBrush(palette::withAlpha(border_, border_.alphaF() * 0.25));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(pixelFont(*this, kTextPx, QFont::DemiBold));
    p.setPen(textColour_);
    p.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace orv::monitor
