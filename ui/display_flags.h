#pragma once

namespace orv::storage {
class KeyValueStore;
}

namespace orv::ui {

// The three teaching accessibility flags the shell applies as page marks
// ("a11y-large", "a11y-colorblind", "a11y-reduce"); colorBlind and
// reduceMotion are also handed to the monitor every frame.
struct A11yFlags {
    bool largeText = false;
    bool colorBlind = false;
    bool reduceMotion = false;
    bool operator==(const A11yFlags&) const = default;
};

// The flags at start: the older record "orv.a11y.v1" first, then the display
// settings "orv.a11y.v2" on top, which decide colour-blind and reduced motion
// (their defaults included) and switch large text on from a scale of 115 %.
// Missing or damaged records give their defaults.
A11yFlags readStartupA11yFlags(const storage::KeyValueStore& store);

}  // namespace orv::ui
