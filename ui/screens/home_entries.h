#pragma once

#include <QFrame>

namespace orv::ui {

class AppShell;
class CardButton;

// The home screen's four tiles ("主要入口"): case library, learning
// centre, progress, multiplayer.
class HomeTiles : public QFrame {
    Q_OBJECT

  public:
    HomeTiles(AppShell& shell, QWidget* parent);
    // The case count in the library tile's note may have changed.
    void refresh();

  private:
    AppShell& shell_;
    CardButton* cases_ = nullptr;
};

// The home screen's quick entries ("快捷入口"): daily case, endless mode,
// timed challenge, free run, records, platform, quick reference. An entry
// whose run mode is not available yet is disabled.
class QuickEntries : public QFrame {
    Q_OBJECT

  public:
    QuickEntries(AppShell& shell, QWidget* parent);
};

}  // namespace orv::ui
