/*
 * Starts the program. It notes whether --quit-after-first-frame was given, then passes argc and
 * argv unchanged to runHost along with a factory that receives the main window and creates the
 * application.
 */
#include "host/app_identity.h"
#include "host/host_config.h"
#include "host/startup.h"
#include "ui/application.h"

#include <cstring>

int main(int argc, char** argv) {
    // Ends the program once the home screen has been painted, for start-up timing.
    bool quitAfterFirstFrame = false;
    for (int i = 1; i < argc; ++i)
        quitAfterFirstFrame |= std::strcmp(argv[i], "--quit-after-first-frame") == 0;

    return orv::host::runHost(argc, argv, [quitAfterFirstFrame](orv::host::MainWindow&) {
        const std::string_view version = orv::host::kHostConfig.version;
        orv::ui::ApplicationOptions options;
        // The store file lives in the per-user application data folder.
        options.storeFile = orv::host::learnerDataFolder() + QStringLiteral("/store.db");
        options.appVersion = QString::fromUtf8(version.data(), static_cast<qsizetype>(version.size()));
        options.quitAfterFirstFrame = quitAfterFirstFrame;
        return orv::ui::createApplication(options);
    });
}
