#pragma once

#include <QFont>
#include <QWidget>

#include "monitor/monitor_readings.h"

namespace orv::monitor {

class TermButton;

// One numeric tile of the vital-signs column: a dim label row (label, unit
// and, where the sign has a term card, a "?" button) over the value in bold
// tabular digits. A warn or bad value sits in a tinted box that blinks once
// per second. The tile's identifier is "v-{key}".
class VitalTile : public QWidget {
    Q_OBJECT
  public:
    explicit VitalTile(const VitalTileDef& def, QWidget* parent = nullptr);

    void setReading(const VitalReading& reading);
    // Value size in layout pixels (it follows the window height).
    void setValuePx(double px);
    // Position in the one-second blink, 0..1.
    void setPulsePhase(double phase);

    QString key() const;
    QString label() const { return label_; }
    QString value() const { return reading_.value; }
    QString unit() const { return reading_.unit; }
    VitalMark mark() const { return reading_.mark; }
    // Opacity of the value box in the current blink.
    double valueOpacity() const;
    TermButton* termButton() const { return term_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void termRequested(const QString& termKey);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void updateFonts();
    double labelRowHeight() const;
    QRectF valueBox() const;
    void placeButton();

    const VitalTileDef& def_;
    QString label_;
    VitalReading reading_;
    TermButton* term_ = nullptr;
    double valuePx_ = 20;
    double phase_ = 0;
    QFont labelFont_, valueFont_;
    double digitWidth_ = 0;  // the widest digit of the value font: every digit takes this much
};

}  // namespace orv::monitor
