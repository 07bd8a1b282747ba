/*
 * Lays out and paints one monitor trace panel. The head holds the title, an optional boxed tag,
 * the reading or a note, and the alarm tag; an optional legend line sits below it. The TraceView
 * and the optional lead-off overlay fill the area beneath. Setters store state and repaint only
 * what changed: a new reading repaints just the head strip, and a new pulse step repaints only the
 * border, corners and alarm tag. Head and legend heights come from the fonts, so a font change
 * rebuilds the fonts and moves the children.
 */
#include "monitor/trace_panel.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>

#include "monitor/lead_off_overlay.h"
#include "monitor/monitor_palette.h"
#include "monitor/panel_frame.h"
#include "monitor/trace_view.h"

namespace orv::monitor {

namespace {
const QColor kAlarmTagColour(0xff, 0x6b, 0x78);
const QColor kLegendColour(0x9d, 0xb8, 0xc7);
// Spacing in pixels used when laying out the head and legend.
constexpr double kHeadGap = 8;     // between the pieces of a head
constexpr double kLegendPadY = 2;  // above and below the legend line
constexpr double kLegendGap = 16;  // between legend entries
constexpr double kTagPadX = 5;
}  // namespace

// The trace view is always created; the overlay only when the spec asks for one, and it starts
// hidden. Fonts are set before any layout, since the heights depend on them.
TracePanel::TracePanel(const WaveformGenerator& generator, TracePanelSpec spec, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)) {
    setObjectName(spec_.canvasName + QStringLiteral("Panel"));
    view_ = new TraceView(generator, spec_.channel, this);
    view_->setObjectName(spec_.canvasName);
    if (spec_.leadOffOverlay) {
        overlay_ = new LeadOffOverlay(this);
        overlay_->hide();
    }
    updateFonts();
}

// Fixed entries, drawn side by side on one line under the head.
QStringList TracePanel::legendLines() {
    return {QStringLiteral("─── 实线 = 心电 / 动脉压"), QStringLiteral("╌╌╌ 虚线 = 血氧"),
            QStringLiteral("─·─ 点划 = 呼末二氧化碳 / 呼吸")};
}

// Pixel-sized fonts derived from the widget's font; the title and legend fonts set the head and
// legend heights.
void TracePanel::updateFonts() {
    titleFont_ = pixelFont(*this, 12.5, QFont::Bold);
    headFont_ = pixelFont(*this, 11.5);
    tagFont_ = pixelFont(*this, 10, QFont::DemiBold);
    legendFont_ = pixelFont(*this, 10);
    alarmFont_ = pixelFont(*this, 10, QFont::Bold);
}

// A font change alters the heights, so the children must be placed again.
void TracePanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateFonts();
        placeChildren();
        update();
    }
}

// Title line plus vertical padding, rounded up to whole pixels: 16.3 + 10 gives 27.
double TracePanel::headHeight() const {
    return std::ceil(QFontMetricsF(titleFont_).height() + 2 * kHeadPadY);
}

double TracePanel::legendHeight() const {
    // Zero while hidden, so the trace takes that space.
    return legendShown_ ? std::ceil(QFontMetricsF(legendFont_).height() + 2 * kLegendPadY) : 0.0;
}

void TracePanel::placeChildren() {
    // The trace area starts below the head and legend and is inset by kTraceInset on the sides and
    // bottom. The overlay shares the same rectangle.
    const double top = headHeight() + legendHeight();
    const QRect area =
        QRectF(kTraceInset, top, width() - 2 * kTraceInset, height() - top - kTraceInset).toRect();
    view_->setGeometry(area);
    if (overlay_ != nullptr) overlay_->setGeometry(area);
}

void TracePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void TracePanel::setReading(const QString& reading) {
    if (reading == reading_) return;
    reading_ = reading;
    // Repaints only the head strip, where the reading is drawn.
    update(QRect(0, 0, width(), static_cast<int>(headHeight())));
}

void TracePanel::setCanvasDescription(const QString& description) {
    // Sets the description only when it differs, so it is not reassigned on every frame.
    if (view_->accessibleDescription() != description) view_->setAccessibleDescription(description);
}

void TracePanel::setConnected(bool connected) {
    // The overlay is visible exactly when not connected; the call is skipped when it already is in
    // the right state.
    if (overlay_ != nullptr && overlay_->isHidden() != connected) overlay_->setVisible(!connected);
}

void TracePanel::setLegendShown(bool shown) {
    // Panels whose spec has no legend ignore this.
    if (!spec_.legend || shown == legendShown_) return;
    legendShown_ = shown;
    placeChildren();
    update();
}

void TracePanel::setAlarm(bool on, const QString& tag) {
    if (on == alarmOn_ && tag == alarmTag_) return;
    alarmOn_ = on;
    alarmTag_ = tag;
    update();
}

void TracePanel::setPulsePhase(double phase) {
    // Quantising the phase means at most kPulseSteps repaints a second, and only while the alarm
    // is on.
    const double step = pulseStep(phase);
    if (step == phase_) return;
    phase_ = step;
    if (alarmOn_) updateFrame();
}

double TracePanel::tagOpacity() const {
    // The blink: full opacity for the first half of the cycle, 0.2 for the rest.
    return phase_ < 0.5 ? 1.0 : 0.2;
}

double TracePanel::borderAlpha() const {
    // Rises from 0.35 at the start and end of the cycle to 0.95 at mid-cycle.
    return 0.35 + 0.6 * pulseAt(phase_);
}

// Right-aligned inside the head padding and vertically centred; its width is the text plus 5 px on
// each side.
QRectF TracePanel::tagRect() const {
    const QFontMetricsF metrics(alarmFont_);
    const double w = metrics.horizontalAdvance(alarmTag_) + 2 * kTagPadX;
    const double h = metrics.height() + 2;
    return QRectF(width() - kHeadPadX - w, (headHeight() - h) / 2, w, h);
}

void TracePanel::updateFrame() {
    // Only the border and the tag change with the pulse; the corners hold the
    // rounded parts of the border.
    const int r = static_cast<int>(kPanelRadius) + 1;
    QRegion region(rect());
    // A 2 px ring along all four edges.
    region -= QRegion(rect().adjusted(2, 2, -2, -2));
    region += QRegion(0, 0, r, r) + QRegion(width() - r, 0, r, r) + QRegion(0, height() - r, r, r) +
              QRegion(width() - r, height() - r, r, r);
    // The alarm tag blinks too, so its box is added to the region.
    region += tagRect().toAlignedRect();
    update(region);
}

void TracePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF panel = rect();
    // While the alarm is on, the border's alpha follows the pulse.
    paintPanel(p, panel, alarmOn_ ? palette::withAlpha(palette::kBad, borderAlpha()) : palette::kLine);

    const double headH = headHeight();
    const QRectF row(kHeadPadX, 0, width() - 2 * kHeadPadX, headH);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // x walks rightwards across the head as each piece is drawn.
    double x = row.left();

    p.setFont(titleFont_);
    p.setPen(palette::kText);
    p.drawText(QRectF(x, 0, row.width(), headH), left, spec_.title);
    x += QFontMetricsF(titleFont_).horizontalAdvance(spec_.title) + kHeadGap;

    if (!spec_.tag.isEmpty()) {
        const QFontMetricsF metrics(tagFont_);
        // Vertically centred box with 1 px above and below the text and 5 px at each side.
        const QRectF box(x, (headH - metrics.height() - 2) / 2,
                         metrics.horizontalAdvance(spec_.tag) + 2 * kTagPadX, metrics.height() + 2);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(palette::withAlpha(palette::kEcg, 0.35), 1));
        p.setBrush(palette::withAlpha(palette::kEcg, 0.08));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setFont(tagFont_);
        p.setPen(palette::kEcg);
        p.drawText(box, Qt::AlignCenter, spec_.tag);
        x = box.right() + kHeadGap;
    }

    // The reading and note stop short of the alarm tag.
    double right = row.right();
    // The tag is drawn only when it has text, though updateFrame still repaints its box.
    if (alarmOn_ && !alarmTag_.isEmpty()) {
        const QRectF box = tagRect();
        p.save();
        // save and restore confine the blink's opacity to the tag.
        p.setOpacity(tagOpacity());
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(palette::withAlpha(kAlarmTagColour, 0.6), 1));
        p.setBrush(palette::withAlpha(palette::kBad, 0.16));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setFont(alarmFont_);
        p.setPen(kAlarmTagColour);
        p.drawText(box, Qt::AlignCenter, alarmTag_);
        p.restore();
        right = box.left() - kHeadGap;
    }

    p.setFont(headFont_);
    p.setPen(palette::kDim);
    const QFontMetricsF headMetrics(headFont_);
    // With a note, the reading follows the title or tag and the note is right-aligned in what is
    // left, elided from the left so its end stays visible.
    if (!spec_.note.isEmpty()) {
        p.drawText(QRectF(x, 0, std::max(0.0, right - x), headH), left, reading_);
        const double readingEnd = x + headMetrics.horizontalAdvance(reading_) + kHeadGap;
        const QRectF noteRect(readingEnd, 0, std::max(0.0, right - readingEnd), headH);
        p.drawText(noteRect, Qt::AlignRight | Qt::AlignVCenter,
                   headMetrics.elidedText(spec_.note, Qt::ElideLeft, noteRect.width()));
    } else {
        // Without a note, the reading is right-aligned against the alarm tag or the head's right
        // edge.
        p.drawText(QRectF(x, 0, std::max(0.0, right - x), headH), Qt::AlignRight | Qt::AlignVCenter,
                   reading_);
    }
    paintHeadRule(p, panel, headH);

    if (legendShown_) {
        p.setFont(legendFont_);
        p.setPen(kLegendColour);
        const QFontMetricsF metrics(legendFont_);
        double lx = kHeadPadX;
        // Entries are placed one after another with no wrapping, each clipped to the panel's right
        // edge.
        for (const QString& line : legendLines()) {
            p.drawText(QRectF(lx, headH, width() - lx, legendHeight()), left, line);
            lx += metrics.horizontalAdvance(line) + kLegendGap;
        }
    }
}

}  // namespace orv::monitor
