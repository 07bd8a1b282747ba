/*
 * Reports the core version together with the platform, which is chosen at compile time from the
 * predefined OS macros.
 */
#include "host/core/app_info.h"

namespace orv::host {

std::string_view hostPlatform() {
#if defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "macos";
#elif defined(__linux__)
    return "linux";
#else
    return "unknown";
#endif
}

Json appInfo() {
    Json info = Json::object();
    info["version"] = kCoreVersion;
    info["platform"] = hostPlatform();
    return info;
}

}  // namespace orv::host
