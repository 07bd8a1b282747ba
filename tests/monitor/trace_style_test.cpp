/*
 * Checks the trace drawing helpers: how a sample's value and index become a point on the surface,
 * the smallest surface size, the pixel ratio used, and that each channel's style entry has an
 * opaque trace, a minor grid and a two- or four-length dash pattern.
 */
#include "monitor/core/trace_style.h"

#include <gtest/gtest.h>

namespace orv::monitor {
namespace {

// The cases fit y = h·(0.56 − 0.38·v) with v held to ±1.6: on 100 px, v = 1 gives 18, and v = 5
// gives the same −4.8 as 1.6.
TEST(TraceStyle, ValuesMapBelowTheBaselineAndClampAtTheEdges) {
    const struct {
        double v, h, y;
    } cases[] = {
        {0, 100, 56},   {1, 100, 18},     {-1, 100, 94},  {1.6, 100, -4.8},
        {5, 100, -4.8}, {-5, 100, 116.8}, {0.5, 200, 74},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(traceY(c.v, c.h), c.y, 1e-9) << c.v << " on " << c.h;
}

TEST(TraceStyle, SamplesSpreadOverTheFullWidth) {
    EXPECT_DOUBLE_EQ(traceX(0, 300), 0);
    EXPECT_DOUBLE_EQ(traceX(599, 300), 300);
    EXPECT_NEAR(traceX(299, 599), 299, 1e-9);
}

TEST(TraceStyle, SurfaceSizeAndPixelRatioLimits) {
    EXPECT_EQ(traceWidth(10), 60);
    EXPECT_EQ(traceWidth(640), 640);
    EXPECT_EQ(traceHeight(0), 30);
    EXPECT_EQ(traceHeight(120), 120);
    const struct {
        double reported, used;
    } ratios[] = {{0, 1}, {-1, 1}, {1, 1}, {1.25, 1.25}, {2, 2}, {3, 3}, {4, 3}};
    for (const auto& r : ratios)
        EXPECT_EQ(tracePixelRatio(r.reported), r.used) << r.reported;
}

TEST(TraceStyle, EveryChannelHasAVisibleTraceAndADashPattern) {
    for (std::size_t i = 0; i < kTraceChannelCount; ++i) {
        const TraceStyle& style = kTraceStyles[i];
        SCOPED_TRACE(kTraceChannelKeys[i]);
        EXPECT_EQ(style.trace.alpha, 1.0);
        EXPECT_GT(style.minorGrid, 0);
        // Dash and gap pairs, each length positive.
        ASSERT_TRUE(style.dashes.count == 2 || style.dashes.count == 4);
        for (std::size_t k = 0; k < style.dashes.count; ++k)
            EXPECT_GT(style.dashes.lengths[k], 0);
    }
    EXPECT_EQ(traceStyle(TraceChannel::Ecg).minorGrid, 22);
}

}  // namespace
}  // namespace orv::monitor
