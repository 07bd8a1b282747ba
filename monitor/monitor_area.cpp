/*
 * Lays out the five trace panels and paints the pulsing alarm glow in the gaps around the ECG
 * panel. resizeEvent splits the height between the ECG row and a 2 × 2 grid. setPulsePhase is
 * called every frame: it forwards the phase to the ECG panel, stores the value pulseStep returns,
 * and repaints only the ring around the panel when that value or the alarm state has changed.
 * paintEvent draws nothing unless glowStrength is positive.
 */
#include "monitor/monitor_area.h"

#include <QPainter>

#include <cmath>

#include "monitor/monitor_palette.h"
#include "monitor/panel_frame.h"
#include "monitor/trace_panel.h"

namespace orv::monitor {

namespace {
constexpr int kGlowWidth = 12;
// Share of the height below the gap that the ECG row takes, making the ECG row and the grid 1.4 :
// 1.
constexpr double kEcgRowShare = 1.4 / 2.4;
// Share of the width below the gap that the left column takes, making the columns 1.2 : 1.
constexpr double kLeftColumnShare = 1.2 / 2.2;

// Count shares the Resp case, so the switch handles every enum value and the spec always gets a
// title and canvas name.
TracePanelSpec specFor(TraceChannel channel) {
    TracePanelSpec s;
    s.channel = channel;
    switch (channel) {
        case TraceChannel::Ecg:
            s.title = QStringLiteral("ECG 心电监护");
            s.tag = QStringLiteral("ECG II 监护模式");
            s.note = QStringLiteral("纸速 25 mm/s · 增益 10 mm/mV");
            s.canvasName = QStringLiteral("ecgCanvas");
            s.leadOffOverlay = true;
            s.legend = true;
            break;
        case TraceChannel::Art:
            s.title = QStringLiteral("Art 动脉压");
            s.canvasName = QStringLiteral("artCanvas");
            break;
        case TraceChannel::Pleth:
            s.title = QStringLiteral("Pleth 血氧");
            s.canvasName = QStringLiteral("plethCanvas");
            break;
        case TraceChannel::Etco2:
            s.title = QStringLiteral("EtCO₂ 二氧化碳");
            s.canvasName = QStringLiteral("etco2Canvas");
            break;
        case TraceChannel::Resp:
        case TraceChannel::Count:
            s.title = QStringLiteral("RESP 呼吸");
            s.canvasName = QStringLiteral("respCanvas");
            break;
    }
    return s;
}
}  // namespace

// Creates one panel per index from 0 up to kTraceChannelCount, cast to TraceChannel; the panels
// are child widgets, so Qt deletes them with this area.
MonitorArea::MonitorArea(const WaveformGenerator& generator, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("monitorArea"));
    for (std::size_t i = 0; i < kTraceChannelCount; ++i)
        panels_[i] = new TracePanel(generator, specFor(static_cast<TraceChannel>(i)), this);
}

void MonitorArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int gap = static_cast<int>(kPanelGap);
    const int w = width();
    const int h = height();
    // With h 608 and an 8 px gap: ECG 350 px, gridTop 358, gridH 250, rowH 121. The lower row
    // takes gridH - rowH - gap, so it absorbs the pixel that integer division drops (gridH 251
    // gives 121 and 122).
    const int ecgH = static_cast<int>(std::lround((h - gap) * kEcgRowShare));
    const int gridTop = ecgH + gap;
    const int gridH = h - gridTop;
    const int rowH = (gridH - gap) / 2;
    // With w 1000: leftW is round(992 × 1.2 / 2.2) = 541 and rightX is 549, so the right column is
    // 451 px wide.
    const int leftW = static_cast<int>(std::lround((w - gap) * kLeftColumnShare));
    const int rightX = leftW + gap;
    panel(TraceChannel::Ecg)->setGeometry(0, 0, w, ecgH);
    panel(TraceChannel::Art)->setGeometry(0, gridTop, leftW, rowH);
    panel(TraceChannel::Pleth)->setGeometry(rightX, gridTop, w - rightX, rowH);
    panel(TraceChannel::Etco2)->setGeometry(0, gridTop + rowH + gap, leftW, gridH - rowH - gap);
    panel(TraceChannel::Resp)->setGeometry(rightX, gridTop + rowH + gap, w - rightX, gridH - rowH - gap);
}

// Uses the stored phase_ from pulseStep rather than the raw phase, so the glow changes only when a
// repaint has been requested.
double MonitorArea::glowStrength() const {
    return panel(TraceChannel::Ecg)->alarmOn() ? pulseAt(phase_) : 0.0;
}

// A 12 px ring around the ECG panel with the panel itself cut out, so glow repaints leave the
// panel child alone.
QRegion MonitorArea::glowRegion() const {
    const QRect ecg = panel(TraceChannel::Ecg)->geometry();
    return QRegion(ecg.adjusted(-kGlowWidth, -kGlowWidth, kGlowWidth, kGlowWidth)) - QRegion(ecg);
}

void MonitorArea::setPulsePhase(double phase) {
    TracePanel* ecg = panel(TraceChannel::Ecg);
    ecg->setPulsePhase(phase);
    const double step = pulseStep(phase);
    // With neither the stepped phase nor the alarm state changed there is nothing new to paint,
    // which keeps per-frame calls from repainting.
    if (step == phase_ && ecg->alarmOn() == glowing_) return;
    phase_ = step;
    // One more repaint after the alarm ends clears the glow.
    if (ecg->alarmOn() || glowing_) update(glowRegion());
    glowing_ = ecg->alarmOn();
}

void MonitorArea::paintEvent(QPaintEvent*) {
    const double strength = glowStrength();
    // Without an alarm nothing is painted, and the gaps show whatever lies behind this widget.
    if (strength <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    const QRectF ecg = QRectF(panel(TraceChannel::Ecg)->geometry());
    // Concentric rings fading outwards: a 12 px red glow around the panel.
    for (int i = 1; i <= kGlowWidth; ++i) {
        // fade goes from 1 on the innermost ring to 1/12 on the outermost; squared and scaled by
        // 0.45, the outer ring's alpha is about 0.003 × strength.
        const double fade = 1.0 - static_cast<double>(i - 1) / kGlowWidth;
        p.setPen(QPen(palette::withAlpha(palette::kBad, 0.45 * strength * fade * fade), 1));
        // The half-pixel inset centres each 1 px pen on a pixel row, and the radius grows with i
        // so the rings stay concentric with the panel's rounded corners.
        p.drawRoundedRect(ecg.adjusted(-i + 0.5, -i + 0.5, i - 0.5, i - 0.5), kPanelRadius + i,
                          kPanelRadius + i);
    }
}

}  // namespace orv::monitor
