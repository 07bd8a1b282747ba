/*
 * Builds the window from the host config and stacks the boot layer over an empty application area.
 * mountApplication later puts the application's widget into that area and dismisses the boot
 * layer. The boot layer asks through a callback whether anything is mounted yet. Its reload
 * request is passed on as the window's own signal.
 */
#include "host/main_window.h"

#include <QIcon>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv::host {

MainWindow::MainWindow(const HostConfig& config, const QIcon& icon, BootTimings bootTimings, QWidget* parent)
    : QMainWindow(parent) {
    const WindowConfig& w = config.window;
    setObjectName(QString::fromUtf8(w.label.data(), static_cast<qsizetype>(w.label.size())));
    setWindowTitle(QString::fromUtf8(w.title.data(), static_cast<qsizetype>(w.title.size())));
    setWindowIcon(icon);
    resize(w.width, w.height);
    setMinimumSize(w.minWidth, w.minHeight);
    // Fixing the size pins both the minimum and the maximum at width by height, so a non-resizable
    // window ignores minWidth and minHeight.
    if (!w.resizable) setFixedSize(w.width, w.height);

    auto* page = new QWidget(this);
    page->setObjectName("page");
    auto* stack = new QStackedLayout(page);
    // StackAll keeps the application area visible beneath the boot layer instead of showing only
    // the current widget.
    stack->setStackingMode(QStackedLayout::StackAll);

    applicationArea_ = new QWidget(page);
    applicationArea_->setObjectName("appArea");
    applicationArea_->setAttribute(Qt::WA_StyledBackground);
    auto* areaLayout = new QVBoxLayout(applicationArea_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    stack->addWidget(applicationArea_);

    // The callback reads the QPointer, so it reports true before the first mount and again if the
    // mounted widget is later destroyed.
    bootLayer_ = new BootLayer([this] { return application_.isNull(); }, bootTimings, page);
    connect(bootLayer_, &BootLayer::reloadRequested, this, &MainWindow::reloadRequested);
    stack->addWidget(bootLayer_);
    stack->setCurrentWidget(bootLayer_);

    setCentralWidget(page);
}

void MainWindow::mountApplication(QWidget* application) {
    if (!application) return;
    // Deleting through the QPointer removes the previous widget; on the first mount it holds null
    // and the delete does nothing.
    delete application_.data();
    application_ = application;
    applicationArea_->layout()->addWidget(application);
    application->show();
    if (bootLayer_) bootLayer_->dismiss();
}

}  // namespace orv::host
