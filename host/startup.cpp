#include "host/startup.h"

#include "host/app_context.h"
#include "host/app_identity.h"
#include "host/asset_table.h"
#include "host/core/command_line.h"
#include "host/host_config.h"
#include "host/main_window.h"
#include "host/stack_thread.h"
#include "host/window_icon.h"

#include <QApplication>
#include <QFont>
#include <QProcess>
#include <QTimer>

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#endif

namespace orv::host {

namespace {

// The program has no console of its own on Windows; a terminal command
// borrows the console it was started from.
void useParentConsole() {
#ifdef _WIN32
    if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
        FILE* stream = nullptr;
        freopen_s(&stream, "CONOUT$", "w", stdout);
        freopen_s(&stream, "CONOUT$", "w", stderr);
    }
    // Replies and errors are UTF-8 (the range error is Chinese).
    SetConsoleOutputCP(CP_UTF8);
#endif
}

// Chinese text needs a CJK face; each system's own comes first where present.
void applyAppFont() {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei UI"),
                      QStringLiteral("PingFang SC"), QStringLiteral("Source Han Sans SC")});
    font.setPixelSize(14);
    QApplication::setFont(font);
}

// Starts a fresh copy of the program and ends this one.
void relaunch() {
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QProcess::startDetached(QCoreApplication::applicationFilePath(), args);
    QCoreApplication::quit();
}

void mountApplication(MainWindow& window, const ApplicationFactory& createApplication) {
    try {
        if (QWidget* application = createApplication(window)) window.mountApplication(application);
    } catch (const std::exception& e) {
        std::cerr << "挂载失败：" << e.what() << '\n';
    }
}

}  // namespace

int runHost(int argc, char** argv, const ApplicationFactory& createApplication) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!parseCommandLine(args).openWindow) {
        useParentConsole();
        return runCommandLine(args, std::cout, std::cerr).value_or(0);
    }

    applyAppIdentity(kHostConfig);
    QApplication app(argc, argv);
    applyAppFont();

    AppContext context;
    const StackThreadResult built = runOnStackThread(
        kContextStackBytes, [&context] { context = buildAppContext(kHostConfig, AssetTable::builtIn()); });
    if (built.status == StackThreadResult::Status::couldNotStart) {
        std::cerr << "unable to create thread with 8MiB stack\n";
        return kStartupFailureStatus;
    }
    if (built.status == StackThreadResult::Status::threw) {
        std::cerr << "creating the generated context panicked: " << built.message << '\n';
        return kStartupFailureStatus;
    }

    try {
        app.setStyleSheet(QString::fromStdString(context.styleSheet));
        MainWindow window(*context.config, iconFromSvg(QByteArray::fromStdString(context.iconSvg)));
        QObject::connect(&window, &MainWindow::reloadRequested, &app, relaunch);
        window.show();
        window.activateWindow();
        // The application is created from the event loop, so the boot layer
        // is painted while it is being built.
        if (createApplication) {
            QTimer::singleShot(
                0, &window, [&window, &createApplication] { mountApplication(window, createApplication); });
        }
        return app.exec();
    } catch (const std::exception& e) {
        std::cerr << "error while running the application: " << e.what() << '\n';
        return kStartupFailureStatus;
    }
}

}  // namespace orv::host
