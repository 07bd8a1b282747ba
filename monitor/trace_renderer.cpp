#include "monitor/trace_renderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "monitor/core/trace_style.h"
#include "monitor/monitor_palette.h"

namespace orv::monitor {

namespace {

// The glow: a Gaussian of half the glow width as its spread, as a blurred
// shadow of that width would give, somewhat brighter right at the line.
constexpr double kGlowSigma = kTraceGlowWidth / 2.0;
constexpr double kGlowStrength = 0.38;

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
// The grid covers every pixel: an opaque format lets it be copied rather than blended.
constexpr QImage::Format kGridFormat = QImage::Format_RGB32;

// Blends are drawn in strips of a few dozen rows: Qt spreads larger ones
// over its thread pool, and for surfaces this size handing the work over
// costs more than it saves.
constexpr double kStripDevicePixels = 64;

// Draws `source` of `image` into `target` in strips.
void drawInStrips(QPainter& painter, const QRectF& target, const QImage& image, const QRectF& source,
                  double ratio) {
    const double strip = kStripDevicePixels / ratio;
    for (double y = target.top(); y < target.bottom(); y += strip) {
        painter.save();
        painter.setClipRect(QRectF(target.left(), y, target.width(), std::min(strip, target.bottom() - y)),
                            Qt::IntersectClip);
        painter.drawImage(target, image, source);
        painter.restore();
    }
}

}  // namespace

TraceRenderer::TraceRenderer(TraceChannel channel) : channel_(channel) {
    points_.reserve(kChannelSamples + 1);
}

void TraceRenderer::resize(QSizeF displayed, double devicePixelRatio) {
    const QSizeF size(traceWidth(displayed.width()), traceHeight(displayed.height()));
    const double ratio = tracePixelRatio(devicePixelRatio);
    if (size == size_ && ratio == ratio_ && !grid_.isNull()) return;
    size_ = size;
    ratio_ = ratio;
    rebuildGrid();
}

void TraceRenderer::rebuildGrid() {
    const TraceStyle& style = traceStyle(channel_);
    const QSize backing(static_cast<int>(std::floor(size_.width() * ratio_)),
                        static_cast<int>(std::floor(size_.height() * ratio_)));
    grid_ = QImage(backing, kGridFormat);
    grid_.setDevicePixelRatio(ratio_);
    grid_.fill(palette::fromRgba(style.background));
    QPainter p(&grid_);
    const double w = size_.width();
    const double h = size_.height();
    auto lines = [&](double spacing, const QColor& colour) {
        for (double x = 0; x < w; x += spacing)
            p.fillRect(QRectF(x, 0, kGridLineWidth, h), colour);
        for (double y = 0; y < h; y += spacing)
            p.fillRect(QRectF(0, y, w, kGridLineWidth), colour);
    };
    lines(style.minorGrid, palette::fromRgba(style.minorGridColour));
    lines(style.minorGrid * kMajorGridEvery, palette::fromRgba(style.majorGridColour));
}

StrokeStyle TraceRenderer::strokeFor(const TraceDrawMode& mode) const {
    const TraceStyle& style = traceStyle(channel_);
    StrokeStyle s;
    s.r = style.trace.r;
    s.g = style.trace.g;
    s.b = style.trace.b;
    const double width = mode.reducedMotion ? kReducedTraceLineWidth : kTraceLineWidth;
    s.halfWidth = width / 2.0 * ratio_;
    if (!mode.reducedMotion) {
        s.glowSigma = kGlowSigma * ratio_;
        s.glowStrength = kGlowStrength;
    }
    if (mode.dashed) {
        s.dashCount = style.dashes.count;
        for (std::size_t i = 0; i < s.dashCount; ++i)
            s.dashes[i] = style.dashes.lengths[i] * ratio_;
    }
    return s;
}

void TraceRenderer::fillPoints(const SampleChannel& samples, bool reduced) {
    const std::size_t n = samples.size();
    const std::size_t stride = reduced ? kReducedSampleStride : 1;
    // Device pixels: the raster works at the backing store's resolution.
    const double w = size_.width() * ratio_;
    const double h = size_.height() * ratio_;
    const double step = w / static_cast<double>(kTraceSlots - 1);
    auto point = [&](std::size_t i, double v) {
        // A value that is not a number would leave no sensible place to draw.
        const double y = traceY(std::isfinite(v) ? v : 0.0, h);
        return TracePoint{static_cast<double>(i) * step, y};
    };
    points_.clear();
    std::size_t i = 0;
    for (const auto& part : samples.segments()) {
        for (const double v : part) {
            if (i % stride == 0) points_.push_back(point(i, v));
            ++i;
        }
    }
    // Every second sample still ends at the newest one, under the write head.
    if ((n - 1) % stride != 0) points_.push_back(point(n - 1, samples.back()));
}

void TraceRenderer::paint(QPainter& painter, const SampleChannel& samples, const TraceDrawMode& mode) {
    if (grid_.isNull()) return;
    drawInStrips(painter, QRectF(QPointF(0, 0), size_), grid_, grid_.rect(), ratio_);
    if (!mode.pads || samples.size() < 2) return;

    if (layer_.size() != grid_.size()) {
        layer_ = QImage(grid_.size(), kFormat);
        layer_.fill(Qt::transparent);
    }
    fillPoints(samples, mode.reducedMotion);
    const TraceRaster::Area rows =
        raster_.draw(points_, strokeFor(mode), reinterpret_cast<std::uint32_t*>(layer_.bits()),
                     layer_.width(), layer_.height(), layer_.bytesPerLine() / 4);

    if (!mode.reducedMotion) {
        if (glow_.width() != raster_.glowColumns() || glow_.height() != raster_.glowRows()) {
            glow_ = QImage(raster_.glowColumns(), raster_.glowRows(), kFormat);
            glow_.fill(Qt::transparent);
        }
        const TraceRaster::Area cells =
            raster_.writeGlow(reinterpret_cast<std::uint32_t*>(glow_.bits()), glow_.bytesPerLine() / 4);
        if (!cells.empty()) {
            // Each cell spreads smoothly over its pixels: the scaling is the blur's last step.
            // One transparent cell around the cells written keeps the spreading even at the edges.
            const QRect source(cells.left - 1, cells.top - 1, cells.right - cells.left + 3,
                               cells.bottom - cells.top + 3);
            const double unit = raster_.cell() / ratio_;
            const double pad = TraceRaster::glowPad();
            const QRectF target((source.left() - pad) * unit, (source.top() - pad) * unit,
                                source.width() * unit, source.height() * unit);
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.setClipRect(QRectF(QPointF(0, 0), size_), Qt::IntersectClip);
            drawInStrips(painter, target, glow_, source, ratio_);
            painter.restore();
            for (int y = source.top(); y <= source.bottom(); ++y) {
                auto* line = reinterpret_cast<std::uint32_t*>(glow_.scanLine(y));
                std::fill(line + source.left(), line + source.right() + 1, 0u);
            }
        }
    }
    if (!rows.empty()) {
        // Only the rows holding the line are blended, then cleared for the next frame.
        const QRect band(0, rows.top, layer_.width(), rows.bottom - rows.top + 1);
        drawInStrips(painter, QRectF(0, rows.top / ratio_, size_.width(), band.height() / ratio_), layer_,
                     band, ratio_);
        for (int y = rows.top; y <= rows.bottom; ++y)
            std::memset(layer_.scanLine(y), 0, static_cast<std::size_t>(layer_.bytesPerLine()));
    }

    // Write head: a faint vertical line at the newest sample.
    const double w = size_.width();
    const double headX = static_cast<double>(samples.size() - 1) / static_cast<double>(kTraceSlots - 1) * w;
    const QColor head = palette::fromRgba(kWriteHeadColour);
    const double strip = kStripDevicePixels / ratio_;
    for (double y = 0; y < size_.height(); y += strip) {
        painter.fillRect(QRectF(std::min(headX, w - kWriteHeadWidth), y, kWriteHeadWidth,
                                std::min(strip, size_.height() - y)),
                         head);
    }
}

void TraceRenderer::render(QImage& target, const SampleChannel& samples, const TraceDrawMode& mode) {
    if (grid_.isNull() || target.size() != grid_.size()) return;
    target.setDevicePixelRatio(ratio_);
    QPainter painter(&target);
    paint(painter, samples, mode);
}

}  // namespace orv::monitor
