#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "monitor/core/trace_channel.h"
#include "monitor/core/waveform_generator.h"

namespace orv::monitor {

class LeadOffOverlay;
class TraceView;

// What one trace panel shows besides its live numbers.
struct TracePanelSpec {
    TraceChannel channel = TraceChannel::Ecg;
    QString title;       // bold, at the left of the head
    QString tag;         // boxed after the title; empty: none
    QString note;        // dim, right-aligned; when set the reading sits after the tag
    QString canvasName;  // identifier of the drawing surface
    bool leadOffOverlay = false;
    bool legend = false;  // the dash legend under the head in colour-blind mode
};

// One panel of the monitor: a head with the title and the panel's reading,
// the trace's drawing surface filling the rest, and for the ECG the lead-off
// overlay and the monitor's own alarm (a pulsing red border and a blinking
// tag at the top right).
class TracePanel : public QWidget {
    Q_OBJECT
  public:
    TracePanel(const WaveformGenerator& generator, TracePanelSpec spec, QWidget* parent = nullptr);

    void setReading(const QString& reading);
    QString reading() const { return reading_; }
    void setCanvasDescription(const QString& description);
    // Without a connected monitor the lead-off overlay covers the trace.
    void setConnected(bool connected);
    void setLegendShown(bool shown);
    // The monitor alarm and its tag; `phase` (0..1) is the position in the
    // one-second pulse.
    void setAlarm(bool on, const QString& tag);
    void setPulsePhase(double phase);

    bool alarmOn() const { return alarmOn_; }
    QString alarmTag() const { return alarmTag_; }
    // Opacity of the alarm tag in the current blink, and of the border.
    double tagOpacity() const;
    double borderAlpha() const;

    TraceView* traceView() const { return view_; }
    LeadOffOverlay* leadOffOverlay() const { return overlay_; }
    static QStringList legendLines();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void updateFonts();
    void placeChildren();
    double headHeight() const;
    double legendHeight() const;
    QRectF tagRect() const;
    void updateFrame();

    TracePanelSpec spec_;
    TraceView* view_ = nullptr;
    LeadOffOverlay* overlay_ = nullptr;
    QString reading_;
    bool legendShown_ = false;
    bool alarmOn_ = false;
    QString alarmTag_;
    double phase_ = 0;
    QFont titleFont_, headFont_, tagFont_, legendFont_, alarmFont_;
};

}  // namespace orv::monitor
