#pragma once

#include <QLabel>

namespace orv::ui {

// A label that assistive technology reads out when its text changes: the
// shell's announcements and its last log line. It takes no room on screen.
class LiveRegion : public QLabel {
    Q_OBJECT

  public:
    LiveRegion(const QString& name, QWidget* parent);

    void say(const QString& text);
};

}  // namespace orv::ui
