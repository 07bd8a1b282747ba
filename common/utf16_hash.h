#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// UTF-16 code units of UTF-8 text; malformed bytes become U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);

// FNV-1a (offset 2166136261, prime 16777619, modulo 2^32) over the UTF-16
// code units of the text, as 8 lowercase hexadecimal digits.
std::string fnv1aUtf16Hex(std::string_view utf8);

// Number of UTF-16 code units in UTF-8 text; lengths of learner-visible text
// are counted this way so limits match what the learner typed.
std::size_t utf16Length(std::string_view utf8);

}  // namespace orv
