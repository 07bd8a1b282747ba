#pragma once

#include <functional>

class QWidget;

namespace orv::host {

class MainWindow;

// Exit status of every start-up failure.
inline constexpr int kStartupFailureStatus = 101;

// Creates the application's root widget (the AppShell's) for the shown
// window. An exception leaves the boot layer in place, which then offers
// a reload.
using ApplicationFactory = std::function<QWidget*(MainWindow& window)>;

// The program: answers a terminal host command, or builds the start-up
// context on its own thread, opens the window, mounts what `createApplication`
// gives once the boot layer is on screen, and runs until the window closes.
int runHost(int argc, char** argv, const ApplicationFactory& createApplication = {});

}  // namespace orv::host
