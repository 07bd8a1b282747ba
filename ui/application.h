#pragma once

#include <QString>

class QWidget;

namespace orv::ui {

// What the program hands the application when its window is ready.
struct ApplicationOptions {
    QString storeFile;   // the learner's store, in the per-user data folder
    QString appVersion;  // for the start-up log line
    bool quitAfterFirstFrame = false;
};

// Builds the application for the program's window: the store, clocks,
// speech and controllers, and the shell's root widget over them; the caller
// mounts the widget. With `quitAfterFirstFrame` the program ends with status
// 0 as soon as the home screen has been painted once (for start-up timing).
QWidget* createApplication(const ApplicationOptions& options);

}  // namespace orv::ui
