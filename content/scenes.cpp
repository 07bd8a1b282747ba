/*
 * Holds the seven places of care with their resource flags in a constant table. findScene searches
 * the table by key, and sceneOrDefault turns an unknown key into the emergency-room row, so its
 * callers always get a scene.
 */
#include "content/scenes.h"

#include <array>

namespace orv::content {

namespace {

//                                   defib  vent   dsa    blood  lab    pump   team
constexpr std::array<SceneDef, 7> kScenes{{
    {"field",
     "现场 / 院前",
     "只有 AED 与手动通气，无呼吸机、无血库、无化验",
     {true, false, false, false, false, false, false}},
    {"ambulance",
     "救护车",
     "有除颤仪与氧气，无呼吸机、无 DSA；转运途中易中断按压",
     {true, false, false, false, false, true, false}},
    {"er",
     "急诊抢救室",
     "除颤、呼吸机、血库、化验齐全；DSA 需转运",
     {true, true, false, true, true, true, true}},
    {"icu",
     "重症监护室（ICU）",
     "全套监护与呼吸机，可床旁血滤；无 DSA",
     {true, true, false, true, true, true, true}},
    {"cathlab",
     "导管室（DSA）",
     "可即刻介入再灌注；抢救空间狭窄，团队已就位",
     {true, true, true, true, true, true, true}},
    {"or", "手术室", "可开胸止血与大量输血；麻醉团队在位", {true, true, false, true, true, true, true}},
    {"ward",
     "普通病房",
     "只有抢救车与手动除颤，呼吸机/血库需呼叫支援（延迟）",
     {true, false, false, false, false, false, false}},
}};

}  // namespace

// Every scene has a defibrillator, but only cathlab has DSA. Field and ward have nothing else, and
// ambulance adds only the pump.
std::span<const SceneDef> scenes() {
    return kScenes;
}

const SceneDef* findScene(std::string_view key) {
    for (const auto& s : kScenes) {
        if (s.key == key) return &s;
    }
    return nullptr;
}

const SceneDef& sceneOrDefault(std::string_view key) {
    const SceneDef* s = findScene(key);
    // Index 2 is the emergency room by position, so reordering the table would change the default
    // scene.
    return s ? *s : kScenes[2];
}

}  // namespace orv::content
