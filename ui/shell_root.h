#pragma once

#include "ui/app_shell.h"
#include "ui/overlay_layer.h"
#include "ui/screens/screen_page.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <map>
#include <memory>
#include <string>

class QStackedWidget;

namespace orv::ui {

class LiveRegion;
class ToastView;

// Whatever the shell's dependencies live in (clocks, store, speech,
// controllers); the root keeps it until the shell is gone.
struct ShellResources {
    virtual ~ShellResources() = default;
};

// The shell's root widget, mounted into the window's application area: the
// screen switch (one page per screen key), the overlay layer with its dimmed
// backdrop, the toast and the two live regions. It owns the
// AppShell, starts it, and feeds it Escape and the window's visibility.
class ShellRoot : public QWidget {
    Q_OBJECT

  public:
    ShellRoot(AppShell::Deps deps, std::unique_ptr<ShellResources> resources = {}, QWidget* parent = nullptr);
    ~ShellRoot() override;

    AppShell& shell() { return *shell_; }
    QStackedWidget* screens() const { return stack_; }
    ScreenPage* page(const std::string& key) const;
    OverlayLayer* overlayLayer() const { return overlays_; }
    ToastView* toastView() const { return toast_; }
    LiveRegion* announcer() const { return announcer_; }
    LiveRegion* logRegion() const { return logRegion_; }

  signals:
    // The home screen has been painted for the first time.
    void homePainted();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void switchScreen(const QString& key, const QString& previous);
    void applyMark(const QString& mark, bool on);
    void watchWindow();
    bool escapePressed();

    // Declared first so that it is released last, after the shell.
    std::unique_ptr<ShellResources> resources_;
    std::unique_ptr<AppShell> shell_;
    QStackedWidget* stack_;
    std::map<std::string, ScreenPage*> pages_;
    OverlayLayer* overlays_;
    ToastView* toast_;
    LiveRegion* announcer_;
    LiveRegion* logRegion_;
    QPointer<QWidget> markedWindow_;
    QPointer<QWindow> watchedWindow_;
    bool homePainted_ = false;
};

}  // namespace orv::ui
