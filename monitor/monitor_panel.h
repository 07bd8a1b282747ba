#pragma once

#include <QWidget>

#include <array>

#include "engine/run_snapshot.h"
#include "monitor/core/trace_channel.h"
#include "monitor/core/waveform_generator.h"
#include "monitor/monitor_readings.h"
#include "monitor/pressure_format.h"

namespace orv::monitor {

class AlarmBanner;
class MonitorArea;
class TracePanel;
class VitalsPanel;

// The left part of the resuscitation screen: the bedside monitor with its five
// live traces, the vital-signs column beside it and the alarm banner. It owns
// the waveform generator; the shell feeds it once per frame with the run's
// snapshot and forwards the compressions and shocks of the run. It changes no
// run state: its only requests are the term cards of the "?" buttons.
class MonitorPanel : public QWidget {
    Q_OBJECT
  public:
    explicit MonitorPanel(QWidget* parent = nullptr);
    ~MonitorPanel() override;

    WaveformGenerator& generator() { return generator_; }
    void setPressureUnit(PressureUnit unit);
    void setDisplayModes(bool reducedMotion, bool colorBlind);
    // One frame: feeds the generator with the inputs built from the snapshot
    // and refreshes every display.
    void frame(double dt, const RunSnapshot& snapshot);
    void onPress();
    void onShock();
    // At every run start: empty traces, no alarm.
    void reset();

    PressureUnit pressureUnit() const { return unit_; }
    // The parts, for the tutorial's pointers and for tests.
    TracePanel* tracePanel(TraceChannel channel) const;
    VitalsPanel* vitalsPanel() const { return vitals_; }
    AlarmBanner* alarmBanner() const { return banner_; }
    // The alarm tier sounding on the last frame: 0 none, 1 or 2.
    int alarmTier() const { return tier_; }

  signals:
    void termRequested(const QString& termKey);
    // 0 none, 1, 2: the shell tints the page while tier 2 sounds.
    void alarmTierChanged(int tier);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void applyReadings(const MonitorReadings& readings);
    void placeChildren();
    void setTier(int tier);

    WaveformGenerator generator_;
    MonitorArea* area_ = nullptr;
    VitalsPanel* vitals_ = nullptr;
    AlarmBanner* banner_ = nullptr;
    PressureUnit unit_ = PressureUnit::MmHg;
    bool reducedMotion_ = false;
    bool colorBlind_ = false;
    double clock_ = 0;  // frame time since the last reset, for the blinking
    MonitorReadings shown_;
    bool anyShown_ = false;
    int tier_ = 0;
};

}  // namespace orv::monitor
