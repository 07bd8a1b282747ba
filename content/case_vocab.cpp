/*
 * Holds the fixed case vocabularies (modules, tags, reversible causes, star labels and toxins) as
 * compile-time tables. Each table is exposed as a span, and the keyed tables also have a lookup by
 * key. The tables have static storage, so returned spans and pointers stay valid for the whole
 * run.
 */
#include "content/case_vocab.h"

#include "content/find_row.h"
#include "content/rhythms.h"

#include <algorithm>
#include <array>

namespace orv::content {

namespace {

constexpr std::array<VocabLabel, 5> kModules{{
    {"shockable", "可除颤心律"},
    {"nonshockable", "不可除颤心律"},
    {"brady", "心动过缓"},
    {"tachy", "心动过速"},
    {"special", "特殊病因"},
}};

constexpr std::array<VocabLabel, 16> kTags{{
    {"elderly", "高龄"},
    {"obese", "肥胖"},
    {"dialysis", "透析"},
    {"anticoagulated", "抗凝中"},
    {"pregnant", "孕妇"},
    {"postop", "术后"},
    {"immunosuppressed", "免疫抑制"},
    {"pediatric", "儿童"},
    {"trauma", "创伤"},
    {"toxic", "中毒"},
    {"environmental", "环境"},
    {"chronic", "慢病"},
    {"airway", "气道"},
    {"cardiac", "心源"},
    {"sepsis", "感染"},
    {"digoxin", "洋地黄"},
}};

constexpr std::array<VocabLabel, 11> kCauses{{
    {"hypovolemia", "低血容量（Hypovolemia）"},
    {"hypoxia", "缺氧（Hypoxia）"},
    {"acidosis", "酸中毒（Hydrogen ion — Acidosis）"},
    {"hypokalemia", "低钾血症（Hypokalemia）"},
    {"hyperkalemia", "高钾血症（Hyperkalemia）"},
    {"hypothermia", "低体温（Hypothermia）"},
    {"tensionPneumo", "张力性气胸（Tension pneumothorax）"},
    {"tamponade", "心包填塞（Tamponade）"},
    {"toxins", "中毒（Toxins）"},
    {"thrombosisPulmonary", "肺栓塞（Thrombosis, pulmonary）"},
    {"thrombosisCoronary", "冠脉血栓（Thrombosis, coronary）"},
}};

// Built at compile time from kCauses, so causeKeys lists the same keys in the same order as the
// labelled table.
constexpr auto kCauseKeys = [] {
    std::array<std::string_view, kCauses.size()> keys{};
    std::transform(kCauses.begin(), kCauses.end(), keys.begin(), [](const VocabLabel& c) { return c.key; });
    return keys;
}();

constexpr std::array<std::string_view, 3> kStars{"★ 入门", "★★ 进阶", "★★★ 高阶"};

constexpr std::array<std::string_view, 2> kToxins{"carbonMonoxide", "organophosphate"};

}  // namespace

std::span<const VocabLabel> moduleLabels() {
    return kModules;
}
const VocabLabel* findModule(std::string_view key) {
    // The member pointer selects key as the field compared with the argument; labels are not
    // searched.
    return findRow(kModules, key, &VocabLabel::key);
}

std::span<const VocabLabel> tagLabels() {
    return kTags;
}
const VocabLabel* findTag(std::string_view key) {
    return findRow(kTags, key, &VocabLabel::key);
}

std::span<const VocabLabel> causeLabels() {
    return kCauses;
}
const VocabLabel* findCause(std::string_view key) {
    return findRow(kCauses, key, &VocabLabel::key);
}

// Declared with the rhythm tables, which judge the causes; the keys are the cause table's.
std::span<const std::string_view> causeKeys() {
    return kCauseKeys;
}

std::string_view starLabel(int stars) {
    // Stars 1–3 index the table from 0, so 2 gives the second label; 0, 4 or a negative count give
    // an empty view.
    return stars >= 1 && stars <= 3 ? kStars[static_cast<size_t>(stars - 1)] : std::string_view();
}

std::span<const std::string_view> toxinKeys() {
    return kToxins;
}

}  // namespace orv::content
