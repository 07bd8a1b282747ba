#pragma once

#include <string_view>

namespace orv::host {

// The one window's settings. The system places it (no explicit centring);
// it opens visible, focused, decorated and neither maximised nor full screen.
struct WindowConfig {
    std::string_view label;
    std::string_view title;
    int width;
    int height;
    int minWidth;
    int minHeight;
    bool resizable;
};

// What the executable knows about itself; compiled in, never read from disk.
struct HostConfig {
    std::string_view productName;
    std::string_view version;
    std::string_view identifier;
    std::string_view executableName;
    WindowConfig window;
    // AssetTable entries the host itself needs.
    std::string_view styleSheetPath;
    std::string_view iconPath;
};

inline constexpr HostConfig kHostConfig{
    .productName = "Vitalmark",
    .version = "0.4.8",
    .identifier = "app.orv.simulator",
    .executableName = "orv",
    .window =
        {
            .label = "main",
            .title = "Vitalmark Vitalmark",
            .width = 1440,
            .height = 900,
            .minWidth = 1024,
            .minHeight = 640,
            .resizable = true,
        },
    .styleSheetPath = "/style/app.qss",
    .iconPath = "/icons/orv.svg",
};

}  // namespace orv::host
