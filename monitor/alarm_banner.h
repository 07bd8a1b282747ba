#pragma once

#include <QFont>
#include <QWidget>

namespace orv::monitor {

// The alarm banner: shown while the monitor is connected and the run reports
// alarm reasons. "危重报警" in red for tier 2, "报警" in amber otherwise, the
// first three reasons, and "已静音" while the alarm is muted. It slides in
// over 0.18 s of frame time and lets clicks through.
class AlarmBanner : public QWidget {
    Q_OBJECT
  public:
    explicit AlarmBanner(QWidget* parent = nullptr);

    // The banner's content; `shown` false hides it.
    void setAlarm(bool shown, int tier, const QString& reasons, bool muted);
    // Advances the slide-in by dt seconds.
    void advance(double dt);
    // Places the banner with its top right corner at `topRight` and at most
    // `maxWidth` wide.
    void place(QPoint topRight, int maxWidth);

    int tier() const { return tier_; }
    QString title() const;
    QString reasons() const { return reasons_; }
    bool muted() const { return muted_; }
    // 0 when the banner has just appeared, 1 once it has slid in.
    double slideProgress() const { return slide_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void updateFonts();
    QString bodyText() const;
    int heightFor(int width) const;

    int tier_ = 1;
    QString reasons_;
    bool muted_ = false;
    double slide_ = 1;
    QPoint topRight_;
    int maxWidth_ = 360;
    QFont titleFont_, textFont_, mutedFont_;
};

}  // namespace orv::monitor
