/*
 * Holds the eight checklist items and the rules that turn a run snapshot into ticks and a guided
 * hint. checklistTicked and guidedHint read the snapshot, rhythm definitions looked up by key, and
 * the per-run panel flags. checklistShownByDefault turns the stored setting, or failing that the
 * window width, into visibility.
 */
#include "ui/screens/run_guides.h"

#include "content/rhythms.h"

#include <array>

namespace orv::ui {

namespace {

// Each id here is matched by a branch of checklistTicked.
constexpr std::array<ChecklistItem, 8> kItems{{
    {"pads", "贴放除颤电极片，点亮监护", "没有电极片就没有心电和除颤"},
    {"judge", "判断心律：可除颤 / 不可除颤 / 有脉无脉", "室颤/室扑/无脉室速 才是可除颤心律"},
    {"cpr", "开始高质量胸外按压（100–120 次/分）", "按住 CPR 按钮；中断 < 10 秒"},
    {"line", "建立静脉通路或骨髓腔通路", "血压低时外周静脉难扎，用骨穿（IO）"},
    {"epi", "肾上腺素 1 mg（每 3–5 min）", "心脏骤停首选；有脉患者禁用 1 mg 静推"},
    {"shock", "可除颤：选能量 → 充能 → 清场 → 放电",
     "成人双相 120–200 J；儿童首次 2–4 J/kg，之后 4–10 J/kg"},
    {"vent", "通气：球囊面罩或插管后接呼吸机", "每次 500–600 ml，避免过度通气"},
    {"assess", "临床评估 ROSC（有脉 + SBP≥90 + SpO₂≥88%）", "达标即通关，转入后续支持"},
}};

// Energy needed both for the shock tick and for the shock hint.
constexpr double kShockMinJoules = 100;
constexpr int kChecklistMinWidth = 700;

// An unknown rhythm counts as neither pulsatile nor shockable.
bool pulsatile(const RunSnapshot& s) {
    const content::RhythmInfo* info = content::findRhythm(s.rhythm);
    return info && info->pulsatile;
}

bool shockable(const RunSnapshot& s) {
    const content::RhythmInfo* info = content::findRhythm(s.rhythm);
    return info && info->shockable;
}

}  // namespace

std::span<const ChecklistItem> checklistItems() {
    return kItems;
}

bool checklistTicked(std::string_view id, const RunSnapshot& s,
                     const std::map<std::string, bool>& panelFlags) {
    // Both items tick as soon as the pads are on.
    if (id == "pads" || id == "judge") return s.pads;
    if (id == "cpr") return s.cprQuality > 0.2;
    // A central line alone does not count.
    if (id == "line") return s.iv || s.io;
    if (id == "epi") {
        const auto found = panelFlags.find("epi");
        return found != panelFlags.end() && found->second;
    }
    // For example, 150 J with a charge under way ticks the item; 90 J never does.
    if (id == "shock")
        return s.pads && s.energy >= kShockMinJoules && (s.chargeProgress > 0 || s.chargeReady);
    if (id == "vent") return s.intubated || s.vent;
    if (id == "assess") return s.outcome == "rosc";
    return false;
}

std::string_view guidedHint(const RunSnapshot& s) {
    if (!s.pads) return "第 1 步：贴放电极片（没有电极片就没有心电和除颤）";
    if (!pulsatile(s) && s.cprQuality < 0.3) return "第 2 步：按住「胸外按压 CPR」，让按压质量上去";
    if (!s.iv && !s.io) return "第 3 步：建立通路（IV 或 IO），没有通路给不了药";
    if (shockable(s) && s.energy >= kShockMinJoules && !s.chargeReady)
        return "第 4 步：选能量 → 点除颤按钮充能 → 放电";
    if (!pulsatile(s) && s.spo2 < 88) return "第 5 步：继续按压 + 球囊通气，把 SpO₂ 顶到 88% 以上";
    return "随时可以点「临床评估（ROSC 判定）」判断是否恢复自主循环";
}

bool checklistShownByDefault(std::string_view stored, int windowWidth) {
    if (stored == "1") return true;
    if (stored == "0") return false;
    // For example, an empty stored value with an 800 px window shows the checklist.
    return windowWidth >= kChecklistMinWidth;
}

}  // namespace orv::ui
