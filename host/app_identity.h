#pragma once

#include "host/host_config.h"

#include <QString>

namespace orv::host {

// Names the application for the system: the application name "orv" with no
// organisation, so per-user folders are .../orv; the display name; and the
// desktop entry the window belongs to. Call before the first window.
void applyAppIdentity(const HostConfig& config);

// Where the learner's data is kept (the store file, backups): the per-user
// application data folder, e.g. ~/.local/share/orv on Linux.
QString learnerDataFolder();

}  // namespace orv::host
