/*
 * Paints the chrome shared by the monitor's panels and times the alarm animation. pulseStep holds
 * a phase at the start of its step, so callers can repaint only when the step changes. pulseAt
 * turns a phase into a smooth rise and fall.
 */
#include "monitor/panel_frame.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

#include "monitor/monitor_palette.h"

namespace orv::monitor {

void paintPanel(QPainter& painter, const QRectF& rect, const QColor& border) {
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, palette::kPanelTop);
    fill.setColorAt(1, palette::kPanelBottom);
    // save and restore keep the caller's pen, brush and hints unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // Half a pixel in, so that the 1 px border falls on whole pixels.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kPanelRadius, kPanelRadius);
    painter.restore();
}

void paintPanel(QPainter& painter, const QRectF& rect) {
    paintPanel(painter, rect, palette::kLine);
}

void paintHeadRule(QPainter& painter, const QRectF& panel, double y) {
    // Inset 1 px each side to stay inside the border, with its single row ending at y; white at
    // alpha 13 of 255.
    painter.fillRect(QRectF(panel.left() + 1, y - 1, panel.width() - 2, 1), QColor(255, 255, 255, 13));
}

double pulseStep(double phase) {
    // Example: phase 0.49 gives floor(5.88) = 5, so 5/12 ≈ 0.4167.
    return std::floor(phase * kPulseSteps) / kPulseSteps;
}

double pulseAt(double phase) {
    // Example: phase 0.25 gives 0.5 − 0.5·cos(π/2) = 0.5.
    return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase);
}

}  // namespace orv::monitor
