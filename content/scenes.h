#pragma once

#include <span>
#include <string_view>

namespace orv::content {

// What a place of care has at hand; the engine gates the ventilator, the
// catheter lab, quick transfusion, blood draws and the syringe pump on these.
struct SceneResources {
    bool defib = false;
    bool vent = false;
    bool dsa = false;
    bool blood = false;
    bool lab = false;
    bool pump = false;
    bool team = false;
    friend bool operator==(const SceneResources&, const SceneResources&) = default;
};

struct SceneDef {
    std::string_view key;
    std::string_view label;
    std::string_view note;
    SceneResources resources;
};

std::span<const SceneDef> scenes();
const SceneDef* findScene(std::string_view key);
// The scene of that key, or the emergency room for an unknown key.
const SceneDef& sceneOrDefault(std::string_view key);

}  // namespace orv::content
