#pragma once

#include <QFont>
#include <QWidget>

#include <array>

#include "monitor/monitor_readings.h"

class QScrollArea;

namespace orv::monitor {

class VitalTile;
class WarningChip;

// The vital-signs column beside the monitor: a head with its warning chips
// (carbon monoxide, apnoea) and the seven numeric tiles in a scrolling column.
class VitalsPanel : public QWidget {
    Q_OBJECT
  public:
    explicit VitalsPanel(QWidget* parent = nullptr);

    void setReadings(const MonitorReadings& readings);
    void setValuePx(double px);
    void setPulsePhase(double phase);

    VitalTile* tile(VitalKey key) const { return tiles_[static_cast<std::size_t>(key)]; }
    WarningChip* coChip() const { return coChip_; }
    WarningChip* apneaChip() const { return apneaChip_; }

  signals:
    void termRequested(const QString& termKey);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    double headHeight() const;
    void placeChildren();

    std::array<VitalTile*, kVitalCount> tiles_{};
    QScrollArea* scroll_ = nullptr;
    WarningChip* coChip_ = nullptr;
    WarningChip* apneaChip_ = nullptr;
    QFont titleFont_;
};

}  // namespace orv::monitor
