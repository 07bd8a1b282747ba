/*
 * Paints one vital reading as a rounded tile: the label and unit share a top row, with an optional
 * term button at its right, and the value sits below in a box tinted by its mark, its opacity
 * pulsing with the phase. Fonts and the shared digit width are rebuilt whenever the font or value
 * size changes, and the button is placed again on resizes and font changes. Each setter returns
 * early when nothing changed and otherwise repaints only what it must.
 */
#include "monitor/vital_tile.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "monitor/monitor_palette.h"
#include "monitor/panel_frame.h"
#include "monitor/term_button.h"

namespace orv::monitor {

namespace {
const QColor kTileBackground(0x0a, 0x14, 0x20);
const QColor kBadBox(0xff, 0x4d, 0x5e, 0x66);
const QColor kWarnBox(0xff, 0xb0, 0x20, 0x52);
constexpr double kRadius = 7;
constexpr double kPadX = 8;
constexpr double kPadY = 4;
constexpr double kRowGap = 1;
constexpr double kBoxPadX = 6;
constexpr int kMinHeight = 36;

// Draws `text` right-aligned in `box`, every digit in a cell of the same
// width so that the numbers of neighbouring tiles line up and do not jitter
// as they change.
void drawTabular(QPainter& p, const QRectF& box, const QString& text, double digitWidth) {
    const QFontMetricsF metrics(p.font());
    // The total width is summed first so the text can start at box.right() - total and end flush
    // right; with digitWidth 10 and a '/' 6 wide, "120/80" takes 56 px.
    double total = 0;
    for (const QChar ch : text)
        total += ch.isDigit() ? digitWidth : metrics.horizontalAdvance(ch);
    double x = box.right() - total;
    for (const QChar ch : text) {
        const double advance = ch.isDigit() ? digitWidth : metrics.horizontalAdvance(ch);
        // Each character is centred in its cell, so a narrow digit sits in the middle of the full
        // digit width.
        p.drawText(QRectF(x, box.top(), advance, box.height()), Qt::AlignCenter, QString(ch));
        x += advance;
    }
}
}  // namespace

VitalTile::VitalTile(const VitalTileDef& def, QWidget* parent)
    : QWidget(parent), def_(def), label_(QString::fromUtf8(def.label)) {
    setObjectName(QStringLiteral("v-") + QString::fromUtf8(def.key));
    setAccessibleName(label_);
    if (def.termKey != nullptr) {
        term_ = new TermButton(QString::fromUtf8(def.termKey), this);
        connect(term_, &TermButton::clicked, this, [this] { emit termRequested(term_->termKey()); });
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    updateFonts();
}

QString VitalTile::key() const {
    return QString::fromUtf8(def_.key);
}

void VitalTile::updateFonts() {
    labelFont_ = pixelFont(*this, 10.5);
    valueFont_ = pixelFont(*this, valuePx_, QFont::Bold);
    const QFontMetricsF metrics(valueFont_);
    digitWidth_ = 0;
    // The widest of the ten digits, so every digit fits the cell drawTabular() gives it.
    for (char d = '0'; d <= '9'; ++d)
        digitWidth_ = std::max(digitWidth_, metrics.horizontalAdvance(QLatin1Char(d)));
    // sizeHint() depends on these fonts, so the layout has to ask again.
    updateGeometry();
}

void VitalTile::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new font can change the label row's height, which moves the button as well.
    if (event->type() == QEvent::FontChange) {
        updateFonts();
        placeButton();
        update();
    }
}

void VitalTile::setValuePx(double px) {
    if (px == valuePx_) return;
    valuePx_ = px;
    updateFonts();
    update();
}

void VitalTile::setReading(const VitalReading& reading) {
    if (reading == reading_) return;
    reading_ = reading;
    setAccessibleDescription(reading.value + QLatin1Char(' ') + reading.unit);
    update();
}

void VitalTile::setPulsePhase(double phase) {
    // The phase is quantised by pulseStep(), so most calls change nothing and return early.
    const double step = pulseStep(phase);
    if (step == phase_) return;
    phase_ = step;
    // Only a marked value pulses; an unmarked one stays at full opacity, so nothing needs
    // repainting.
    if (reading_.mark != VitalMark::None) update(valueBox().toAlignedRect());
}

double VitalTile::valueOpacity() const {
    return reading_.mark == VitalMark::None ? 1.0 : 1.0 - 0.4 * pulseAt(phase_);
}

double VitalTile::labelRowHeight() const {
    // With a term button the row is at least 15 px tall, so the button fits in it.
    return std::max(std::ceil(QFontMetricsF(labelFont_).height()), term_ != nullptr ? 15.0 : 0.0);
}

QRectF VitalTile::valueBox() const {
    const double top = kPadY + labelRowHeight() + kRowGap;
    // The box reaches 3 px into the side padding; with a 14 px label row, top is 4 + 14 + 1 = 19,
    // and a 36 px tile leaves a 13 px box, clamped at 0 for shorter tiles.
    return QRectF(kPadX - 3, top, width() - 2 * (kPadX - 3), std::max(0.0, height() - top - kPadY));
}

QSize VitalTile::sizeHint() const {
    // Mirrors the layout of valueBox(), with the value font's height in place of the box, and
    // never goes below kMinHeight.
    const double h =
        kPadY + labelRowHeight() + kRowGap + std::ceil(QFontMetricsF(valueFont_).height()) + kPadY;
    return QSize(200, std::max(kMinHeight, static_cast<int>(h)));
}

QSize VitalTile::minimumSizeHint() const {
    return QSize(120, kMinHeight);
}

void VitalTile::placeButton() {
    if (term_ == nullptr) return;
    const double rowH = labelRowHeight();
    // Right-aligned inside the padding and centred vertically in the label row.
    term_->move(static_cast<int>(width() - kPadX - term_->width()),
                static_cast<int>(kPadY + (rowH - term_->height()) / 2));
}

void VitalTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButton();
}

void VitalTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(palette::kLine, 1));
    p.setBrush(kTileBackground);
    // The half-pixel inset puts the 1 px pen on pixel centres, keeping the border sharp.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const double rowH = labelRowHeight();
    const QRectF row(kPadX, kPadY, width() - 2 * kPadX, rowH);
    p.setFont(labelFont_);
    p.setPen(palette::kDim);
    p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, label_);
    // The unit ends 5 px left of the button so the two never overlap.
    const double unitRight = term_ != nullptr ? row.right() - term_->width() - 5 : row.right();
    p.drawText(QRectF(row.left(), row.top(), unitRight - row.left(), rowH), Qt::AlignRight | Qt::AlignVCenter,
               reading_.unit);

    const QRectF box = valueBox();
    // The opacity applies to both the tinted box and the value drawn over it.
    p.setOpacity(valueOpacity());
    if (reading_.mark != VitalMark::None) {
        p.setPen(Qt::NoPen);
        p.setBrush(reading_.mark == VitalMark::Bad ? kBadBox : kWarnBox);
        p.drawRoundedRect(box, 5, 5);
    }
    p.setFont(valueFont_);
    // A marked value sits on a tinted box: plain text reads best there.
    // "--" (no reading) stays dim.
    const bool accent = def_.accent != TraceChannel::Count && reading_.mark == VitalMark::None;
    if (reading_.value == QLatin1String("--")) {
        p.setPen(palette::kDim);
    } else {
        p.setPen(accent ? palette::fromRgba(traceStyle(def_.accent).trace) : palette::kText);
    }
    // The inset keeps the right-aligned digits clear of the box's rounded edge.
    drawTabular(p, box.adjusted(kBoxPadX, 0, -kBoxPadX, 0), reading_.value, digitWidth_);
}

}  // namespace orv::monitor
