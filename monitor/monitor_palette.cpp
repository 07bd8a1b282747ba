#include "monitor/monitor_palette.h"

#include <QWidget>

namespace orv::monitor {

QFont pixelFont(const QWidget& widget, double px, int weight) {
    QFont font = widget.font();
    // Point sizes are fractional where pixel sizes are not; the widget's own
    // logical DPI turns the points back into exactly `px`.
    const int dpi = widget.logicalDpiY() > 0 ? widget.logicalDpiY() : 96;
    font.setPointSizeF(px * 72.0 / dpi);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

}  // namespace orv::monitor
