/*
 * Holds the post-arrest checklist, the family-communication choices and the death criteria as
 * constant tables. Spans expose each table in display order. The two lookups return the first row
 * whose id or key matches, or nullptr.
 */
#include "content/post_care.h"

#include "content/find_row.h"

#include <array>

namespace orv::content {

namespace {

constexpr std::array<PostCareItem, 7> kPostCareItems{{
    {"ttm", "目标温度管理（TTM）32–36 ℃，持续至少 24 小时", "不要用冰水快速降温到 32 ℃ 以下"},
    {"map", "维持平均动脉压（MAP）≥65 mmHg", "液体 + 去甲肾上腺素滴定"},
    {"oxygen", "氧合目标 SpO₂ 92–98%，PaCO₂ 35–45 mmHg", "避免长时间 100% 高氧"},
    {"ecg", "12 导联心电图 + 心肌标志物 + 床旁超声", "找骤停病因"},
    {"glucose", "血糖控制在 7.8–10.0 mmol/L", "避免低血糖"},
    {"neuro", "72 小时后做神经预后评估（多模态）", "不要用单一指标判断预后"},
    {"icu", "转运至 ICU，持续监护", "ROSC ≠ 安全，24 小时内可再骤停"},
}};

// Only the first row, empathy, has recommended set to true. Code that separates the right choice
// from the wrong ones should read that flag, not the row's position.
constexpr std::array<FamilyChoice, 3> kFamilyChoices{{
    {"empathy", "「我们尽了最大努力，非常遗憾，他没能挺过来。请节哀，我可以陪您坐一会儿。」",
     "正确。先告知结果、再表达共情、留出沉默时间，并询问是否需要通知家属；避免使用「他走了」这类模糊表达。",
     true},
    {"blunt", "「人已经死了。」",
     "不推荐。直接说「人死了」缺乏缓冲，家属易出现强烈应激；应先确认身份、用清晰但不冰冷的语言告知。", false},
    {"avoid", "「情况还在观察，稍后再说。」（回避）",
     "不推荐。回避或拖延告知会剥夺家属告别时间，也影响后续沟通与器官捐献等决策。", false},
}};

// These rows have no keys, so they are read only as the whole ordered list and have no lookup.
constexpr std::array<std::string_view, 4> kDeathCriteria{{
    "对疼痛刺激无反应、无自主呼吸、无脉搏",
    "心电监护呈直线（至少 2 个导联、持续 2 分钟以上）",
    "已排除可逆病因（5H5T）并完成规范复苏",
    "由两名医师共同确认并记录死亡时间",
}};

}  // namespace

std::span<const PostCareItem> postCareItems() {
    return kPostCareItems;
}

// Care items are matched on their id field, while every other table here is matched on key.
const PostCareItem* findPostCareItem(std::string_view id) {
    return findRow(kPostCareItems, id, &PostCareItem::id);
}

std::span<const FamilyChoice> familyChoices() {
    return kFamilyChoices;
}

const FamilyChoice* findFamilyChoice(std::string_view key) {
    return findRow(kFamilyChoices, key, &FamilyChoice::key);
}

std::span<const std::string_view> deathCriteria() {
    return kDeathCriteria;
}

}  // namespace orv::content
