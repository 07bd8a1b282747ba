#pragma once

#include <QColor>
#include <QFont>

#include "monitor/core/trace_style.h"

class QWidget;

namespace orv::monitor::palette {

// The application palette as the monitor draws it, by meaning.
inline const QColor kBackground{0x05, 0x08, 0x0d};
inline const QColor kPanelTop{0x0a, 0x11, 0x19};
inline const QColor kPanelBottom{0x0d, 0x16, 0x22};
inline const QColor kLine{0x16, 0x32, 0x4a};
inline const QColor kText{0xcf, 0xe8, 0xff};
inline const QColor kDim{0x6f, 0x93, 0xb8};
inline const QColor kOk{0x37, 0xe0, 0x7a};
inline const QColor kWarn{0xff, 0xb0, 0x20};
inline const QColor kBad{0xff, 0x4d, 0x5e};
inline const QColor kEcg{0x4d, 0xff, 0x88};

inline QColor fromRgba(const Rgba& c) {
    return QColor::fromRgbF(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, static_cast<float>(c.alpha));
}
inline QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

}  // namespace orv::monitor::palette

namespace orv::monitor {

// The widget's font at a size given in layout pixels, which may be fractional
// (11.5 px); `weight` as QFont::Weight.
QFont pixelFont(const QWidget& widget, double px, int weight = QFont::Normal);

}  // namespace orv::monitor
