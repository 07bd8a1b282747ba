#pragma once

#include "ui/screens/screen_page.h"

class QCheckBox;

namespace orv::monitor {
class MonitorPanel;
}

namespace orv::ui {

class BusyBar;
class ControlBand;
class GuidedHintBar;
class RescueChecklist;
class ShockFlash;
class TopBar;

// The run screen ("game"): the top bar, the work area with the bedside
// monitor, the band of controls, and the layers floating over them: the
// rescue checklist, the busy bar of a timed action, the guided hint bar and
// the shock flash. Everything is drawn from the shell's snapshot and state.
class GameScreen : public ScreenPage {
    Q_OBJECT

  public:
    GameScreen(AppShell& shell, QWidget* parent);
    void entered(QWidget* previous) override;

    // The bedside monitor, which the shell drives every frame.
    monitor::MonitorPanel* monitor() const { return monitor_; }
    TopBar* topBar() const { return topBar_; }
    RescueChecklist* checklist() const { return checklist_; }
    BusyBar* busyBar() const { return busy_; }
    GuidedHintBar* hintBar() const { return hint_; }
    ShockFlash* flash() const { return flash_; }
    QWidget* workArea() const { return workArea_; }
    bool checklistShown() const { return checklistShown_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void bindMonitor();
    void refresh();
    void setChecklistShown(bool shown);
    void toggleChecklist();
    void placeLayers();
    bool flashSafe() const;

    TopBar* topBar_;
    QWidget* workArea_;
    ControlBand* controls_;
    RescueChecklist* checklist_;
    BusyBar* busy_;
    GuidedHintBar* hint_;
    ShockFlash* flash_;
    monitor::MonitorPanel* monitor_ = nullptr;
    bool checklistShown_ = false;
    bool narrow_ = false;
};

}  // namespace orv::ui
