#pragma once

#include <QFrame>

namespace orv::ui {

class AppShell;

// The card of an overlay whose own dialog is not built yet: its key, what it
// was opened with (term key, mistake id, branch question) and a close button.
class PlaceholderOverlay : public QFrame {
    Q_OBJECT

  public:
    PlaceholderOverlay(AppShell& shell, const QString& key, QWidget* parent);
};

}  // namespace orv::ui
