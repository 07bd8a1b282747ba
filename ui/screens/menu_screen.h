#pragma once

#include "ui/screens/screen_page.h"

class QLabel;
class QPushButton;

namespace orv::ui {

class CardButton;
class HomeTiles;
class StatusCard;

// The home screen ("menu"), top to bottom: the header with the learning
// centre and settings, the hero with its call to action (continue the newest
// save, or the tutorial when there is none) and the way to the case library,
// the day's status card, the four tiles, the quick entries and the footer.
class MenuScreen : public ScreenPage {
    Q_OBJECT

  public:
    MenuScreen(AppShell& shell, QWidget* parent);
    void entered(QWidget* previous) override;

  private:
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildHero(QWidget* parent);
    QWidget* buildFooter(QWidget* parent);
    // Texts that depend on the store and the record.
    void refresh();
    void callToAction();

    QLabel* lede_ = nullptr;
    CardButton* cta_ = nullptr;
    StatusCard* status_ = nullptr;
    HomeTiles* tiles_ = nullptr;
    bool hasSave_ = false;
};

}  // namespace orv::ui
