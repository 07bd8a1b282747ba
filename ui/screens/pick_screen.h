#pragma once

#include "ui/screens/screen_page.h"

#include <QVector>

class QButtonGroup;
class QGridLayout;

namespace orv::ui {

class CardButton;

// The free-run picker ("pick"): the 19 rhythms in catalogue order, each with
// its name in its colour and its hint, the five difficulties as
// "{label} · {note}", and the ways out: back to the menu, the tutorial on the
// chosen rhythm, or the run itself. The chosen rhythm and difficulty are the
// shell's.
class PickScreen : public ScreenPage {
    Q_OBJECT

  public:
    PickScreen(AppShell& shell, QWidget* parent);
    void entered(QWidget* previous) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeRhythms();
    void showChoice();

    QButtonGroup* rhythms_;
    QButtonGroup* difficulties_;
    QVector<CardButton*> rhythmCards_;
    QGridLayout* grid_;
    int columns_ = 0;
};

}  // namespace orv::ui
