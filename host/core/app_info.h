#pragma once

#include "common/json.h"

#include <string_view>

namespace orv::host {

// The native core's own version; the application's version is HostConfig's.
inline constexpr std::string_view kCoreVersion = "0.1.0";

// "windows", "linux" or "macos": the platform this build runs on.
std::string_view hostPlatform();

// The `app_info` reply: {version, platform} in that order.
Json appInfo();

}  // namespace orv::host
