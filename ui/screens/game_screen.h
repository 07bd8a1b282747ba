#pragma once

#include "ui/screens/screen_page.h"

#include <array>
#include <string>

class QLabel;
class QVBoxLayout;

namespace orv::monitor {
class MonitorPanel;
}

namespace orv::ui {

// The run screen ("game"), as far as it is built: the top bar with rhythm,
// run time and vital signs and the "✕" that leaves the run, the bedside
// monitor, and a few bedside actions that go through the shell like every
// control.
class GameScreen : public ScreenPage {
    Q_OBJECT

  public:
    GameScreen(AppShell& shell, QWidget* parent);

    // The bedside monitor, which the shell drives every frame.
    monitor::MonitorPanel* monitor() const { return monitor_; }

  private:
    void refresh();

    QLabel* rhythm_;
    QLabel* clock_;
    QLabel* vitals_;
    QVBoxLayout* monitorArea_;
    monitor::MonitorPanel* monitor_ = nullptr;
    // What the labels show, to skip rebuilding unchanged text every frame.
    std::array<double, 6> shown_{};
    std::string shownRhythm_;
};

}  // namespace orv::ui
