#pragma once

#include "engine/run_snapshot.h"

#include <QFrame>
#include <QPointer>

class QGraphicsOpacityEffect;
class QLabel;
class QTimer;
class QVariantAnimation;

namespace orv::ui {

// The timed bedside action in progress: a rounded bar filled to its progress,
// reading "{label} {pct}%". Hidden while the run has none.
class BusyBar : public QFrame {
    Q_OBJECT

  public:
    explicit BusyBar(QWidget* parent);
    void showBusy(const std::optional<BusyProgress>& busy);
    QLabel* text() const { return text_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeFill();

    QFrame* fill_;
    QLabel* text_;
    double progress_ = -1;
};

// The guided difficulty's hint line with its blinking dot.
class GuidedHintBar : public QFrame {
    Q_OBJECT

  public:
    explicit GuidedHintBar(QWidget* parent);
    void setHint(const QString& text);
    QLabel* text() const { return text_; }
    // Reduced motion keeps the dot still.
    void setBlinking(bool on);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QLabel* dot_;
    QLabel* text_;
    QTimer* blink_;
    bool blinking_ = true;
};

// The shock flash: a white layer over the whole screen that fades from 80 %
// to nothing, over 0.45 s, or 1.4 s with the flash-safety setting.
class ShockFlash : public QFrame {
    Q_OBJECT

  public:
    explicit ShockFlash(QWidget* parent);
    void flash(bool flashSafe);
    // The opacity now, 0..1.
    double opacity() const;

  private:
    QGraphicsOpacityEffect* effect_;
    QVariantAnimation* fade_;
};

}  // namespace orv::ui
