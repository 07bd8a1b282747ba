// The whole start-up as the program runs it: the window opens, the
// application is mounted from the event loop, and closing the window ends
// the program with status 0. runHost creates its own QApplication, so this
// program has its own main.

#include "host/boot_layer.h"
#include "host/main_window.h"
#include "host/startup.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

// Failed checks from both runs; main turns any count above zero into exit status 1 rather than
// stopping at the first failure.
int failures = 0;

// Records a failure without aborting, so the event loop keeps running until the window closes and
// runHost can return.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

// Closes the window once `done` holds, or after 5 s when it never does.
void closeWhen(orv::host::MainWindow& window, std::function<bool()> done) {
    // Parented to the window, so the timer is deleted along with it.
    auto* poll = new QTimer(&window);
    // At 10 ms per tick, 500 ticks make the 5 s limit; the timer is stopped before closing, so
    // close is called only once.
    QObject::connect(poll, &QTimer::timeout, &window, [&window, done, poll, ticks = 0]() mutable {
        if (done() || ++ticks > 500) {
            poll->stop();
            window.close();
        }
    });
    poll->start(10);
}

int run(const orv::host::ApplicationFactory& factory) {
    // runHost takes a writable argv as QApplication does: the program name, then the terminating
    // null, with argc 1.
    char name[] = "orv";
    char* argv[] = {name, nullptr};
    return orv::host::runHost(1, argv, factory);
}

}  // namespace

int main() {
    {
        int created = 0;
        bool mountedInArea = false;
        bool bootRemoved = false;
        // runHost calls this factory once the window is up, so the first checks see the window as
        // it is at creation time.
        const int status = run([&](orv::host::MainWindow& window) -> QWidget* {
            ++created;
            check(window.isVisible(), "the window is shown before the application is created");
            check(window.bootLayer() != nullptr, "the boot layer is there while the application is created");
            // Created without a parent; the test then expects the host to reparent it into
            // applicationArea.
            auto* app = new QLabel(QStringLiteral("app"));
            // Each poll writes its findings into the outer bools, so the checks after runHost
            // returns see the last observed state even when the 5 s limit closed the window.
            closeWhen(window, [&window, app, &mountedInArea, &bootRemoved] {
                mountedInArea =
                    window.application() == app && app->parentWidget() == window.applicationArea();
                bootRemoved = window.bootLayer() == nullptr;
                return mountedInArea && bootRemoved;
            });
            return app;
        });
        check(status == 0, "closing the window ends the program with status 0");
        check(created == 1, "the application is created once");
        check(mountedInArea, "the application is mounted in the application area");
        check(bootRemoved, "the boot layer is removed after the application is mounted");
    }
    {
        bool bootStayed = false;
        // closeWhen is armed before the throw, so the window still closes; the status check then
        // expects runHost to catch the failure and exit normally.
        const int status = run([&](orv::host::MainWindow& window) -> QWidget* {
            closeWhen(window, [&window, &bootStayed] {
                // True only while the boot layer exists and is not dismissing; if that never
                // holds, the window closes after 5 s with bootStayed false.
                bootStayed = window.bootLayer() != nullptr && !window.bootLayer()->dismissing();
                return bootStayed;
            });
            throw std::runtime_error("shell could not be built");
        });
        check(status == 0, "a failed mount keeps the program running until the window closes");
        check(bootStayed, "a failed mount leaves the boot layer in place");
    }
    if (failures == 0) std::puts("PASS: run_host_test");
    return failures == 0 ? 0 : 1;
}
