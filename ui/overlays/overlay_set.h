#pragma once

#include "ui/overlay_layer.h"

#include <map>
#include <string>

namespace orv::ui {

// The card builder of every overlay key. An overlay's own dialog takes its
// place here once built; until then its placeholder card opens.
std::map<std::string, OverlayFactory> overlayFactories();

}  // namespace orv::ui
