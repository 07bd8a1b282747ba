#pragma once

#include <QFrame>

namespace orv::ui {

class AppShell;

// The band of bedside controls under the work area ("抢救操作（物理操作与药物面板）"),
// as far as it is built: compressions, pads, charge, shock and adrenaline,
// each through the shell like every control. Adrenaline goes the drug
// panel's way, so it ticks the checklist.
class ControlBand : public QFrame {
    Q_OBJECT

  public:
    ControlBand(AppShell& shell, QWidget* parent);
};

}  // namespace orv::ui
