/*
 * Builds the monitor side of the screen and drives it once per frame. frame feeds the generator
 * from the snapshot, advances its own clock for the blink phase, derives the readings and the
 * alarm tier, and, only while visible, pushes the readings to the panels, passes the phase to the
 * area and the vitals, advances the banner and refreshes each trace view. applyReadings skips work
 * when the readings equal the last set applied, and setTier emits only on change. placeChildren
 * picks a side-by-side or stacked layout from the top window's width.
 */
#include "monitor/monitor_panel.h"

#include <algorithm>
#include <cmath>

#include "monitor/alarm_banner.h"
#include "monitor/monitor_area.h"
#include "monitor/panel_frame.h"
#include "monitor/snapshot_inputs.h"
#include "monitor/trace_panel.h"
#include "monitor/trace_view.h"
#include "monitor/vitals_panel.h"

namespace orv::monitor {

namespace {
constexpr int kVitalsWidth = 224;
constexpr int kStackBelowWidth = 900;  // narrower windows stack the monitor over the vital signs
constexpr int kMinStackedRow = 96;
// The banner keeps 12 px from the right edge; its top sits where the work
// area's second row of content starts under the screen's top bar.
constexpr int kBannerRight = 12;
constexpr int kBannerTop = 38;
constexpr int kBannerMaxWidth = 360;
constexpr double kBannerMaxShare = 0.55;
}  // namespace

MonitorPanel::MonitorPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("monitorPanel"));
    // generator_ is a member built before this body runs, so the area and its panels can be given
    // a reference to it here.
    area_ = new MonitorArea(generator_, this);
    vitals_ = new VitalsPanel(this);
    banner_ = new AlarmBanner(this);
    connect(vitals_, &VitalsPanel::termRequested, this, &MonitorPanel::termRequested);
    generator_.reset();
    // Readings of an empty snapshot fill the displays before the first frame; anyShown_ is still
    // false, so they are applied in full.
    applyReadings(readingsFrom(RunSnapshot{}, unit_));
}

MonitorPanel::~MonitorPanel() = default;

TracePanel* MonitorPanel::tracePanel(TraceChannel channel) const {
    return area_->panel(channel);
}

void MonitorPanel::setPressureUnit(PressureUnit unit) {
    unit_ = unit;
}

void MonitorPanel::setDisplayModes(bool reducedMotion, bool colorBlind) {
    reducedMotion_ = reducedMotion;
    colorBlind_ = colorBlind;
    area_->panel(TraceChannel::Ecg)->setLegendShown(colorBlind);
}

void MonitorPanel::onPress() {
    generator_.onPress();
}

void MonitorPanel::onShock() {
    generator_.onShock();
}

void MonitorPanel::reset() {
    generator_.reset();
    clock_ = 0;
    banner_->setAlarm(false, 1, {}, false);
    // Emits alarmTierChanged(0) only if a tier was sounding.
    setTier(0);
}

void MonitorPanel::frame(double dt, const RunSnapshot& snapshot) {
    generator_.update(dt, waveformInputsFrom(snapshot, reducedMotion_, colorBlind_));
    // Only a finite, positive dt advances the blink clock.
    if (std::isfinite(dt) && dt > 0) clock_ += dt;
    const MonitorReadings readings = readingsFrom(snapshot, unit_);
    // The tier is tracked even while hidden, so the shell's tint follows alarms shown off screen.
    setTier(readings.soundingTier);
    // Off screen nothing is drawn; the traces keep being sampled.
    if (!isVisible()) return;

    applyReadings(readings);
    // Fractional part of the clock, so the pulse repeats each second: clock 3.7 gives phase 0.7.
    const double phase = clock_ - std::floor(clock_);
    area_->setPulsePhase(phase);
    vitals_->setPulsePhase(phase);
    banner_->advance(dt);
    for (std::size_t i = 0; i < kTraceChannelCount; ++i)
        area_->panel(static_cast<TraceChannel>(i))->traceView()->refresh(snapshot.pads);
}

void MonitorPanel::applyReadings(const MonitorReadings& r) {
    // anyShown_ forces the first call through even when the readings equal the default-built
    // shown_.
    if (anyShown_ && r == shown_) return;
    TracePanel* ecg = area_->panel(TraceChannel::Ecg);
    ecg->setReading(r.ecgHr);
    ecg->setCanvasDescription(r.ecgDescription);
    ecg->setConnected(r.connected);
    ecg->setAlarm(r.monitorAlarm, r.alarmTag);
    TracePanel* art = area_->panel(TraceChannel::Art);
    art->setReading(r.artReading);
    art->setCanvasDescription(r.artDescription);
    TracePanel* pleth = area_->panel(TraceChannel::Pleth);
    pleth->setReading(r.plethReading);
    pleth->setCanvasDescription(r.plethDescription);
    area_->panel(TraceChannel::Etco2)->setReading(r.co2Reading);
    area_->panel(TraceChannel::Resp)->setReading(r.respReading);
    vitals_->setReadings(r);
    banner_->setAlarm(r.bannerShown, r.bannerTier, r.bannerReasons, r.bannerMuted);
    shown_ = r;
    anyShown_ = true;
}

void MonitorPanel::setTier(int tier) {
    if (tier == tier_) return;
    tier_ = tier;
    emit alarmTierChanged(tier);
}

void MonitorPanel::placeChildren() {
    const QWidget* top = window();
    // The layout follows the top window's size rather than this widget's; without a window it
    // falls back to its own.
    const int windowWidth = top != nullptr ? top->width() : width();
    const int windowHeight = top != nullptr ? top->height() : height();
    const int gap = static_cast<int>(kPanelGap);
    if (windowWidth >= kStackBelowWidth) {
        // With width 1200: the monitor gets 1200 − 224 − 8 = 968 px and the vitals column the
        // remaining 224. The max keeps a narrow panel from producing a negative width.
        const int monitorW = std::max(0, width() - kVitalsWidth - gap);
        area_->setGeometry(0, 0, monitorW, height());
        vitals_->setGeometry(monitorW + gap, 0, width() - monitorW - gap, height());
    } else {
        // With height 500: the vitals get (492 × 2) / 5 = 196 px and the monitor 500 − 196 − 8 =
        // 296, each at least 96 px.
        const int vitalsH = std::max(kMinStackedRow, (height() - gap) * 2 / 5);
        const int monitorH = std::max(kMinStackedRow, height() - vitalsH - gap);
        area_->setGeometry(0, 0, width(), monitorH);
        vitals_->setGeometry(0, monitorH + gap, width(), vitalsH);
    }
    // Values follow the window height: 2.2 % of it, from 15 px to 24 px.
    vitals_->setValuePx(std::clamp(0.022 * windowHeight, 15.0, 24.0));
    // The banner is at most 360 px wide and never wider than 55 % of the window: a 600 px window
    // gives 330.
    const int maxWidth =
        std::min(kBannerMaxWidth, static_cast<int>(kBannerMaxShare * static_cast<double>(windowWidth)));
    // The anchor point is the banner's top right corner, 12 px in from the right edge and 38 px
    // down.
    banner_->place(QPoint(width() - kBannerRight, kBannerTop), maxWidth);
}

void MonitorPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

}  // namespace orv::monitor
