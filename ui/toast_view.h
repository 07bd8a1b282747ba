#pragma once

#include <QLabel>

namespace orv::ui {

class AppShell;

// The one toast, centred near the top of the shell, over everything else.
// It shows the shell's toast and hides when the shell drops it; its colour
// follows the toast's kind through the "kind" property.
class ToastView : public QLabel {
    Q_OBJECT

  public:
    ToastView(AppShell& shell, QWidget* parent);

    // Places the toast within the parent's rectangle.
    void place();

  private:
    void refresh();

    AppShell& shell_;
};

}  // namespace orv::ui
