#pragma once

#include <span>
#include <string_view>

namespace orv::content {

// A key of a case vocabulary and the label the learner reads.
struct VocabLabel {
    std::string_view key;
    std::string_view label;
};

// The five modules, in library order.
std::span<const VocabLabel> moduleLabels();
const VocabLabel* findModule(std::string_view key);

// The sixteen patient and context tags, in the order the case editor offers them.
std::span<const VocabLabel> tagLabels();
const VocabLabel* findTag(std::string_view key);

// The eleven reversible causes ("5H5T").
std::span<const VocabLabel> causeLabels();
const VocabLabel* findCause(std::string_view key);

// The difficulty stars' labels, one to three stars; empty outside 1-3.
std::string_view starLabel(int stars);

// The poisons the engine models.
std::span<const std::string_view> toxinKeys();

}  // namespace orv::content
