#pragma once

#include "ui/screens/screen_page.h"

#include <QPixmap>

class QLabel;
class QPushButton;

namespace orv::ui {

// The result screen ("result"), as far as it is built: a card over the
// frozen game screen with the outcome and its reason, the way back to the
// menu and another round at the same difficulty.
class ResultScreen : public ScreenPage {
    Q_OBJECT

  public:
    ResultScreen(AppShell& shell, QWidget* parent);
    void entered(QWidget* previous) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap frozen_;
    QLabel* title_;
    QLabel* reason_;
    QPushButton* again_;
};

}  // namespace orv::ui
