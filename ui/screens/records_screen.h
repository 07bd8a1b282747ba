#pragma once

#include "ui/screens/screen_page.h"

namespace orv::ui {

// A menu screen whose content is not built yet ("cases", "stats"): its
// heading and the way back to the menu.
class RecordsScreen : public ScreenPage {
    Q_OBJECT

  public:
    RecordsScreen(AppShell& shell, const QString& heading, const char* objectName, QWidget* parent);
};

}  // namespace orv::ui
