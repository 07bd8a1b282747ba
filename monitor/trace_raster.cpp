/*
 * Rasterises a polyline trace into a layer of premultiplied 32-bit pixels, column by column, with
 * an optional dash pattern and an optional cell-based glow. draw runs the sequence. prepare caches
 * the tables and buffers that depend on style and size, and cutSegment applies the dash pattern.
 * addPiece cuts each piece into per-column spans, and indexColumns finds each column's range of
 * spans. drawLine turns each pixel's distance to the nearest span into antialiased opacity, and
 * blurGlow blurs the accumulated cell coverage. writeGlow then turns the blurred cells into a
 * small image and clears the glow state. Scratch buffers are returned to their empty values after
 * use, so they are reallocated only when the size or style changes.
 */
#include "monitor/trace_raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv::monitor {

namespace {

// Marks an empty distance entry; anything from 1e29 up counts as no span nearby.
constexpr float kFar = 1e30f;
// Opacity table resolution: 16 entries per squared pixel of distance.
constexpr int kLineSteps = 16;  // line opacity table entries per px² of squared distance

// x/255 rounded, for x up to 255·255: 32640 gives (32640 + 1 + 127) >> 8 = 128, and 65025 gives
// 255.
inline std::uint32_t div255(std::uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Floor and ceiling to int without a library call on plain x86-64.
inline int floorInt(float x) {
    // Truncation goes toward zero, so negative non-integers step down one: −1.5 becomes −1, then
    // −2.
    const int i = static_cast<int>(x);
    return i - (x < static_cast<float>(i) ? 1 : 0);
}
inline int ceilInt(float x) {
    const int i = static_cast<int>(x);
    // 1.2 becomes 1, then 2; −1.5 truncates to −1, which is already its ceiling.
    return i + (x > static_cast<float>(i) ? 1 : 0);
}

}  // namespace

void TraceRaster::prepare(const StrokeStyle& style, int width, int height) {
    glow_ = style.glowSigma > 0 && style.glowStrength > 0;
    // Half the line width plus half a pixel of antialiased fringe.
    lineReachPx_ = static_cast<float>(style.halfWidth + 0.5);
    // A span lies within its column, half a pixel either side of the centre.
    lineReach_ = std::max(0, ceilInt(lineReachPx_ + 0.5f) - 1);
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        // One distance entry per row, all empty; drawLine returns each entry it uses to kFar.
        scratch_.assign(static_cast<std::size_t>(height), kFar);
        // Forces the cell grid below to be rebuilt for the new size.
        cellColumns_ = 0;  // the cells follow the size below
    }
    // The opacity table is rebuilt only when the half width changes.
    if (style.halfWidth != lineOpacityFor_) {
        lineOpacityFor_ = style.halfWidth;
        const std::size_t entries =
            static_cast<std::size_t>(std::ceil(lineReachPx_ * lineReachPx_ * kLineSteps)) + 1;
        lineOpacity_.resize(entries);
        for (std::size_t i = 0; i < entries; ++i) {
            // Each entry serves squared distances from i / kLineSteps up.
            const double d = std::sqrt(static_cast<double>(i) / kLineSteps);
            // Full opacity within halfWidth − 0.5, falling linearly to zero at halfWidth + 0.5:
            // half width 1 at distance 1 gives 0.5, stored as 128.
            const double a = std::clamp(style.halfWidth + 0.5 - d, 0.0, 1.0);
            lineOpacity_[i] = static_cast<std::uint8_t>(std::lround(a * 255.0));
        }
    }
    if (glow_) {
        // Cells about as wide as the blur: the glow is smooth at that scale.
        const int cell = std::clamp(static_cast<int>(std::lround(style.glowSigma * 1.15)), 2, 16);
        const int columns = (width + cell - 1) / cell;
        const int rows = (height + cell - 1) / cell;
        if (cell != cell_ || columns != cellColumns_ || rows != cellRows_) {
            cell_ = cell;
            cellColumns_ = columns;
            cellRows_ = rows;
            // The grid carries kCellPad extra cells on every side, which the blur and writeGlow
            // index into.
            const std::size_t padded = static_cast<std::size_t>(columns + 2 * kCellPad);
            const std::size_t size = padded * static_cast<std::size_t>(rows + 2 * kCellPad);
            cells_.assign(size, 0.0f);
            blurred_.assign(size, 0.0f);
            // Every column's row range starts empty, with lo above hi.
            cellLo_.assign(padded, INT_MAX);
            cellHi_.assign(padded, -1);
            midLo_.assign(padded, INT_MAX);
            midHi_.assign(padded, -1);
            // Forces the kernel to be recomputed for the new cell size.
            kernelFor_ = -1;
        }
        const double sigmaCells = style.glowSigma / cell_;
        // A Gaussian over 2·kTaps+1 taps in cell units, normalised so its weights sum to 1.
        if (sigmaCells != kernelFor_) {
            kernelFor_ = sigmaCells;
            double sum = 0;
            for (int k = -kTaps; k <= kTaps; ++k)
                sum += std::exp(-(k * k) / (2 * sigmaCells * sigmaCells));
            for (int k = -kTaps; k <= kTaps; ++k) {
                kernel_[static_cast<std::size_t>(k + kTaps)] =
                    static_cast<float>(std::exp(-(k * k) / (2 * sigmaCells * sigmaCells)) / sum);
            }
        }
        // A straight line of width 2w blurred by σ peaks at 2w / (σ √(2π)).
        const double peak = 2.0 * style.halfWidth / (style.glowSigma * std::sqrt(2.0 * std::numbers::pi));
        // Scales so that a straight line's glow peaks at glowStrength: half width 1 with σ 6 gives
        // a peak of about 0.133, so strength 0.5 gives a gain of about 3.76.
        glowGain_ = static_cast<float>(style.glowStrength / peak);
        // The range of cell columns touched during this draw starts empty.
        cellFrom_ = INT_MAX;
        cellTo_ = -1;
    }
    // The premultiplied colour table is rebuilt only when the RGB colour changes.
    const std::uint32_t colour = (std::uint32_t{style.r} << 16) | (std::uint32_t{style.g} << 8) | style.b;
    if (colour != sourceFor_) {
        sourceFor_ = colour;
        for (std::uint32_t a = 0; a < 256; ++a) {
            // Alpha a in the top byte, with each channel scaled by a/255.
            source_[a] =
                (a << 24) | (div255(style.r * a) << 16) | (div255(style.g * a) << 8) | div255(style.b * a);
        }
    }
    // Spans and the dash position reset on every draw, so the dash pattern restarts at the first
    // point.
    spans_.clear();
    dashIndex_ = 0;
    dashLeft_ = style.dashCount > 0 ? style.dashes[0] : 0.0;
}

void TraceRaster::addPiece(double xa, double ya, double xb, double yb) {
    // Pieces wholly left of column 0 or from the width onwards add nothing; the rest are clipped
    // to the columns 0 to width−1.
    if (xb < 0 || xa >= width_) return;
    const int c0 = static_cast<int>(std::floor(std::max(xa, 0.0)));
    const int c1 = std::min(width_ - 1, static_cast<int>(std::floor(xb)));
    // When xb equals xa the slope is unused; the piece's ends take ya and yb directly.
    const double slope = xb > xa ? (yb - ya) / (xb - xa) : 0.0;
    for (int c = c0; c <= c1; ++c) {
        // Clips the piece to the column's extent [c, c+1].
        const double xl = std::max(xa, static_cast<double>(c));
        const double xr = std::min(xb, static_cast<double>(c + 1));
        const double yl = xb > xa ? ya + (xl - xa) * slope : ya;
        const double yr = xb > xa ? ya + (xr - xa) * slope : yb;
        const float fx0 = static_cast<float>(xl), fy0 = static_cast<float>(yl);
        const float fx1 = static_cast<float>(xr), fy1 = static_cast<float>(yr);
        // A piece that carries on from the last one in the same column and in
        // the same direction extends it: its chord stays within a fraction of
        // a pixel of the trace.
        if (!spans_.empty()) {
            Span& last = spans_.back();
            const bool joined = std::abs(last.x1 - fx0) < 1e-3f && std::abs(last.y1 - fy0) < 1e-3f;
            // Merges only within the same column, when the new piece starts where the last ended
            // (within 1e-3) and runs in the same vertical direction or flat. A peak that rises and
            // falls inside one column stays as two spans, so the chord does not cut off its tip.
            if (last.column == c && joined && (last.y1 - last.y0) * (fy1 - fy0) >= 0) {
                last.x1 = fx1;
                last.y1 = fy1;
                last.lo = std::min(last.lo, std::min(fy0, fy1));
                last.hi = std::max(last.hi, std::max(fy0, fy1));
                continue;
            }
        }
        // lo and hi bound the span vertically, which limits the rows drawLine visits.
        spans_.push_back(Span{c, std::min(fy0, fy1), std::max(fy0, fy1), fx0, fy0, fx1, fy1});
    }
}

void TraceRaster::cutSegment(const TracePoint& a, const TracePoint& b, const StrokeStyle& style) {
    // Without a dash pattern, the whole segment is one piece.
    if (style.dashCount == 0) {
        addPiece(a.x, a.y, b.x, b.y);
        return;
    }
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Zero-length or NaN segments add nothing and leave the dash position where it was.
    if (!(length > 0)) return;
    double done = 0;
    // Bounded: a pattern of zero lengths must not spin.
    for (int guard = 0; done < length && guard < 4096; ++guard) {
        // Steps to the end of either the current dash entry or the segment; even entries draw and
        // odd ones are gaps. With a pattern of 6 and 4 and a segment 10 long, it draws 0 to 6,
        // skips 6 to 10, then returns to entry 0 with 6 left.
        const double step = std::min(dashLeft_, length - done);
        if (dashIndex_ % 2 == 0 && step > 0) {
            const double u0 = done / length;
            const double u1 = (done + step) / length;
            addPiece(a.x + (b.x - a.x) * u0, a.y + (b.y - a.y) * u0, a.x + (b.x - a.x) * u1,
                     a.y + (b.y - a.y) * u1);
        }
        done += step;
        dashLeft_ -= step;
        // The dash state carries into the next segment, so the pattern runs on along the whole
        // polyline.
        if (dashLeft_ <= 0) {
            dashIndex_ = (dashIndex_ + 1) % style.dashCount;
            dashLeft_ = style.dashes[dashIndex_];
        }
    }
}

// After the prefix sums, columnStart_[c] is the index of column c's first span and
// columnStart_[c+1] is its end. The spans themselves are not reordered, so these ranges hold only
// when spans_ is already in column order.
void TraceRaster::indexColumns() {
    columnStart_.assign(static_cast<std::size_t>(width_) + 1, 0);
    for (const Span& span : spans_)
        ++columnStart_[static_cast<std::size_t>(span.column) + 1];
    for (int c = 0; c < width_; ++c)
        columnStart_[static_cast<std::size_t>(c) + 1] += columnStart_[static_cast<std::size_t>(c)];
}

void TraceRaster::drawLine(int c, std::uint32_t* layer, std::ptrdiff_t stride) {
    // Gathers every span from columns c − lineReach_ to c + lineReach_ as one range of spans_.
    const int from = columnStart_[static_cast<std::size_t>(std::max(0, c - lineReach_))];
    const int to = columnStart_[static_cast<std::size_t>(std::min(width_, c + lineReach_ + 1))];
    if (from == to) return;
    const float reach = lineReachPx_;
    // The rows to visit are the spans' vertical bounds widened by the reach, clamped to the layer.
    int y0 = INT_MAX, y1 = -1;
    for (int i = from; i < to; ++i) {
        const Span& s = spans_[static_cast<std::size_t>(i)];
        y0 = std::min(y0, floorInt(s.lo - reach));
        y1 = std::max(y1, ceilInt(s.hi + reach));
    }
    y0 = std::max(0, y0);
    y1 = std::min(height_ - 1, y1);
    if (y0 > y1) return;

    float* distance = scratch_.data();
    const float cx = static_cast<float>(c) + 0.5f;
    for (int i = from; i < to; ++i) {
        const Span& s = spans_[static_cast<std::size_t>(i)];
        const int ya = std::max(y0, floorInt(s.lo - reach));
        const int yb = std::min(y1, ceilInt(s.hi + reach));
        // Squared distance from each pixel centre to the span's segment.
        const float dx = s.x1 - s.x0;
        const float dy = s.y1 - s.y0;
        const float length2 = dx * dx + dy * dy;
        // For a zero-length span, t stays 0 and the distance is to its start point.
        const float inverse = length2 > 1e-12f ? 1.0f / length2 : 0.0f;
        const float qx = cx - s.x0;
        int y = ya;
#if defined(__SSE2__)
        // Four rows at a time: the same arithmetic as the loop below.
        const __m128 vqx = _mm_set1_ps(qx), vdx = _mm_set1_ps(dx), vdy = _mm_set1_ps(dy);
        const __m128 vinverse = _mm_set1_ps(inverse), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
        const __m128 along = _mm_set1_ps(qx * dx);
        __m128 vqy = _mm_add_ps(_mm_set1_ps(static_cast<float>(ya) + 0.5f - s.y0), _mm_setr_ps(0, 1, 2, 3));
        const __m128 four = _mm_set1_ps(4.0f);
        for (; y + 3 <= yb; y += 4, vqy = _mm_add_ps(vqy, four)) {
            __m128 t = _mm_mul_ps(_mm_add_ps(along, _mm_mul_ps(vqy, vdy)), vinverse);
            t = _mm_min_ps(_mm_max_ps(t, zero), one);
            const __m128 ex = _mm_sub_ps(vqx, _mm_mul_ps(t, vdx));
            const __m128 ey = _mm_sub_ps(vqy, _mm_mul_ps(t, vdy));
            const __m128 d2 = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey));
            _mm_storeu_ps(distance + y, _mm_min_ps(_mm_loadu_ps(distance + y), d2));
        }
#endif
        for (; y <= yb; ++y) {
            const float qy = static_cast<float>(y) + 0.5f - s.y0;
            // Projects the pixel centre onto the segment and clamps to its ends; the distance is
            // to that nearest point.
            float t = (qx * dx + qy * dy) * inverse;
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            const float ex = qx - t * dx;
            const float ey = qy - t * dy;
            const float d2 = ex * ex + ey * ey;
            // Keeps the smallest distance over all nearby spans.
            distance[y] = d2 < distance[y] ? d2 : distance[y];
        }
    }

    const std::size_t last = lineOpacity_.size() - 1;
    const float toIndex = static_cast<float>(kLineSteps);
    const int cellColumn = c / cell_;
    float* cells = glow_ ? cells_.data() + cellIndex(cellColumn, 0) : nullptr;
    const float perCell = 1.0f / (255.0f * static_cast<float>(cell_ * cell_));
    int lo = INT_MAX, hi = -1;
    std::uint32_t* pixel = layer + static_cast<std::ptrdiff_t>(y0) * stride + c;
    // The cell row of y, stepped along rather than divided for every pixel.
    int cellRow = y0 / cell_;
    int inCell = y0 - cellRow * cell_;
    for (int y = y0; y <= y1; ++y, pixel += stride) {
        const float d2 = distance[y];
        // Returns the entry to empty, ready for the next column.
        distance[y] = kFar;
        const std::uint32_t a =
            d2 < 1e29f ? lineOpacity_[std::min(last, static_cast<std::size_t>(d2 * toIndex))] : 0u;
        if (a != 0) {
            *pixel = source_[a];
            lo = std::min(lo, y);
            hi = y;
            // Adds this pixel's coverage to its cell as a fraction of a fully covered cell.
            if (cells != nullptr) cells[cellRow] += static_cast<float>(a) * perCell;
        }
        if (++inCell == cell_) {
            inCell = 0;
            ++cellRow;
        }
    }
    if (hi < 0) return;
    // Widens the touched row range that draw returns.
    touchedTop_ = std::min(touchedTop_, lo);
    touchedBottom_ = std::max(touchedBottom_, hi);
    if (glow_) {
        const std::size_t slot = static_cast<std::size_t>(cellColumn + kCellPad);
        // Records which cell rows this column touched, which later bounds the blur.
        cellLo_[slot] = std::min(cellLo_[slot], lo / cell_);
        cellHi_[slot] = std::max(cellHi_[slot], hi / cell_);
        cellFrom_ = std::min(cellFrom_, cellColumn);
        cellTo_ = std::max(cellTo_, cellColumn);
    }
}

// A separable blur. The horizontal pass reads cells_ into blurred_ over the touched columns
// widened by kTaps, each over the union of its neighbours' row ranges. cells_ is then cleared, and
// the vertical pass writes back into cells_ over those ranges widened by kTaps, clearing blurred_
// as it goes. Afterwards cellLo_ and cellHi_ describe the rows holding glow, for writeGlow.
void TraceRaster::blurGlow() {
    auto slot = [](int i) { return static_cast<std::size_t>(i + kCellPad); };
    // Across the columns, into blurred_.
    for (int i = cellFrom_ - kTaps; i <= cellTo_ + kTaps; ++i) {
        int lo = INT_MAX, hi = -1;
        for (int k = -kTaps; k <= kTaps; ++k) {
            lo = std::min(lo, cellLo_[slot(i + k)]);
            hi = std::max(hi, cellHi_[slot(i + k)]);
        }
        // The horizontal pass's row range per column, kept for the vertical pass.
        midLo_[slot(i)] = lo;
        midHi_[slot(i)] = hi;
        if (lo > hi) continue;
        float* out = blurred_.data() + cellIndex(i, 0);
        for (int k = -kTaps; k <= kTaps; ++k) {
            const float w = kernel_[static_cast<std::size_t>(k + kTaps)];
            const float* in = cells_.data() + cellIndex(i + k, 0);
            for (int j = lo; j <= hi; ++j)
                out[j] += w * in[j];
        }
    }
    // The coverage is spent: clear it, then blur down the rows back into cells_.
    for (int i = cellFrom_; i <= cellTo_; ++i) {
        float* column = cells_.data() + cellIndex(i, 0);
        for (int j = cellLo_[slot(i)]; j <= cellHi_[slot(i)]; ++j)
            column[j] = 0.0f;
    }
    for (int i = cellFrom_ - kTaps; i <= cellTo_ + kTaps; ++i) {
        const int lo = midLo_[slot(i)];
        const int hi = midHi_[slot(i)];
        if (lo > hi) {
            cellLo_[slot(i)] = INT_MAX;
            cellHi_[slot(i)] = -1;
            continue;
        }
        float* out = cells_.data() + cellIndex(i, 0);
        float* in = blurred_.data() + cellIndex(i, 0);
        for (int j = lo - kTaps; j <= hi + kTaps; ++j) {
            float sum = 0;
            for (int k = -kTaps; k <= kTaps; ++k)
                sum += kernel_[static_cast<std::size_t>(k + kTaps)] * in[j + k];
            out[j] = sum;
        }
        // Only rows lo to hi were written by the horizontal pass, so clearing them leaves blurred_
        // all zero.
        for (int j = lo; j <= hi; ++j)
            in[j] = 0.0f;
        // The vertical blur spreads kTaps rows above and below.
        cellLo_[slot(i)] = lo - kTaps;
        cellHi_[slot(i)] = hi + kTaps;
        midLo_[slot(i)] = INT_MAX;
        midHi_[slot(i)] = -1;
    }
}

// Writes one pixel per cell, offset by kCellPad, into the caller's image, and clears the cells and
// ranges as it reads them. Returns the written area in that image, or an empty area when the glow
// is off or nothing was drawn.
TraceRaster::Area TraceRaster::writeGlow(std::uint32_t* cells, std::ptrdiff_t stride) {
    Area area;
    if (!glow_ || cellFrom_ > cellTo_) return area;
    auto slot = [](int i) { return static_cast<std::size_t>(i + kCellPad); };
    area.left = cellFrom_ - kTaps + kCellPad;
    area.right = cellTo_ + kTaps + kCellPad;
    area.top = INT_MAX;
    const float scale = glowGain_ * 255.0f;
    for (int i = cellFrom_ - kTaps; i <= cellTo_ + kTaps; ++i) {
        float* column = cells_.data() + cellIndex(i, 0);
        const int lo = cellLo_[slot(i)];
        const int hi = cellHi_[slot(i)];
        for (int j = lo; j <= hi; ++j) {
            const float v = column[j] * scale;
            column[j] = 0.0f;
            // Rounded and clamped to 0..255; zero writes nothing.
            const std::uint32_t a =
                v >= 255.0f ? 255u : (v > 0.0f ? static_cast<std::uint32_t>(v + 0.5f) : 0u);
            if (a != 0)
                cells[static_cast<std::ptrdiff_t>(j + kCellPad) * stride + (i + kCellPad)] = source_[a];
        }
        if (lo <= hi) {
            area.top = std::min(area.top, lo + kCellPad);
            area.bottom = std::max(area.bottom, hi + kCellPad);
        }
        cellLo_[slot(i)] = INT_MAX;
        cellHi_[slot(i)] = -1;
    }
    cellFrom_ = INT_MAX;
    cellTo_ = -1;
    // No rows held any glow, so the area is empty.
    if (area.top == INT_MAX) return Area{};
    return area;
}

TraceRaster::Area TraceRaster::draw(std::span<const TracePoint> points, const StrokeStyle& style,
                                    std::uint32_t* layer, int width, int height, std::ptrdiff_t stride) {
    // Reset first, so the early returns report nothing touched.
    touchedTop_ = INT_MAX;
    touchedBottom_ = -1;
    // At least two points are needed to make a segment.
    if (width <= 0 || height <= 0 || points.size() < 2) return {};
    prepare(style, width, height);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        cutSegment(points[i], points[i + 1], style);
    if (spans_.empty()) return {};
    indexColumns();
    // Takes the first and last spans as the leftmost and rightmost columns, widened by the reach,
    // which again relies on spans_ being in column order.
    const int from = std::max(0, spans_.front().column - lineReach_);
    const int to = std::min(width_ - 1, spans_.back().column + lineReach_);
    for (int c = from; c <= to; ++c)
        drawLine(c, layer, stride);
    // The blur runs only when some line pixels fed the glow.
    if (glow_ && cellFrom_ <= cellTo_) blurGlow();
    if (touchedTop_ > touchedBottom_) return {};
    // The touched rows across the full layer width.
    return Area{0, touchedTop_, width_ - 1, touchedBottom_};
}

}  // namespace orv::monitor
