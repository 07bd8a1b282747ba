/*
 * Holds three fixed tables: cricothyroid methods, tube-placement checks and ventilator modes. Each
 * is exposed as a span and through a key lookup that gives null for an unknown key. The
 * airway-check lookup never fails; an unknown key gives the table's last row.
 */
#include "content/airway.h"

#include "content/find_row.h"

#include <array>

namespace orv::content {

namespace {

// Columns follow CricKind: key, duration in seconds, success probability, SpO2 gain on success,
// label, note.
constexpr std::array<CricKind, 2> kCricKinds{{
    {"needle", 6, 0.85, 8, "环甲膜穿刺", "针尖穿刺 + 喷射通气，快但通气量有限"},
    {"surgical", 10, 0.95, 14, "环甲膜切开", "切开置管，通气更可靠，但操作更慢"},
}};

// The film is last: it is what an unknown key stands for.
constexpr std::array<AirwayCheck, 3> kAirwayChecks{{
    {"etco2", "EtCO₂ 波形"},
    {"auscultation", "五点听诊"},
    {"cxr", "床旁胸片"},
}};

constexpr std::array<VentModeDef, 4> kVentModes{{
    {"CMV", "CMV 控制通气", "完全由机器送气，患者无自主呼吸时使用"},
    {"AC", "AC 辅助控制", "有自主触发即给完整潮气量，最常用于复苏后"},
    {"SIMV", "SIMV 同步间歇指令", "指令通气 + 自主呼吸，用于撤机过渡"},
    {"PSV", "PSV 压力支持", "仅支持自主呼吸，用于拔管前评估"},
}};

}  // namespace

std::span<const CricKind> cricKinds() {
    return kCricKinds;
}

const CricKind* findCricKind(std::string_view key) {
    return findRow(kCricKinds, key, &CricKind::key);
}

std::span<const AirwayCheck> airwayChecks() {
    return kAirwayChecks;
}

const AirwayCheck& airwayCheckOrFilm(std::string_view key) {
    const AirwayCheck* c = findRow(kAirwayChecks, key, &AirwayCheck::key);
    // This relies on the film being the last row; reordering the table would send unknown keys to
    // a different check.
    return c ? *c : kAirwayChecks.back();
}

std::span<const VentModeDef> ventModes() {
    return kVentModes;
}

const VentModeDef* findVentMode(std::string_view key) {
    return findRow(kVentModes, key, &VentModeDef::key);
}

}  // namespace orv::content
