/*
 * Gives every screen a style-sheet-painted background and a reference to the shell; the default
 * entered does nothing.
 */
#include "ui/screens/screen_page.h"

namespace orv::ui {

ScreenPage::ScreenPage(AppShell& shell, QWidget* parent) : QWidget(parent), shell_(shell) {
    setAttribute(Qt::WA_StyledBackground);
}

void ScreenPage::entered(QWidget*) {}

}  // namespace orv::ui
