#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orv::monitor {

// Parameters of one trace stroke, in device pixels.
struct StrokeStyle {
    std::uint8_t r = 0, g = 0, b = 0;
    double halfWidth = 1.0;          // the line is 2 × halfWidth wide
    double glowSigma = 0;            // spread of the Gaussian glow; 0: no glow
    double glowStrength = 0;         // glow opacity at the middle of a straight line
    std::array<double, 4> dashes{};  // dash, gap, ... lengths
    std::size_t dashCount = 0;       // 0: solid
};

// A point of a trace in device pixels; x must grow from one point to the next.
struct TracePoint {
    double x = 0;
    double y = 0;
};

// Rasterises a monitor trace (a graph of y over x) with its glow, touching
// only the pixels near the trace, into two transparent layers that the caller
// blends over the surface: the glow first, then the line.
//
// The line: the trace is cut into short straight spans, one or a few per
// pixel column, and every pixel within the line's reach takes its exact
// distance to the nearest span, which gives its antialiased edge.
// The glow: the line's coverage gathered into cells a few pixels wide and
// blurred with a Gaussian, as a blurred shadow of the line would look; the
// caller spreads the cells smoothly back over the pixels while blending them.
// Both together cost a fraction of stroking a wide path, and overlapping
// pieces never darken each other as separate strokes would.
class TraceRaster {
  public:
    // A band of rows or a rectangle of cells; empty when nothing was drawn.
    struct Area {
        int left = 0, top = 0, right = -1, bottom = -1;
        bool empty() const { return left > right || top > bottom; }
    };

    // Draws the line of `points` into `layer` (row-major, `stride` pixels per
    // row, width × height), which must be fully transparent: every pixel the
    // line covers is overwritten with the trace colour at its opacity.
    // Returns the rows written, for the caller to blend and then clear.
    Area draw(std::span<const TracePoint> points, const StrokeStyle& style, std::uint32_t* layer, int width,
              int height, std::ptrdiff_t stride);

    // After draw() with a glow: the glow's cells are cell() × cell() pixels,
    // cell (0, 0) at the surface's top left corner and glowPad() cells kept
    // on every side. Writes the glow of every cell into `cells`, an image of
    // glowColumns() × glowRows() transparent pixels, and returns the cells
    // written, for the caller to blend (scaled up smoothly) and then clear.
    Area writeGlow(std::uint32_t* cells, std::ptrdiff_t stride);
    int cell() const { return cell_; }
    static constexpr int glowPad() { return kCellPad; }
    int glowColumns() const { return cellColumns_ + 2 * kCellPad; }
    int glowRows() const { return cellRows_ + 2 * kCellPad; }

  private:
    // A straight run of the trace inside one pixel column, from (x0, y0) to
    // (x1, y1), covering rows lo to hi. A column holds one span where the
    // trace keeps its direction through it and more at turns and dashes.
    struct Span {
        int column;
        float lo, hi;
        float x0, y0, x1, y1;
    };

    static constexpr int kTaps = 3;                 // blur kernel half-width, in cells
    static constexpr int kCellPad = 2 * kTaps + 1;  // cells kept around the surface for the blur

    void prepare(const StrokeStyle& style, int width, int height);
    void addPiece(double xa, double ya, double xb, double yb);
    void cutSegment(const TracePoint& a, const TracePoint& b, const StrokeStyle& style);
    void indexColumns();
    void drawLine(int column, std::uint32_t* layer, std::ptrdiff_t stride);
    void blurGlow();

    std::size_t cellIndex(int i, int j) const {
        return static_cast<std::size_t>(i + kCellPad) * static_cast<std::size_t>(cellRows_ + 2 * kCellPad) +
               static_cast<std::size_t>(j + kCellPad);
    }

    int width_ = 0, height_ = 0;
    bool glow_ = false;
    std::vector<Span> spans_;       // in column order
    std::vector<int> columnStart_;  // first span of each column, plus the end
    int touchedTop_ = 0, touchedBottom_ = -1;

    // The line.
    int lineReach_ = 0;  // columns on either side a span's line can reach
    float lineReachPx_ = 0;
    std::vector<float> scratch_;             // squared distances of one column
    std::vector<std::uint8_t> lineOpacity_;  // by quantised squared distance
    double lineOpacityFor_ = -1;

    // The glow: coverage per cell (column-major, padded), blurred through
    // `blurred_` back into `cells_`, and the rows of cells in use per column.
    int cell_ = 4;
    int cellColumns_ = 0, cellRows_ = 0;
    std::vector<float> cells_, blurred_;
    std::vector<int> cellLo_, cellHi_;  // per padded cell column
    std::vector<int> midLo_, midHi_;    // rows of the horizontally blurred cells
    int cellFrom_ = 0, cellTo_ = -1;    // cell columns holding coverage
    std::array<float, 2 * kTaps + 1> kernel_{};
    double kernelFor_ = -1;
    float glowGain_ = 0;

    std::array<std::uint32_t, 256> source_{};  // the trace colour premultiplied, by opacity
    std::uint32_t sourceFor_ = 0xffffffffu;    // the colour source_ holds, 0xffffffff: none yet
    // Dash walk state along the trace.
    std::size_t dashIndex_ = 0;
    double dashLeft_ = 0;
};

}  // namespace orv::monitor
