/*
 * Checks the post-care panel and checklist helpers against the content tables. It covers which
 * panel an outcome selects, how toggling builds the tick list, when the checklist counts as
 * complete, and which texts the summary, done line and family feedback give.
 */
#include "assessment/post_care.h"

#include "content/post_care.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace orv::assessment {
namespace {

using List = std::vector<std::string>;

std::vector<std::string> allIds() {
    List ids;
    for (const content::PostCareItem& item : content::postCareItems())
        ids.emplace_back(item.id);
    return ids;
}

// Outcome matching is exact and case-sensitive: only "rosc" and "death" select a panel, while
// "ROSC", "" and no outcome all give None.
TEST(PostCarePanel, KindFollowsTheOutcome) {
    const struct {
        std::optional<std::string> outcome;
        PostCarePanelKind kind;
        std::string_view name;
    } cases[] = {
        {"rosc", PostCarePanelKind::Care, "care"},       {"death", PostCarePanelKind::Death, "death"},
        {std::nullopt, PostCarePanelKind::None, "none"}, {"", PostCarePanelKind::None, "none"},
        {"ROSC", PostCarePanelKind::None, "none"},       {"abandoned", PostCarePanelKind::None, "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(postCarePanelKind(c.outcome), c.kind) << c.outcome.value_or("<none>");
        EXPECT_EQ(postCarePanelKindName(postCarePanelKind(c.outcome)), c.name);
    }
}

TEST(PostCareChecklist, TickingAndUntickingKeepsTickOrder) {
    // Each step: the id toggled, the list after it, the counter under the list.
    const struct {
        const char* id;
        List after;
        const char* summary;
    } steps[] = {
        {"ttm", {"ttm"}, "已完成 1/7 项。"},
        {"icu", {"ttm", "icu"}, "已完成 2/7 项。"},
        {"ttm", {"icu"}, "已完成 1/7 项。"},
        {"icu", {}, "已完成 0/7 项。"},
    };
    // Each toggle returns a new list. As the steps show, an absent id is appended at the end and a
    // present id is removed, so the survivors keep their tick order.
    List ticked;
    for (const auto& s : steps) {
        ticked = togglePostCare(ticked, s.id);
        EXPECT_EQ(ticked, s.after) << s.id;
        EXPECT_EQ(postCareSummary(ticked), s.summary) << s.id;
    }
}

TEST(PostCareChecklist, AllSevenInAnyOrderCompleteTheChecklist) {
    List order = allIds();
    // A fixed seed makes the five shuffled orders the same on every run.
    std::mt19937 shuffle(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        List ticked;
        for (const std::string& id : order) {
            // This is checked before each tick, so the checklist may only report complete once the
            // seventh distinct item is in.
            EXPECT_FALSE(postCareComplete(ticked));
            ticked = togglePostCare(ticked, id);
        }
        EXPECT_EQ(ticked, order) << "the list keeps the order of the ticks";
        EXPECT_TRUE(postCareComplete(ticked));
        EXPECT_EQ(postCareSummary(ticked), content::kPostCareComplete);
        EXPECT_EQ(postCareDoneLine("rosc", ticked), "复苏后处理已完成 7 项");

        // Unticking one of the seven leaves six, and both the summary and the done line drop back
        // to counts.
        const List six = togglePostCare(ticked, order[3]);
        EXPECT_EQ(postCareSummary(six), "已完成 6/7 项。");
        EXPECT_EQ(postCareDoneLine("rosc", six), "复苏后处理已完成 6 项");
    }
}

// A done line appears only for the outcome "rosc" with at least one tick; any other outcome, or
// none, gives no line even with all seven ticked.
TEST(PostCareChecklist, DoneLineOnlyForRoscWithTicks) {
    const List all = allIds();
    EXPECT_EQ(postCareDoneLine("rosc", {}), std::nullopt);
    EXPECT_EQ(postCareDoneLine("rosc", {"map"}), "复苏后处理已完成 1 项");
    EXPECT_EQ(postCareDoneLine("death", all), std::nullopt);
    EXPECT_EQ(postCareDoneLine(std::nullopt, all), std::nullopt);
    EXPECT_EQ(postCareDoneLine("other", all), std::nullopt);
}

TEST(PostCareChecklist, UnknownIdsAndRepeatsDoNotCount) {
    // Unknown ids, the empty id, a differently cased id and repeats are all dropped. What remains
    // keeps the order of first appearance, which gives icu then ttm.
    const List messy = {"icu", "bogus", "icu", "", "ttm", "TTM", "ttm"};
    EXPECT_EQ(knownPostCare(messy), List({"icu", "ttm"}));
    EXPECT_EQ(postCareCount(messy), 2u);
    EXPECT_EQ(postCareSummary(messy), "已完成 2/7 项。");
    EXPECT_EQ(postCareDoneLine("rosc", messy), "复苏后处理已完成 2 项");
    // Seven entries, but not seven items: the checklist is not complete.
    const List sevenEntries = {"ttm", "map", "oxygen", "ecg", "glucose", "neuro", "ttm"};
    EXPECT_FALSE(postCareComplete(sevenEntries));
    EXPECT_EQ(postCareSummary(sevenEntries), "已完成 6/7 项。");
}

TEST(FamilyCommunication, FeedbackByKey) {
    EXPECT_EQ(familyFeedback("empathy"),
              "正确。先告知结果、再表达共情、留出沉默时间，并询问是否需要通知家属；避免使用「他走了」这类模糊"
              "表达。");
    EXPECT_EQ(
        familyFeedback("blunt"),
        "不推荐。直接说「人死了」缺乏缓冲，家属易出现强烈应激；应先确认身份、用清晰但不冰冷的语言告知。");
    EXPECT_EQ(familyFeedback("avoid"),
              "不推荐。回避或拖延告知会剥夺家属告别时间，也影响后续沟通与器官捐献等决策。");
    // Feedback keys are matched exactly, so a capitalised key or an empty key finds nothing.
    EXPECT_EQ(familyFeedback("Empathy"), std::nullopt);
    EXPECT_EQ(familyFeedback(""), std::nullopt);
}

}  // namespace
}  // namespace orv::assessment
