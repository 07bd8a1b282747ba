#pragma once

#include "engine/run_snapshot.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

// The run screen's two teaching aids, as rules over the snapshot: the rescue
// checklist's items with when each is ticked, and the guided hint bar's line.
namespace orv::ui {

struct ChecklistItem {
    std::string_view id;
    std::string_view text;
    std::string_view hint;
};

// The eight items in the order the checklist shows them.
std::span<const ChecklistItem> checklistItems();

// Whether the item is ticked. `panelFlags` are the shell's per-run marks; only
// the drug panel sets `epi`. Unknown ids are never ticked.
bool checklistTicked(std::string_view id, const RunSnapshot& snapshot,
                     const std::map<std::string, bool>& panelFlags);

// The first hint of the guided difficulty that matches the patient now.
std::string_view guidedHint(const RunSnapshot& snapshot);

// Checklist shown or hidden under "orv.sop.v1": "1" shown, "0" hidden; any
// other stored text counts as nothing stored, and then the checklist is shown
// when the window is at least 700 px wide.
bool checklistShownByDefault(std::string_view stored, int windowWidth);

}  // namespace orv::ui
