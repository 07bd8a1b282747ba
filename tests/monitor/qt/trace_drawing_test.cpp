// Drawing the traces: the line raster, the renderer's grid, trace, glow and
// write head, and the five trace surfaces of a live panel.
#include <QImage>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/run_snapshot.h"
#include "monitor/core/trace_style.h"
#include "monitor/monitor_panel.h"
#include "monitor/snapshot_inputs.h"
#include "monitor/trace_panel.h"
#include "monitor/trace_raster.h"
#include "monitor/trace_renderer.h"
#include "monitor/trace_view.h"
#include "sinus_snapshot.h"

using namespace orv;
using namespace orv::monitor;

namespace {

// Layer sizes its buffer from these and reads pixels at y * kW + x, so every alpha read must stay
// inside the 64 × 40 area.
constexpr int kW = 64;
constexpr int kH = 40;

// A transparent layer and the raster drawing into it.
struct Layer {
    // Starts all zero, so any non-zero alpha read later was written by the raster.
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kW * kH, 0u);
    TraceRaster raster;
    TraceRaster::Area draw(const std::vector<TracePoint>& points, const StrokeStyle& style) {
        // kW is passed both as the width and as the row stride, so rows are packed with no padding
        // between them.
        return raster.draw(points, style, pixels.data(), kW, kH, kW);
    }
    // Alpha sits in the top byte of each 32-bit pixel, as the expected value 0xff4dff88 in the
    // flat-line test shows.
    int alpha(int x, int y) const { return static_cast<int>(pixels[y * kW + x] >> 24); }
};

// A half width of 1.0 gives a stroke 2 px across; the flat-line test relies on this when it
// expects exactly rows 19 and 20 to be opaque.
StrokeStyle plainLine() {
    StrokeStyle s;
    s.r = 0x4d;
    s.g = 0xff;
    s.b = 0x88;
    s.halfWidth = 1.0;
    return s;
}

// Counts the pixels of `image` for which `match` holds.
int countPixels(const QImage& image, const std::function<bool(QColor)>& match) {
    // Converting to RGB32 first means `match` always sees opaque colours, whatever format the
    // grabbed or rendered image had.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x)
            n += match(QColor(rgb.pixel(x, y))) ? 1 : 0;
    }
    return n;
}

// Pixels close to a trace colour: far brighter than any grid line or background.
bool nearTraceColour(QColor c, const Rgba& trace) {
    // Each channel must lie within 47 of the trace colour, which separates trace pixels from the
    // dark background and the dimmer grid.
    return std::abs(c.red() - trace.r) < 48 && std::abs(c.green() - trace.g) < 48 &&
           std::abs(c.blue() - trace.b) < 48;
}

RunSnapshot sinus(bool pads) {
    return test::sinusSnapshot(pads);
}

}  // namespace

class TraceDrawingTest : public QObject {
    Q_OBJECT

  private slots:
    // A line at y = 20 with half width 1 spans 19.0 to 21.0, so rows 19 and 20 are fully covered
    // and rows 17 and 22 stay empty; the two columns at each end are not checked.
    void flatLineIsTwoPixelsThickAndOpaque() {
        Layer layer;
        // The returned Area names the rows the stroke touched, here exactly 19 to 20.
        const TraceRaster::Area rows = layer.draw({{0, 20.0}, {kW, 20.0}}, plainLine());
        QVERIFY(!rows.empty());
        for (int x = 2; x < kW - 2; ++x) {
            QCOMPARE(layer.alpha(x, 19), 255);
            QCOMPARE(layer.alpha(x, 20), 255);
            QCOMPARE(layer.alpha(x, 17), 0);
            QCOMPARE(layer.alpha(x, 22), 0);
        }
        QCOMPARE(rows.top, 19);
        QCOMPARE(rows.bottom, 20);
        // The trace colour, premultiplied.
        QCOMPARE(layer.pixels[20 * kW + 10], 0xff4dff88u);
    }

    void edgesAreAntialiased() {
        Layer layer;
        layer.draw({{0, 20.5}, {kW, 20.5}}, plainLine());
        // Line from 19.5 to 21.5: rows 19 and 21 are half covered.
        QCOMPARE(layer.alpha(30, 20), 255);
        QVERIFY(layer.alpha(30, 19) > 100 && layer.alpha(30, 19) < 160);
        QVERIFY(layer.alpha(30, 21) > 100 && layer.alpha(30, 21) < 160);
    }

    void steepStrokesHaveNoGaps() {
        Layer layer;
        // Up 30 px within 2 px, like the R wave of a fast complex.
        layer.draw({{0, 35}, {30, 35}, {32, 5}, {34, 35}, {kW, 35}}, plainLine());
        // Rows 6 to 33 lie on the steep rise and fall; each needs a pixel of alpha at least 200
        // within columns 28 to 36, so no row of the spike is left with only faint antialiased
        // coverage.
        for (int y = 6; y < 34; ++y) {
            int strongest = 0;
            for (int x = 28; x < 37; ++x)
                strongest = std::max(strongest, layer.alpha(x, y));
            QVERIFY2(strongest >= 200, qPrintable(QStringLiteral("row %1 is broken").arg(y)));
        }
    }

    void dashesLeaveGapsOfTheirLength() {
        Layer layer;
        StrokeStyle dashed = plainLine();
        dashed.dashes = {8, 4};
        dashed.dashCount = 2;
        // With {8, 4} the on runs are 0–8, 12–20 and 24–32 and the gaps are 8–12, 20–24 and 32–36,
        // which is why 1, 4, 6, 13, 17, 25 and 29 are lit and 10, 22 and 34 are dark.
        layer.draw({{0, 20}, {kW, 20}}, dashed);
        // On for 8 px, off for 4 px, from the left edge.
        for (int x : {1, 4, 6, 13, 17, 25, 29})
            QVERIFY2(layer.alpha(x, 20) == 255, qPrintable(QString::number(x)));
        for (int x : {10, 22, 34})
            QVERIFY2(layer.alpha(x, 20) == 0, qPrintable(QString::number(x)));
    }

    void aDegenerateDashPatternStillEnds() {
        Layer layer;
        StrokeStyle dashed = plainLine();
        dashed.dashes = {0, 0};
        dashed.dashCount = 2;
        // Returning at all is the point: a pattern of zero lengths draws nothing.
        const TraceRaster::Area rows = layer.draw({{0, 20}, {kW, 20}}, dashed);
        // An empty Area together with an untouched pixel shows the zero-length pattern drew
        // nothing.
        QVERIFY(rows.empty());
        QCOMPARE(layer.alpha(30, 20), 0);
    }

    void glowSpreadsAroundTheLineAndFades() {
        Layer layer;
        StrokeStyle style = plainLine();
        style.glowSigma = 3.5;
        style.glowStrength = 0.4;
        layer.draw({{0, 20}, {kW, 20}}, style);
        // The glow grid is sized by the raster after the draw, and glowColumns also serves as the
        // row stride passed to writeGlow.
        std::vector<std::uint32_t> cells(static_cast<std::size_t>(layer.raster.glowColumns()) *
                                             static_cast<std::size_t>(layer.raster.glowRows()),
                                         0u);
        const TraceRaster::Area area = layer.raster.writeGlow(cells.data(), layer.raster.glowColumns());
        QVERIFY(!area.empty());
        const int pad = TraceRaster::glowPad();
        const int cell = layer.raster.cell();
        auto glowAt = [&](int x, int y) {
            // A pixel maps to its glow cell by dividing by the cell size and then offsetting by
            // glowPad cells on each axis.
            const int i = x / cell + pad;
            const int j = y / cell + pad;
            return static_cast<int>(cells[static_cast<std::size_t>(j * layer.raster.glowColumns() + i)] >>
                                    24);
        };
        // With glowStrength 0.4, a full-strength glow would give about 0.4 × 255 ≈ 102, hence the
        // window of 60 to 140.
        const int atLine = glowAt(32, 20);
        // About the strength asked for at the line, fading with distance.
        QVERIFY2(atLine > 60 && atLine < 140, qPrintable(QString::number(atLine)));
        QVERIFY(glowAt(32, 12) < atLine);
        QVERIFY(glowAt(32, 4) < glowAt(32, 12));
        // Written cells are cleared for the next frame by the caller; the
        // raster itself starts clean again.
        std::fill(cells.begin(), cells.end(), 0u);
        const TraceRaster::Area none = layer.raster.writeGlow(cells.data(), layer.raster.glowColumns());
        QVERIFY(none.empty());
    }

    void rendererDrawsGridTraceAndHead() {
        WaveformGenerator generator;
        WaveformInputs in = waveformInputsFrom(sinus(true), false, false);
        // Two hundred steps of 1/60 s, about 3.3 s of simulated time, fill the ECG channel before
        // anything is rendered.
        for (int i = 0; i < 200; ++i)
            generator.update(1.0 / 60.0, in);
        TraceRenderer renderer(TraceChannel::Ecg);
        renderer.resize(QSizeF(300, 120), 1.0);
        QCOMPARE(renderer.backingSize(), QSize(300, 120));
        QImage image(renderer.backingSize(), QImage::Format_ARGB32_Premultiplied);
        const Rgba ecg = traceStyle(TraceChannel::Ecg).trace;
        auto traced = [&](QColor c) { return nearTraceColour(c, ecg); };

        // With the first TraceDrawMode flag false, no trace colour appears at all; only the ECG
        // background and the grid are drawn.
        renderer.render(image, generator.channel(TraceChannel::Ecg), TraceDrawMode{false, false, false});
        QCOMPARE(countPixels(image, traced), 0);
        QCOMPARE(QColor(image.pixel(5, 5)), QColor(0x0b, 0x05, 0x07));  // ECG background
        QVERIFY(QColor(image.pixel(0, 5)).red() > 0x0b + 20);           // grid line at x = 0

        renderer.render(image, generator.channel(TraceChannel::Ecg), TraceDrawMode{true, false, false});
        const int glowing = countPixels(image, traced);
        QVERIFY(glowing > 300);
        // The trace grows from the left: nothing beyond the newest sample but the head.
        const double headX = (generator.channel(TraceChannel::Ecg).size() - 1) / 599.0 * 300;
        QVERIFY(headX < 290);
        int beyond = 0;
        // Counting starts 12 px past the head, leaving room for the head mark itself, and samples
        // only row 66.
        for (int x = static_cast<int>(headX) + 12; x < 300; ++x)
            beyond += traced(QColor(image.pixel(x, 66))) ? 1 : 0;
        QCOMPARE(beyond, 0);

        // Reduced motion: a thinner line without glow covers fewer pixels.
        renderer.render(image, generator.channel(TraceChannel::Ecg), TraceDrawMode{true, true, false});
        // Counting green above 60 also includes dim glow pixels, which nearTraceColour would
        // reject, so the comparison measures the glow's spread.
        const int plain = countPixels(image, [&](QColor c) { return c.green() > 60; });
        renderer.render(image, generator.channel(TraceChannel::Ecg), TraceDrawMode{true, false, false});
        const int withGlow = countPixels(image, [&](QColor c) { return c.green() > 60; });
        // The glow must more than double the lit area compared with the reduced-motion line.
        QVERIFY2(withGlow > plain * 2, qPrintable(QStringLiteral("%1 vs %2").arg(withGlow).arg(plain)));
    }

    void rendererScalesByThePixelRatio() {
        TraceRenderer renderer(TraceChannel::Art);
        // The backing size is the logical size times the ratio: 200 × 50 at a ratio of 2 gives 400
        // × 100.
        renderer.resize(QSizeF(200, 50), 2.0);
        QCOMPARE(renderer.backingSize(), QSize(400, 100));
        renderer.resize(QSizeF(200, 50), 4.0);  // at most 3
        QCOMPARE(renderer.backingSize(), QSize(600, 150));
        renderer.resize(QSizeF(20, 10), 0.0);  // at least 60 × 30, ratio 1 when none is given
        QCOMPARE(renderer.backingSize(), QSize(60, 30));
        QCOMPARE(renderer.pixelRatio(), 1.0);
    }

    void aFramePaintsEveryTraceOfThePanel() {
        MonitorPanel panel;
        panel.resize(1202, 534);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.reset();
        for (int i = 0; i < 30; ++i)
            panel.frame(1.0 / 60.0, sinus(false));
        // Lets pending repaints run before each view is grabbed.
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < kTraceChannelCount; ++i) {
            const auto channel = static_cast<TraceChannel>(i);
            const QImage shot = panel.tracePanel(channel)->traceView()->grab().toImage();
            const Rgba colour = traceStyle(channel).trace;
            QCOMPARE(countPixels(shot, [&](QColor c) { return nearTraceColour(c, colour); }), 0);
        }
        // Four seconds of frames with pads on; afterwards each of the kTraceChannelCount views
        // needs more than 50 pixels in its own trace colour.
        for (int i = 0; i < 240; ++i)
            panel.frame(1.0 / 60.0, sinus(true));
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < kTraceChannelCount; ++i) {
            const auto channel = static_cast<TraceChannel>(i);
            TraceView* view = panel.tracePanel(channel)->traceView();
            const QImage shot = view->grab().toImage();
            const Rgba colour = traceStyle(channel).trace;
            const int traced = countPixels(shot, [&](QColor c) { return nearTraceColour(c, colour); });
            QVERIFY2(traced > 50,
                     qPrintable(QStringLiteral("%1: %2 px").arg(view->objectName()).arg(traced)));
        }
    }

    // Snapshot fields reach inputs under other names: hasPulse becomes pulses, cprHolding becomes
    // holding, cprQuality becomes quality, and the damping key "under" becomes ArtDamping::Under.
    void snapshotFeedsTheGeneratorInputs() {
        RunSnapshot s = sinus(true);
        s.cprHolding = true;
        s.cprQuality = 0.7;
        s.stAmp = 0.3;
        s.vfAmp = 0.4;
        s.wideQRS = true;
        s.sineWave = true;
        s.uWave = 0.2;
        s.tPeak = 1.5;
        s.damping = "under";
        s.leadOff = {"II"};
        // The two flags passed here are expected back as perf true and dashed false.
        const WaveformInputs in = waveformInputsFrom(s, true, false);
        QVERIFY(in.pads);
        QCOMPARE(QString::fromStdString(in.rhythm), QStringLiteral("NSR"));
        QCOMPARE(in.hr, 78.0);
        QCOMPARE(in.rr, 16.0);
        QCOMPARE(in.spo2, 98.0);
        QCOMPARE(in.sbp, 118.0);
        QCOMPARE(in.etco2, 38.0);
        QVERIFY(in.pulses);
        QVERIFY(in.holding);
        QCOMPARE(in.quality, 0.7);
        // value_or(-1) makes an absent optional fail the comparison instead of throwing.
        QCOMPARE(in.ecg.st.value_or(-1), 0.3);
        QCOMPARE(in.ecg.vfAmp.value_or(-1), 0.4);
        QVERIFY(in.ecg.wide);
        QVERIFY(in.ecg.sine);
        QCOMPARE(in.ecg.uWave.value_or(-1), 0.2);
        QCOMPARE(in.ecg.tPeak.value_or(-1), 1.5);
        QVERIFY(in.artDamping == ArtDamping::Under);
        QCOMPARE(in.leadOff.size(), std::size_t{1});
        QVERIFY(in.perf);
        QVERIFY(!in.dashed);
    }
};

QTEST_MAIN(TraceDrawingTest)
#include "trace_drawing_test.moc"
