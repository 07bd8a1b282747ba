#pragma once

#include <functional>
#include <string>

namespace orv::storage {
struct SaveSlot;
}

namespace orv::ui {

class AppShell;

// The shell operations of the run modes and of saving, each named as the
// operation it stands for. They are built with the result recording; until
// one is given, the screens leave the button that calls it disabled.
struct RunModes {
    std::function<void(AppShell&)> save;
    std::function<void(AppShell&, const storage::SaveSlot&)> loadSave;
    std::function<void(AppShell&)> startDaily;
    std::function<void(AppShell&)> startTimed;
    std::function<void(AppShell&)> startEndless;
    std::function<void(AppShell&)> continueEndless;
    std::function<void(AppShell&)> nextInQueue;
};

}  // namespace orv::ui
