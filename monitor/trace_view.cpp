/*
 * Keeps a trace widget repainted only when needed: refresh() records the draw mode for the coming
 * frame and asks for a repaint only when the generator's sample count or that mode differs from
 * what paintEvent() last recorded, while size and pixel ratio go straight to the renderer.
 */
#include "monitor/trace_view.h"

#include <QPaintEvent>
#include <QPainter>

#include "monitor/core/trace_style.h"

namespace orv::monitor {

TraceView::TraceView(const WaveformGenerator& generator, TraceChannel channel, QWidget* parent)
    : QWidget(parent), generator_(generator), renderer_(channel) {
    // The surface paints every pixel itself: nothing under it needs repainting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(static_cast<int>(kMinTraceWidth), static_cast<int>(kMinTraceHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TraceView::sizeHint() const {
    return QSize(320, 120);
}

TraceDrawMode TraceView::currentMode(bool pads) const {
    return TraceDrawMode{pads, generator_.perf(), generator_.dashed()};
}

void TraceView::refresh(bool pads) {
    // While hidden, mode_ is left as it was; the next refresh after showing records it again.
    if (!isVisible()) return;
    mode_ = currentMode(pads);
    // The sample count matters only with pads on, since without them only the grid shows;
    // drawnSamples_ starts at the largest value, so the first refresh with pads always counts as
    // moved.
    const bool moved = mode_.pads && generator_.sampleCount() != drawnSamples_;
    if (moved || mode_ != drawnMode_) update();
}

void TraceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    renderer_.resize(QSizeF(size()), devicePixelRatioF());
}

void TraceView::paintEvent(QPaintEvent*) {
    // The ratio may change when the window moves to another screen.
    renderer_.resize(QSizeF(size()), devicePixelRatioF());
    QPainter painter(this);
    renderer_.paint(painter, generator_.channel(channel()), mode_);
    // Recorded after painting, so refresh() compares against what was actually drawn.
    drawnSamples_ = generator_.sampleCount();
    drawnMode_ = mode_;
}

}  // namespace orv::monitor
