/*
 * Creates every page, keyed by the screen names the shell switches on (for example "menu" and
 * "result"). The "cases" key gets a PendingScreen with its title and object name.
 */
#include "ui/screens/screen_set.h"

#include "ui/screens/game_screen.h"
#include "ui/screens/menu_screen.h"
#include "ui/screens/pending_screen.h"
#include "ui/screens/pick_screen.h"
#include "ui/screens/records_screen.h"
#include "ui/screens/result_screen.h"

namespace orv::ui {

std::map<std::string, ScreenPage*> createScreens(AppShell& shell, QWidget* parent) {
    return {
        {"menu", new MenuScreen(shell, parent)},
        {"pick", new PickScreen(shell, parent)},
        {"cases", new PendingScreen(shell, QStringLiteral("病例库"), "casesScreen", parent)},
        {"stats", new RecordsScreen(shell, parent)},
        {"game", new GameScreen(shell, parent)},
        {"result", new ResultScreen(shell, parent)},
    };
}

}  // namespace orv::ui
