#pragma once

#include <span>
#include <string_view>

namespace orv::content {

// One measure of the post-cardiac-arrest care checklist and its caution.
struct PostCareItem {
    std::string_view id;
    std::string_view text;
    std::string_view hint;
};

// One thing the learner might say to the family after a death, and what the
// trainer answers to it; `recommended` marks the one to say.
struct FamilyChoice {
    std::string_view key;
    std::string_view button;
    std::string_view feedback;
    bool recommended;
};

// The seven care measures, in the order the checklist shows them.
std::span<const PostCareItem> postCareItems();
const PostCareItem* findPostCareItem(std::string_view id);

// The three family choices, in the order empathy, blunt, avoid.
std::span<const FamilyChoice> familyChoices();
const FamilyChoice* findFamilyChoice(std::string_view key);

// The four criteria that must all hold before death is declared.
std::span<const std::string_view> deathCriteria();

// Texts of the result card's teaching panel.
inline constexpr std::string_view kPostCareHeading = "A28 · 复苏后治疗（post-cardiac arrest care）";
inline constexpr std::string_view kPostCareIntro = "ROSC 只是第一步。逐项勾选你要执行的后复苏措施：";
inline constexpr std::string_view kPostCareComplete =
    "复苏后处理完整：TTM + 血流动力学 + 氧合 + 病因 + 神经预后，五项齐备。";
inline constexpr std::string_view kDeathHeading = "A30 · 死亡判定与家属沟通";
inline constexpr std::string_view kDeathCriteriaTitle = "死亡判定依据（需全部满足）";
inline constexpr std::string_view kFamilyPrompt = "选择你要对家属说的话：";

}  // namespace orv::content
