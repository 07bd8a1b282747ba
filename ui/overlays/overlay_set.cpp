/*
 * Maps every key in kOverlayKeys to a builder whose card is a placeholder titled with that key.
 */
#include "ui/overlays/overlay_set.h"

#include "ui/overlay_keys.h"
#include "ui/overlays/placeholder_overlay.h"

namespace orv::ui {

std::map<std::string, OverlayFactory> overlayFactories() {
    std::map<std::string, OverlayFactory> factories;
    for (const std::string_view key : kOverlayKeys) {
        const QString name = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
        // The lambda captures its own copy of the name, so each builder keeps its title after the
        // loop ends.
        factories[std::string(key)] = [name](AppShell& shell, QWidget* parent) -> QWidget* {
            return new PlaceholderOverlay(shell, name, parent);
        };
    }
    return factories;
}

}  // namespace orv::ui
