#pragma once

#include <QWidget>

namespace orv::ui {

class AppShell;

// One screen of the shell's screen switch. A screen reads the shell and calls
// its operations; it keeps no run state of its own.
class ScreenPage : public QWidget {
    Q_OBJECT

  public:
    ScreenPage(AppShell& shell, QWidget* parent);

    // The screen has just become the current one. `previous` is the page it
    // replaced, still laid out as it was (the result card is drawn over the
    // frozen game screen); null at start.
    virtual void entered(QWidget* previous);

  protected:
    AppShell& shell_;
};

}  // namespace orv::ui
