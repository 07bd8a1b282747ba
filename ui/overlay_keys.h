#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace orv::ui {

// Every overlay (dialog or drawer) by key, in priority order: the order in
// which Escape closes them.
inline constexpr std::array<std::string_view, 24> kOverlayKeys = {
    "term",    "mistake", "save",     "branch", "punct",    "line",   "pump",     "lab",
    "emr",     "dict",    "mnem",     "srs",    "tools",    "proc",   "dev",      "timeline",
    "debrief", "keys",    "settings", "learn",  "progress", "social", "platform", "mass",
};

// Position in the priority order; nothing for a key that names no overlay.
std::optional<std::size_t> overlayRank(std::string_view key);

// The screens, by key.
inline constexpr std::array<std::string_view, 6> kScreenKeys = {"menu",  "pick", "cases",
                                                                "stats", "game", "result"};

bool isScreenKey(std::string_view key);

}  // namespace orv::ui
