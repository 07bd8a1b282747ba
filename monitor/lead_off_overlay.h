#pragma once

#include <QPixmap>
#include <QWidget>

namespace orv::monitor {

// "导联线脱落" over the whole ECG trace while the monitor has no leads: a dark
// red veil with glowing text. It lets every click through.
class LeadOffOverlay : public QWidget {
    Q_OBJECT
  public:
    explicit LeadOffOverlay(QWidget* parent = nullptr);

    static QString text();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void renderText();

    QPixmap textImage_;  // the glowing text, drawn once per size
};

}  // namespace orv::monitor
