#pragma once

#include <QAbstractButton>

namespace orv::monitor {

// The small round "?" beside a vital sign that opens its term card.
class TermButton : public QAbstractButton {
    Q_OBJECT
  public:
    TermButton(QString termKey, QWidget* parent = nullptr);

    QString termKey() const { return termKey_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QString termKey_;
    bool hovered_ = false;
};

}  // namespace orv::monitor
