#pragma once

#include "host/boot_layer.h"
#include "host/host_config.h"

#include <QMainWindow>
#include <QPointer>

class QIcon;

namespace orv::host {

// The one window, "main": an application area, empty and dark until the
// application is mounted, under the boot layer.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    MainWindow(const HostConfig& config, const QIcon& icon, BootTimings bootTimings = {},
               QWidget* parent = nullptr);

    // Puts the application's root widget into the application area (the
    // window takes ownership, a previous one is deleted) and lets the boot
    // layer fade out.
    void mountApplication(QWidget* application);

    QWidget* applicationArea() const { return applicationArea_; }
    // The mounted application, or null.
    QWidget* application() const { return application_; }
    // The boot layer while it exists; null once it has been removed.
    BootLayer* bootLayer() const { return bootLayer_; }

  signals:
    // The learner asked to reload after a failed start.
    void reloadRequested();

  private:
    QWidget* applicationArea_;
    QPointer<QWidget> application_;
    QPointer<BootLayer> bootLayer_;
};

}  // namespace orv::host
