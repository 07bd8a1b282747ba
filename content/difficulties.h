#pragma once

#include <span>
#include <string_view>

namespace orv::content {

// One difficulty: its label and note for the pickers ("<label> · <note>") and
// the factor it puts on automatic deterioration and brain drain.
struct DifficultyDef {
    std::string_view key;
    std::string_view label;
    double mul;
    std::string_view note;
};

std::span<const DifficultyDef> difficulties();
const DifficultyDef* findDifficulty(std::string_view key);

}  // namespace orv::content
