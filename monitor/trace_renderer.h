#pragma once

#include <QImage>
#include <QSizeF>

#include <vector>

#include "monitor/core/trace_channel.h"
#include "monitor/core/waveform_generator.h"
#include "monitor/trace_raster.h"

class QPainter;

namespace orv::monitor {

// How a trace is drawn on this frame.
struct TraceDrawMode {
    bool pads = false;           // monitor connected: without it only the grid shows
    bool reducedMotion = false;  // thinner line, no glow, every second sample
    bool dashed = false;         // colour-blind mode: the channel's own dash pattern
    bool operator==(const TraceDrawMode&) const = default;
};

// Draws one monitor trace: background and grid (cached in an image, rebuilt
// only when the size or pixel ratio changes), then the newest 6 s of samples
// as a glowing line, then the write head. The trace is rasterised into a
// transparent layer of its own and blended over the grid in one pass; the
// point buffer and the layer are reused, so a frame allocates nothing once the
// first one is drawn.
class TraceRenderer {
  public:
    explicit TraceRenderer(TraceChannel channel);

    // The displayed size in layout pixels and the platform's device pixel
    // ratio; the surface is at least 60 × 30 and never denser than 3.
    void resize(QSizeF displayed, double devicePixelRatio);
    QSizeF logicalSize() const { return size_; }
    double pixelRatio() const { return ratio_; }
    // Backing-store size in device pixels.
    QSize backingSize() const { return grid_.size(); }

    // Draws the whole surface with `painter`, in layout pixels from (0, 0).
    void paint(QPainter& painter, const SampleChannel& samples, const TraceDrawMode& mode);
    // Draws the whole surface into `target` (any image of backingSize()).
    void render(QImage& target, const SampleChannel& samples, const TraceDrawMode& mode);

    TraceChannel channel() const { return channel_; }

  private:
    void rebuildGrid();
    StrokeStyle strokeFor(const TraceDrawMode& mode) const;
    void fillPoints(const SampleChannel& samples, bool reduced);

    TraceChannel channel_;
    QSizeF size_;
    double ratio_ = 1;
    QImage grid_;
    QImage layer_;  // the line; transparent between frames
    QImage glow_;   // the glow, one pixel per cell; transparent between frames
    std::vector<TracePoint> points_;
    TraceRaster raster_;
};

}  // namespace orv::monitor
