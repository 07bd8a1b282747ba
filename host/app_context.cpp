/*
 * Builds the window's start-up context from the asset table: each required entry must decompress,
 * or buildAppContext throws. The context stores a pointer to config, so config must outlive it.
 */
#include "host/app_context.h"

#include "host/asset_table.h"

#include <stdexcept>

namespace orv::host {

namespace {

std::string required(const AssetTable& assets, std::string_view path) {
    std::optional<std::string> bytes = assets.lookup(path);
    if (!bytes) throw std::runtime_error("asset " + std::string(path) + " is missing or damaged");
    return *std::move(bytes);
}

}  // namespace

AppContext buildAppContext(const HostConfig& config, const AssetTable& assets) {
    AppContext context;
    context.config = &config;
    context.styleSheet = required(assets, config.styleSheetPath);
    context.iconSvg = required(assets, config.iconPath);
    return context;
}

}  // namespace orv::host
