#pragma once

#include "ui/screens/screen_page.h"

#include <QPixmap>

namespace orv::ui {

class ResultCard;

// The result screen ("result"): the frozen game screen under a dimmed layer
// with the result card in the middle, at most 680 px (92 % of the width)
// wide and 88 % of the height high; the card scrolls.
class ResultScreen : public ScreenPage {
    Q_OBJECT

  public:
    ResultScreen(AppShell& shell, QWidget* parent);
    void entered(QWidget* previous) override;
    ResultCard* card() const { return card_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeCard();

    QPixmap frozen_;
    QWidget* dim_;
    ResultCard* card_;
};

}  // namespace orv::ui
