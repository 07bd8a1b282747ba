#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv::monitor {

// The look shared by the monitor's panels: a vertical gradient from the panel
// top to the panel bottom colour, a 1 px border in the line colour (or the
// given one) and 9 px rounded corners.
inline constexpr double kPanelRadius = 9;
inline constexpr double kPanelGap = 8;  // between panels
inline constexpr double kHeadPadX = 9;  // panel head padding
inline constexpr double kHeadPadY = 5;
inline constexpr double kTraceInset = 4;  // trace surface inside its panel, clear of the corners

void paintPanel(QPainter& painter, const QRectF& rect, const QColor& border);
void paintPanel(QPainter& painter, const QRectF& rect);

// The faint rule under a panel head that ends at y.
void paintHeadRule(QPainter& painter, const QRectF& panel, double y);

// A pulse over one cycle: 0 at the start and end of the cycle, 1 at mid-cycle.
double pulseAt(double phase);

// The one-second alarm pulses and blinks move in this many steps a second:
// smooth to the eye, and a repaint only when a step is taken.
inline constexpr int kPulseSteps = 12;
// The phase (0..1) held at the start of its step.
double pulseStep(double phase);

}  // namespace orv::monitor
