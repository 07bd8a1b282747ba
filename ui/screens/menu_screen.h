#pragma once

#include "ui/screens/screen_page.h"

namespace orv::ui {

// The home screen ("menu"), as far as it is built: the entries to the case
// library, the free-run picker and the records, and a direct start of a
// free run on VF at the current difficulty.
class MenuScreen : public ScreenPage {
    Q_OBJECT

  public:
    MenuScreen(AppShell& shell, QWidget* parent);
};

}  // namespace orv::ui
