/*
 * Reads the start-up accessibility flags from two stored records, with the newer display record
 * overriding the older one.
 */
#include "ui/display_flags.h"

#include "storage/keys.h"
#include "storage/store_access.h"

namespace orv::ui {

A11yFlags readStartupA11yFlags(const storage::KeyValueStore& store) {
    A11yFlags flags;
    const Json older = storage::readJsonOr(store, storage::keys::kA11yOld, Json::object());
    if (older.is_object()) {
        flags.largeText = jsonBool(older, "largeText", false);
        flags.colorBlind = jsonBool(older, "colorBlind", false);
        flags.reduceMotion = jsonBool(older, "reduceMotion", false);
    }
    Json display = storage::readJsonOr(store, storage::keys::kA11y, Json::object());
    if (!display.is_object()) display = Json::object();
    // These two flags are overwritten whatever the older record held, defaults included, so only
    // largeText can carry over from the older record.
    flags.colorBlind = jsonBool(display, "colorBlind", false);
    flags.reduceMotion = jsonBool(display, "reduceMotion", false);
    // The scale can only switch large text on. For example, an older largeText of true with a
    // scale of 100 stays true.
    if (jsonNumber(display, "scale", 100) >= 115) flags.largeText = true;
    return flags;
}

}  // namespace orv::ui
