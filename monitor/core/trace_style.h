#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "monitor/core/trace_channel.h"

namespace orv::monitor {

// How the monitor view draws the traces, as plain data for the drawing side.
// All lengths are logical (layout) pixels; the view scales by the device
// pixel ratio.

// A colour with 8-bit channels and an opacity from 0 to 1.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    double alpha = 1.0;
};

// Dash then gap lengths in px, repeating; an empty pattern draws solid.
struct DashPattern {
    std::array<double, 4> lengths{};
    std::size_t count = 0;
};

struct TraceStyle {
    Rgba trace;
    Rgba background;
    double minorGrid = 0;  // px between minor grid lines
    Rgba minorGridColour;
    Rgba majorGridColour;
    DashPattern dashes;  // colour-blind mode
};

inline constexpr Rgba kEcgBackground{0x0b, 0x05, 0x07, 1.0};
inline constexpr Rgba kOtherBackground{0x04, 0x08, 0x0b, 1.0};
inline constexpr Rgba kEcgMinorGrid{255, 70, 70, 0.16};
inline constexpr Rgba kEcgMajorGrid{255, 90, 90, 0.32};
inline constexpr Rgba kOtherMinorGrid{120, 160, 200, 0.10};
inline constexpr Rgba kOtherMajorGrid{120, 160, 200, 0.16};

inline constexpr std::array<TraceStyle, kTraceChannelCount> kTraceStyles = {{
    {{0x4d, 0xff, 0x88, 1.0}, kEcgBackground, 22, kEcgMinorGrid, kEcgMajorGrid, {{8, 3}, 2}},
    {{0xff, 0x4d, 0x5e, 1.0}, kOtherBackground, 24, kOtherMinorGrid, kOtherMajorGrid, {{2, 3}, 2}},
    {{0x4d, 0xc3, 0xff, 1.0}, kOtherBackground, 24, kOtherMinorGrid, kOtherMajorGrid, {{6, 2, 2, 2}, 4}},
    {{0xc7, 0x9b, 0xff, 1.0}, kOtherBackground, 24, kOtherMinorGrid, kOtherMajorGrid, {{12, 3}, 2}},
    {{0xff, 0xd2, 0x3f, 1.0}, kOtherBackground, 24, kOtherMinorGrid, kOtherMajorGrid, {{4, 4}, 2}},
}};

constexpr const TraceStyle& traceStyle(TraceChannel channel) {
    return kTraceStyles[indexOf(channel)];
}

// Grid: 1 px lines starting at 0; every fifth minor spacing is a major line.
inline constexpr double kGridLineWidth = 1.0;
inline constexpr int kMajorGridEvery = 5;

// A drawing surface is never smaller than this, and the backing store never
// denser than kMaxPixelRatio (1 when the platform reports no ratio).
inline constexpr double kMinTraceWidth = 60;
inline constexpr double kMinTraceHeight = 30;
inline constexpr double kMaxPixelRatio = 3;

// Trace line: solid 2 px with a 7 px glow in the trace colour; reduced-motion
// mode draws 1.6 px without glow and joins only every second sample.
inline constexpr double kTraceLineWidth = 2.0;
inline constexpr double kTraceGlowWidth = 7.0;
inline constexpr double kReducedTraceLineWidth = 1.6;
inline constexpr std::size_t kReducedSampleStride = 2;

// Write head: 1 px vertical line at the newest sample.
inline constexpr Rgba kWriteHeadColour{255, 255, 255, 0.14};
inline constexpr double kWriteHeadWidth = 1.0;

// Vertical scale: baseline at 56 % of the height from the top, 38 % of the
// height per display unit, values beyond ±1.6 units held at the edge.
inline constexpr double kBaselineFraction = 0.56;
inline constexpr double kUnitFraction = 0.38;
inline constexpr double kValueLimit = 1.6;
// Sample positions spread over the full width, 600 samples from 0 to w.
inline constexpr std::size_t kTraceSlots = 600;

// y in px from the top for a value v on a surface of height h.
constexpr double traceY(double v, double h) {
    return kBaselineFraction * h - std::clamp(v, -kValueLimit, kValueLimit) * kUnitFraction * h;
}

// x in px for the i-th oldest sample held, on a surface of width w: the trace
// grows from the left edge and, once the window is full, scrolls with the
// newest sample at the right edge.
constexpr double traceX(std::size_t i, double w) {
    return static_cast<double>(i) / static_cast<double>(kTraceSlots - 1) * w;
}

// Surface size actually used for a displayed size.
constexpr double traceWidth(double displayed) {
    return std::max(kMinTraceWidth, displayed);
}
constexpr double traceHeight(double displayed) {
    return std::max(kMinTraceHeight, displayed);
}
// Backing-store ratio for the platform's device pixel ratio (0 or less: none given).
constexpr double tracePixelRatio(double devicePixelRatio) {
    return devicePixelRatio > 0 ? std::min(kMaxPixelRatio, devicePixelRatio) : 1.0;
}

}  // namespace orv::monitor
