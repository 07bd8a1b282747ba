#pragma once

#include "ui/screens/screen_page.h"

namespace orv::ui {

// A menu screen whose content is built elsewhere and not yet here (the case
// library): its heading and the way back to the menu.
class PendingScreen : public ScreenPage {
    Q_OBJECT

  public:
    PendingScreen(AppShell& shell, const QString& heading, const char* objectName, QWidget* parent);
};

}  // namespace orv::ui
