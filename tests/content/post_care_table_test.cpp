/*
 * Checks the post-resuscitation care list, the family-conversation choices and the death-criteria
 * list against their expected order and text. Each finder must hand back the address of the same
 * table entry and match keys exactly, returning nullptr otherwise.
 */
#include "content/post_care.h"

#include <gtest/gtest.h>

#include <set>

namespace orv::content {
namespace {

TEST(PostCareTables, CareItemsInOrderWithTextAndHint) {
    const std::string_view order[] = {"ttm", "map", "oxygen", "ecg", "glucose", "neuro", "icu"};
    ASSERT_EQ(postCareItems().size(), std::size(order));
    // Walking by index pins each item to its position, not just to membership in the table.
    for (std::size_t i = 0; i < std::size(order); ++i) {
        const PostCareItem& item = postCareItems()[i];
        EXPECT_EQ(item.id, order[i]);
        EXPECT_FALSE(item.text.empty()) << item.id;
        EXPECT_FALSE(item.hint.empty()) << item.id;
        EXPECT_EQ(findPostCareItem(item.id), &item);
    }
    EXPECT_EQ(findPostCareItem("TTM"), nullptr);
    EXPECT_EQ(postCareItems()[2].text, "氧合目标 SpO₂ 92–98%，PaCO₂ 35–45 mmHg");
    EXPECT_EQ(postCareItems()[6].hint, "ROSC ≠ 安全，24 小时内可再骤停");
}

TEST(PostCareTables, FamilyChoicesAndDeathCriteria) {
    const std::string_view order[] = {"empathy", "blunt", "avoid"};
    ASSERT_EQ(familyChoices().size(), std::size(order));
    std::set<std::string_view> buttons;
    for (std::size_t i = 0; i < std::size(order); ++i) {
        const FamilyChoice& choice = familyChoices()[i];
        EXPECT_EQ(choice.key, order[i]);
        // Button texts must all differ; insert reports false on a repeat.
        EXPECT_TRUE(buttons.insert(choice.button).second);
        EXPECT_FALSE(choice.feedback.empty());
        // Only the empathic answer is the one to give.
        EXPECT_EQ(choice.recommended, choice.key == "empathy");
        EXPECT_EQ(findFamilyChoice(choice.key), &choice);
    }
    EXPECT_EQ(findFamilyChoice("silence"), nullptr);
    EXPECT_EQ(familyChoices()[1].button, "「人已经死了。」");

    // Only the count and the two ends of the criteria list are pinned, so middle entries can
    // change without failing here.
    ASSERT_EQ(deathCriteria().size(), 4u);
    EXPECT_EQ(deathCriteria().front(), "对疼痛刺激无反应、无自主呼吸、无脉搏");
    EXPECT_EQ(deathCriteria().back(), "由两名医师共同确认并记录死亡时间");
}

}  // namespace
}  // namespace orv::content
