/*
 * Lists the five difficulty levels in picker order and finds one by key.
 */
#include "content/difficulties.h"

#include <array>

namespace orv::content {

namespace {

constexpr std::array<DifficultyDef, 5> kDifficulties{{
    {"demo", "演示", 0, "AI 讲解，不恶化"},
    {"guided", "引导", 0.6, "恶化减半，首次错误只警告"},
    {"standard", "标准", 1, "真实恶化速度"},
    {"expert", "专家", 1.3, "恶化更快，诊断隐藏"},
    {"exam", "考核", 1, "无提示，计分评级，计入错题"},
}};

}  // namespace

std::span<const DifficultyDef> difficulties() {
    return kDifficulties;
}

const DifficultyDef* findDifficulty(std::string_view key) {
    for (const auto& d : kDifficulties) {
        // Linear scan; an unknown key yields null, and returned pointers stay valid because the
        // table is static.
        if (d.key == key) return &d;
    }
    return nullptr;
}

}  // namespace orv::content
