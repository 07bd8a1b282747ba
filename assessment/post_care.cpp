/*
 * Maps a run's outcome to the result card's panel kind and keeps the post-care checklist as a list
 * of ticked ids. Toggling builds a new list instead of editing the old one. Counting, completion,
 * the summary and the done line all go through knownPostCare, so unknown or repeated ids never
 * count. Family feedback is a lookup in the content tables.
 */
#include "assessment/post_care.h"

#include "content/post_care.h"

#include <algorithm>

namespace orv::assessment {

PostCarePanelKind postCarePanelKind(const std::optional<std::string>& outcome) {
    // Comparing an optional with a literal is false when it is empty, so a run without an outcome
    // falls through to None.
    if (outcome == "rosc") return PostCarePanelKind::Care;
    if (outcome == "death") return PostCarePanelKind::Death;
    return PostCarePanelKind::None;
}

std::string_view postCarePanelKindName(PostCarePanelKind kind) {
    switch (kind) {
        case PostCarePanelKind::Care:
            return "care";
        case PostCarePanelKind::Death:
            return "death";
        case PostCarePanelKind::None:
            break;
    }
    return "none";
}

std::vector<std::string> togglePostCare(const std::vector<std::string>& ticked, const std::string& id) {
    std::vector<std::string> next;
    // At most one id is appended, hence the extra slot.
    next.reserve(ticked.size() + 1);
    bool present = false;
    for (const std::string& t : ticked) {
        // Every copy of `id` is dropped: toggling "a" in {a, b, a} gives {b}.
        if (t == id) {
            present = true;
        } else {
            next.push_back(t);
        }
    }
    if (!present) next.push_back(id);
    return next;
}

std::vector<std::string> knownPostCare(const std::vector<std::string>& ids) {
    std::vector<std::string> known;
    for (const std::string& id : ids) {
        if (!content::findPostCareItem(id)) continue;
        // A linear search keeps the first-given order, at quadratic cost in the list length.
        if (std::find(known.begin(), known.end(), id) != known.end()) continue;
        known.push_back(id);
    }
    return known;
}

std::size_t postCareCount(const std::vector<std::string>& ticked) {
    return knownPostCare(ticked).size();
}

bool postCareComplete(const std::vector<std::string>& ticked) {
    // With an empty content list, an empty ticked list already counts as complete.
    return postCareCount(ticked) == content::postCareItems().size();
}

std::string postCareSummary(const std::vector<std::string>& ticked) {
    if (postCareComplete(ticked)) return std::string(content::kPostCareComplete);
    return "已完成 " + std::to_string(postCareCount(ticked)) + "/" +
           std::to_string(content::postCareItems().size()) + " 项。";
}

std::optional<std::string> postCareDoneLine(const std::optional<std::string>& outcome,
                                            const std::vector<std::string>& ticked) {
    if (postCarePanelKind(outcome) != PostCarePanelKind::Care) return std::nullopt;
    const std::size_t n = postCareCount(ticked);
    // Nothing known ticked means no done line, even after ROSC.
    if (n == 0) return std::nullopt;
    return "复苏后处理已完成 " + std::to_string(n) + " 项";
}

std::optional<std::string_view> familyFeedback(std::string_view key) {
    const content::FamilyChoice* choice = content::findFamilyChoice(key);
    if (!choice) return std::nullopt;
    return choice->feedback;
}

}  // namespace orv::assessment
