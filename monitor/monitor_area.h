#pragma once

#include <QWidget>

#include <array>

#include "monitor/core/trace_channel.h"
#include "monitor/core/waveform_generator.h"

namespace orv::monitor {

class TracePanel;

// The monitor proper: the ECG panel on top and, below it, the arterial, pleth,
// capnogram and respiration panels in a 2 × 2 grid. The rows share the height
// 1.4 : 1 and the grid's columns the width 1.2 : 1, with 8 px gaps. While the
// monitor alarm is on, the red glow around the ECG panel pulses here, in the
// gaps around it.
class MonitorArea : public QWidget {
    Q_OBJECT
  public:
    MonitorArea(const WaveformGenerator& generator, QWidget* parent = nullptr);

    TracePanel* panel(TraceChannel channel) const { return panels_[indexOf(channel)]; }
    // Position in the one-second pulse of the ECG alarm, 0..1.
    void setPulsePhase(double phase);
    // Opacity of the glow around the ECG panel now, 0 without an alarm.
    double glowStrength() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRegion glowRegion() const;

    std::array<TracePanel*, kTraceChannelCount> panels_{};
    double phase_ = 0;
    bool glowing_ = false;
};

}  // namespace orv::monitor
