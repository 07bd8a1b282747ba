#pragma once

#include <map>
#include <string>

class QWidget;

namespace orv::ui {

class AppShell;
class ScreenPage;

// One page per screen key, each built for the shell. A screen's own issue
// replaces its placeholder class here.
std::map<std::string, ScreenPage*> createScreens(AppShell& shell, QWidget* parent);

}  // namespace orv::ui
