#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::storage {

// Removes leading and trailing white space, including the ideographic space
// (U+3000) and no-break spaces that Chinese input methods produce.
std::string trimSpaces(std::string_view utf8);

// The longest prefix of at most `units` UTF-16 code units, so limits match
// what the learner typed; a character outside the basic plane is kept whole
// or left out whole, never split.
std::string cutToUtf16Units(std::string_view utf8, std::size_t units);

}  // namespace orv::storage
