#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::assessment {

// Which teaching panel the result card shows for an outcome: the care
// checklist after ROSC, the death-determination exercise after a death, and
// nothing for a run without an outcome (or with one this build does not know).
enum class PostCarePanelKind { None, Care, Death };

PostCarePanelKind postCarePanelKind(const std::optional<std::string>& outcome);
// "care", "death" or "none".
std::string_view postCarePanelKindName(PostCarePanelKind kind);

// A new list: `id` appended when absent, removed when present.
std::vector<std::string> togglePostCare(const std::vector<std::string>& ticked, const std::string& id);
// The known care items of `ids`, each once, in the order first given.
std::vector<std::string> knownPostCare(const std::vector<std::string>& ids);
// How many distinct known care items the list holds.
std::size_t postCareCount(const std::vector<std::string>& ticked);

// The line under the checklist: the counter, or the completion sentence once
// every item is ticked.
std::string postCareSummary(const std::vector<std::string>& ticked);
bool postCareComplete(const std::vector<std::string>& ticked);
// The result card's "done" line: for ROSC with at least one ticked item, else none.
std::optional<std::string> postCareDoneLine(const std::optional<std::string>& outcome,
                                            const std::vector<std::string>& ticked);

// What the trainer answers to a family choice; none for an unknown key.
std::optional<std::string_view> familyFeedback(std::string_view key);

}  // namespace orv::assessment
