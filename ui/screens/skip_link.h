#pragma once

#include <QPointer>
#include <QPushButton>

namespace orv::ui {

// "跳到主要内容": the first stop of a screen's keyboard order. It takes no
// room and shows only while the keyboard has put the focus on it; pressing it moves the focus to
// the screen's main content. Built before the page's other widgets, so that
// it comes first in the keyboard order.
class SkipLink : public QPushButton {
    Q_OBJECT

  public:
    explicit SkipLink(QWidget* page);
    void setTarget(QWidget* mainContent);
    QWidget* target() const { return main_; }

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void jump();
    void tuck();

    QPointer<QWidget> main_;
};

}  // namespace orv::ui
