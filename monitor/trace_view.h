#pragma once

#include <QWidget>

#include <cstdint>

#include "monitor/core/trace_channel.h"
#include "monitor/core/waveform_generator.h"
#include "monitor/trace_renderer.h"

namespace orv::monitor {

// One drawing surface of the monitor: shows a channel of the generator. It
// repaints at most once per frame, and only when the trace moved or the way
// it is drawn changed; hidden, it costs nothing.
class TraceView : public QWidget {
    Q_OBJECT
  public:
    TraceView(const WaveformGenerator& generator, TraceChannel channel, QWidget* parent = nullptr);

    // Once per frame, after the generator's update: schedules a repaint when needed.
    void refresh(bool pads);

    TraceChannel channel() const { return renderer_.channel(); }
    const TraceRenderer& renderer() const { return renderer_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    TraceDrawMode currentMode(bool pads) const;

    const WaveformGenerator& generator_;
    TraceRenderer renderer_;
    TraceDrawMode mode_;
    std::uint64_t drawnSamples_ = ~std::uint64_t{0};
    TraceDrawMode drawnMode_;
};

}  // namespace orv::monitor
