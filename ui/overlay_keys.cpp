/*
 * Linear lookups in the two fixed key arrays. A rank is an index in kOverlayKeys, so "term" gives
 * 0 and "save" gives 2.
 */
#include "ui/overlay_keys.h"

#include <algorithm>

namespace orv::ui {

std::optional<std::size_t> overlayRank(std::string_view key) {
    const auto found = std::find(kOverlayKeys.begin(), kOverlayKeys.end(), key);
    if (found == kOverlayKeys.end()) return std::nullopt;
    return static_cast<std::size_t>(found - kOverlayKeys.begin());
}

bool isScreenKey(std::string_view key) {
    return std::find(kScreenKeys.begin(), kScreenKeys.end(), key) != kScreenKeys.end();
}

}  // namespace orv::ui
