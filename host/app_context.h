#pragma once

#include "host/host_config.h"

#include <string>

namespace orv::host {

class AssetTable;

// What the window needs before it opens, taken from the compiled-in tables.
struct AppContext {
    const HostConfig* config = nullptr;
    std::string styleSheet;
    std::string iconSvg;
};

// Reads the style sheet and the icon out of the AssetTable. Throws
// std::runtime_error naming the entry when one is missing or damaged: the
// build packs both, so their absence means a broken executable.
AppContext buildAppContext(const HostConfig& config, const AssetTable& assets);

}  // namespace orv::host
