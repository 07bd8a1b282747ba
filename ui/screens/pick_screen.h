#pragma once

#include "ui/screens/screen_page.h"

class QComboBox;

namespace orv::ui {

// The free-run picker ("pick"), as far as it is built: the rhythm and the
// difficulty of the next free run, and its start.
class PickScreen : public ScreenPage {
    Q_OBJECT

  public:
    PickScreen(AppShell& shell, QWidget* parent);
    void entered(QWidget* previous) override;

  private:
    QComboBox* rhythm_;
    QComboBox* difficulty_;
};

}  // namespace orv::ui
