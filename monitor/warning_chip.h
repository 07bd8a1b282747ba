#pragma once

#include <QColor>
#include <QWidget>

namespace orv::monitor {

// A small rounded chip in a panel head that warns of something the numbers
// hide; its tooltip explains it.
class WarningChip : public QWidget {
    Q_OBJECT
  public:
    WarningChip(QColor border, QColor text, const QString& toolTip, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor border_;
    QColor textColour_;
    QString text_;
};

}  // namespace orv::monitor
