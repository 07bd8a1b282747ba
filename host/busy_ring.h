#pragma once

#include <QWidget>

class QVariantAnimation;

namespace orv::host {

// The boot layer's spinning ring: a faint full circle with a bright top
// edge, one turn per second, turning only while visible.
class BusyRing : public QWidget {
    Q_OBJECT

  public:
    explicit BusyRing(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Current rotation in degrees, 0..360.
    qreal angle() const { return angle_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QVariantAnimation* spin_;
    qreal angle_ = 0;
};

}  // namespace orv::host
