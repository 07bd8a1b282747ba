/*
 * Paints the lead-off warning, a translucent dark red veil with centred glowing text, over the
 * area it covers. The text and its glow are rendered once into a cached pixmap at the widget's
 * device pixel ratio. Resize and font changes empty that cache, and the next paint rebuilds it
 * before drawing it centred on the veil.
 */
#include "monitor/lead_off_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "monitor/monitor_palette.h"

namespace orv::monitor {

namespace {
const QColor kVeil(0x3c, 0x08, 0x08, 0x8c);
const QColor kTextColour(0xff, 0xd6, 0xda);
const QColor kGlow(0xff, 0x4d, 0x5e);
constexpr double kTextPx = 20;
constexpr double kLetterSpacing = 3;
}  // namespace

LeadOffOverlay::LeadOffOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("leadOffOverlay"));
    // Clicks and other mouse events pass through to the trace beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(text());
}

QString LeadOffOverlay::text() {
    return QStringLiteral("导联线脱落");
}

void LeadOffOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // An empty pixmap marks the cached text as stale; paintEvent rebuilds it on demand.
    textImage_ = QPixmap();
}

void LeadOffOverlay::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) textImage_ = QPixmap();
}

void LeadOffOverlay::renderText() {
    QFont font = pixelFont(*this, kTextPx, QFont::ExtraBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
    QPainterPath path;
    // The text sits on a baseline at y 0, so the path's bounds start above it with a negative top;
    // the translate below shifts the bounds to start at the margin.
    path.addText(0, 0, font, text());
    const QRectF bounds = path.boundingRect();
    const double margin = 12;
    const double ratio = devicePixelRatioF();
    // The 12 px margin leaves room for the widest glow stroke, which reaches 7 px past the outline
    // because it is 14 px wide.
    const QSizeF size = bounds.size() + QSizeF(2 * margin, 2 * margin);
    // The pixmap is sized in physical pixels, and setting the ratio lets the painter keep working
    // in logical units.
    textImage_ = QPixmap((size * ratio).toSize());
    textImage_.setDevicePixelRatio(ratio);
    textImage_.fill(Qt::transparent);
    QPainter p(&textImage_);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(margin - bounds.left(), margin - bounds.top());
    // The red glow: the text outline stroked wide and faint, then narrower.
    for (const auto& [width, alpha] : {std::pair{14.0, 0.10}, {9.0, 0.16}, {5.0, 0.26}}) {
        QPen pen(palette::withAlpha(kGlow, alpha), width);
        pen.setJoinStyle(Qt::RoundJoin);
        p.strokePath(path, pen);
    }
    p.fillPath(path, kTextColour);
}

void LeadOffOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kVeil);
    // Rebuilt lazily here, so a burst of resizes renders the text only once.
    if (textImage_.isNull()) renderText();
    const QSizeF size = textImage_.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), textImage_);
}

}  // namespace orv::monitor
