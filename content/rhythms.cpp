/*
 * Holds three constant tables tied together by rhythm key: the 19-rhythm catalogue, the vital-sign
 * targets and the deterioration chain. Each table is exposed as a span and searched linearly for
 * the first row whose key matches, with nullptr when none does. baselineOrSinus instead falls back
 * to the first baseline row. The tables are linked only by these strings, so a renamed key must be
 * changed in every table that names it.
 */
#include "content/rhythms.h"

#include "content/find_row.h"

#include <array>

namespace orv::content {

namespace {

// Only VF, pVT and VFlutter are shockable. Those three plus Asystole and PEA are not pulsatile,
// and the other 14 rhythms are. VF and Asystole have a rate of 0, so switching into them keeps the
// current rate. PEA, by contrast, sets the rate to 22.
constexpr std::array<RhythmInfo, 19> kRhythms{{
    {"VF", "心室颤动", "VF", "#ff4d5e", true, false, 0, "立即高质量按压 + 尽快除颤",
     "心室肌在「颤动」而不是「收缩」，心脏不泵血，摸不到脉搏。唯一能终止的手段是电除颤。"},
    {"pVT", "无脉性室性心动过速", "pVT", "#ffb020", true, false, 150, "按心脏骤停处理：按压 + 除颤",
     "心室以极快频率收缩，但已无有效输出，等同于心脏骤停。"},
    {"VFlutter", "心室扑动", "VFL", "#ff8a3d", true, false, 150, "可按可除颤心律处理，尽快电击",
     "介于室速与室颤之间的正弦波形，血流动力学不稳定，很快恶化为室颤。"},
    {"Asystole", "心脏停搏", "ASY", "#ff2d4d", false, false, 0, "持续高质量按压 + 肾上腺素，不要除颤",
     "心电呈一条直线，没有电活动。除颤无效，只能靠按压维持灌注并寻找可逆病因。"},
    {"PEA", "无脉性电活动", "PEA", "#ff6a9a", false, false, 22, "有电活动但无脉搏：按压 + 肾上腺素 + 找病因",
     "监护上有波形，但心脏没有有效收缩、摸不到脉搏。常见于低血容量、张力性气胸、心包填塞、肺栓塞。"},
    {"NSR", "窦性心律", "NSR", "#37e07a", false, true, 78, "体征平稳，不需要抢救",
     "正常心律，由窦房结主导，每次心跳都有有效射血。"},
    {"STachy", "窦性心动过速", "ST", "#5ad6ff", false, true, 120,
     "先找原因（发热/疼痛/缺氧），不要盲目降心率",
     "窦房结发放冲动过快，通常是代偿反应（发热、失血、疼痛）。"},
    {"SBrady", "窦性心动过缓", "SB", "#4d9bff", false, true, 45, "有症状时用阿托品；无效考虑起搏",
     "心率过慢导致输出不足，可出现头晕、黑矇、低血压。"},
    {"SVT", "室上性心动过速", "SVT", "#ffd23f", false, true, 180, "有脉快心律：同步电复律或药物",
     "起源于心室以上的快速心律，QRS 多为窄的，血压可能下降。"},
    {"VT", "室性心动过速（有脉）", "VT", "#ff8a3d", false, true, 160, "有脉：同步电复律；一旦无脉按室颤处理",
     "心室起源的快速心律，QRS 宽大畸形，可能随时失去脉搏。"},
    {"AFib", "心房颤动", "AF", "#ff9ecb", false, true, 130, "控制心室率；复律前要评估血栓风险",
     "心房不协调颤动，R-R 绝对不齐，容易在心房内形成血栓。"},
    {"AFlutter", "心房扑动", "AFL", "#c79bff", false, true, 150, "同步电复律或药物控制心室率",
     "心房以约 300 次/分规则扑动，心电呈锯齿状 F 波。"},
    {"Anaphylaxis", "过敏性休克", "ANA", "#ffd23f", false, true, 130,
     "首选肾上腺素；喉头水肿封死需环甲膜穿刺",
     "严重过敏导致血管扩张 + 气道水肿，血压断崖式下降，几分钟内可致命。"},
    {"HyperK", "高钾血症", "HK", "#ff9e5a", false, true, 58, "葡萄糖酸钙稳定心肌 + 极化液/呋塞米降钾",
     "血钾过高使心肌兴奋性下降，T 波高尖、QRS 增宽，可突然停搏。"},
    {"HypoK", "低钾血症", "LK", "#ff7a3d", false, true, 112, "补钾；频发室早警惕室速/室颤",
     "血钾过低使心肌易激惹，出现 U 波、频发室性早搏，容易恶化为室颤。"},
    {"MI", "急性心肌梗死", "AMI", "#ff5a3d", false, true, 95, "抗血小板 + 抗凝 + 尽快再灌注（DSA/溶栓）",
     "冠脉急性闭塞导致心肌缺血坏死，ST 段抬高；不尽快开通血管会恶化成室速/室颤。"},
    {"HeartFail", "急性左心衰（肺水肿）", "AHF", "#5ad6ff", false, true, 100, "降压 + 利尿，改善氧合",
     "左心泵血能力下降，血液淤积在肺里，出现端坐呼吸、粉红色泡沫痰、血氧下降。"},
    {"Pneumo", "张力性气胸", "TPX", "#c79bff", false, true, 120, "立即胸腔穿刺排气",
     "胸腔内气体只进不出，压迫心脏与大血管，血氧被锁死、血压下降。"},
    {"Tamponade", "心包填塞", "TMP", "#ff9e5a", false, true, 100, "立即心包穿刺引流",
     "心包腔内积液压迫心脏，心室无法舒张充盈，血压下降、心音遥远。"},
}};

// Every pulsatile rhythm has a row here, and VFlutter has one as well. The other pulseless rhythms
// have none and get sinus targets through baselineOrSinus. NSR must stay first, because that
// fallback reads index 0. The columns follow the struct order sbp, dbp, spo2, rr, et. For example,
// Pneumo aims at an SpO2 of 70, the lowest in the table.
constexpr std::array<BaselineVitals, 15> kBaselines{{
    {"NSR", 118, 74, 98, 16, 38},
    {"STachy", 126, 78, 96, 22, 32},
    {"SBrady", 88, 52, 93, 10, 40},
    {"SVT", 104, 64, 95, 20, 30},
    {"VT", 82, 48, 91, 18, 28},
    {"AFib", 108, 68, 94, 20, 33},
    {"AFlutter", 100, 62, 94, 20, 31},
    {"VFlutter", 62, 34, 80, 6, 18},
    {"Anaphylaxis", 58, 32, 86, 30, 22},
    {"HyperK", 92, 56, 94, 14, 34},
    {"HypoK", 104, 62, 95, 18, 33},
    {"MI", 96, 60, 92, 22, 30},
    {"HeartFail", 178, 96, 84, 30, 26},
    {"Pneumo", 96, 58, 70, 34, 14},
    {"Tamponade", 78, 44, 90, 24, 22},
}};

// Each from key appears only once, so findDeterioration finds that rhythm's single rule. NSR,
// HyperK and Asystole have no rule, so a chain stops at them. For example, untreated STachy goes
// to SVT after 70 s, then to pVT after 45 s, then to VF after 35 s and then to Asystole after 55
// s. That is 205 s in total at a multiplier of 1.
constexpr std::array<DeteriorationRule, 16> kDeterioration{{
    {"STachy", "SVT", 70},
    {"SBrady", "PEA", 55},
    {"SVT", "pVT", 45},
    {"AFib", "pVT", 55},
    {"AFlutter", "pVT", 50},
    {"VT", "VF", 40},
    {"VFlutter", "VF", 30},
    {"pVT", "VF", 35},
    {"VF", "Asystole", 55},
    {"PEA", "Asystole", 45},
    {"MI", "VT", 60},
    {"HypoK", "pVT", 50},
    {"HeartFail", "pVT", 75},
    {"Tamponade", "PEA", 60},
    {"Pneumo", "PEA", 80},
    {"Anaphylaxis", "PEA", 45},
}};

}  // namespace

std::span<const RhythmInfo> rhythms() {
    return kRhythms;
}
const RhythmInfo* findRhythm(std::string_view key) {
    return findRow(kRhythms, key, &RhythmInfo::key);
}

std::span<const BaselineVitals> baselines() {
    return kBaselines;
}
const BaselineVitals* findBaseline(std::string_view rhythm) {
    return findRow(kBaselines, rhythm, &BaselineVitals::rhythm);
}
const BaselineVitals& baselineOrSinus(std::string_view rhythm) {
    const BaselineVitals* row = findBaseline(rhythm);
    // Row 0 is NSR, so a rhythm without its own row, such as VF or Asystole, drifts toward
    // sinus-rhythm vitals.
    return row ? *row : kBaselines[0];
}

std::span<const DeteriorationRule> deteriorationRules() {
    return kDeterioration;
}
const DeteriorationRule* findDeterioration(std::string_view rhythm) {
    // Rules are matched on their from field, the rhythm being left, and never on their to field.
    return findRow(kDeterioration, rhythm, &DeteriorationRule::from);
}

}  // namespace orv::content
