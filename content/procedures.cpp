/*
 * Holds the constant tables for venous sites, intraosseous kits, central-line complication bands
 * and bedside ultrasound. Most lookups return nullptr for an unknown key. Two always return a row:
 * cvcComplicationFor chooses a band from a draw, and ultrasoundExam falls back to the last exam.
 */
#include "content/procedures.h"

#include "content/find_row.h"

#include <array>

namespace orv::content {

namespace {

// Two sites are peripheral and two take a central catheter. Only the central ones lead to the
// complication draw.
constexpr std::array<VenousSite, 4> kVenousSites{{
    {"leftPeri", false},
    {"rightPeri", false},
    {"rightIJ", true},
    {"leftSubclavian", true},
}};

constexpr std::array<IoKit, 3> kIoKits{{
    {"tibial", "胫骨近端", 8, 0.95},
    {"humeral", "肱骨近端", 10, 0.9},
    {"femoral", "股骨远端", 12, 0.85},
}};

// The bands are cumulative and must stay in ascending order. A draw below 0.7 means no
// complication (70%), and 0.7 up to 0.8 is a pneumothorax (10%). The range 0.8 up to 0.9 is a
// haematoma (10%), and anything else is an arterial puncture. The last bound of 2 is above every
// draw in [0, 1).
constexpr std::array<CvcComplication, 4> kCvcComplications{{
    {0.7, "none", "无并发症", "", "", "info", LineInjury::None},
    {0.8, "pneumothorax", "气胸（锁骨下/颈内穿刺损伤胸膜）", "置管成功，但并发气胸：需胸腔穿刺",
     "并发气胸：患侧呼吸音减弱、SpO₂ 下降，需胸腔穿刺", "danger", LineInjury::Pneumothorax},
    {0.9, "hematoma", "局部血肿（压迫止血）", "置管成功，但穿刺点血肿：需压迫止血",
     "穿刺点血肿：局部压迫止血", "warn", LineInjury::Hematoma},
    {2, "arterial", "误穿动脉（鲜红回血、压力高）", "误穿动脉：立即拔针并压迫",
     "误穿动脉：鲜红回血、压力高，立即拔针并压迫", "danger", LineInjury::Arterial},
}};

constexpr std::array<UltrasoundExam, 3> kExams{{
    {"efast", "eFAST"},
    {"cardiac", "心功能"},
    {"lung", "肺超声"},
}};

// Rows are grouped by exam, and each group ends with its Otherwise row. The first match wins, so
// an Otherwise row placed earlier would hide the specific findings after it.
constexpr std::array<UltrasoundFinding, 8> kFindings{{
    {"efast", ScanCondition::Tamponade, "心包积液（右室舒张期塌陷）", "支持心包填塞，立即穿刺"},
    {"efast", ScanCondition::Hypovolemia, "腹腔积液 / 下腔静脉充盈差", "提示低血容量或腹腔内出血"},
    {"efast", ScanCondition::Otherwise, "心包、腹腔未见明显积液", "继续寻找其他可逆病因"},
    {"cardiac", ScanCondition::HeartFailure, "左室弥漫性运动减弱，EF ≈ 30%", "支持急性左心衰"},
    {"cardiac", ScanCondition::Infarction, "前壁节段性运动异常", "支持急性心肌缺血"},
    {"cardiac", ScanCondition::Otherwise, "左室收缩功能尚可", "心源性因素可能性较低"},
    {"lung", ScanCondition::TensionPneumo, "患侧肺滑动征消失 + 沙滩椅征", "支持张力性气胸"},
    {"lung", ScanCondition::Otherwise, "双侧肺滑动征存在", "暂不支持气胸"},
}};

}  // namespace

std::span<const VenousSite> venousSites() {
    return kVenousSites;
}

const VenousSite* findVenousSite(std::string_view key) {
    return findRow(kVenousSites, key, &VenousSite::key);
}

std::span<const IoKit> ioKits() {
    return kIoKits;
}

const IoKit* findIoKit(std::string_view key) {
    return findRow(kIoKits, key, &IoKit::key);
}

std::span<const CvcComplication> cvcComplications() {
    return kCvcComplications;
}

const CvcComplication& cvcComplicationFor(double u) {
    for (const CvcComplication& c : kCvcComplications) {
        // For u = 0.85, the draw is not below 0.7 or 0.8 but is below 0.9, so the haematoma band
        // is returned.
        if (u < c.uBelow) return c;
    }
    // Reached only when a draw reaches 2 or more, which lies outside the documented range.
    return kCvcComplications.back();
}

std::span<const UltrasoundExam> ultrasoundExams() {
    return kExams;
}

const UltrasoundExam& ultrasoundExam(std::string_view key) {
    const UltrasoundExam* exam = findRow(kExams, key, &UltrasoundExam::key);
    // The last row is the lung exam, so any unmatched key, including an empty one, gets it.
    return exam ? *exam : kExams.back();
}

std::span<const UltrasoundFinding> ultrasoundFindings() {
    return kFindings;
}

}  // namespace orv::content
