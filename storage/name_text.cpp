/*
 * Walks UTF-8 text one character at a time and uses that walk to trim Unicode white space and to
 * cut text to a UTF-16 length. forEachChar takes each sequence's length from its lead byte,
 * decodes the code point and hands it to a visitor that stops the walk by returning false.
 */
#include "storage/name_text.h"

namespace orv::storage {

namespace {

// Byte length of the UTF-8 sequence starting with `lead`; 1 for a stray byte.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

char32_t decodeAt(std::string_view s, std::size_t i, std::size_t length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    switch (length) {
        case 2:
            // Two-byte example: bytes C3 A9 give ((0xC3 & 0x1F) << 6) | (0xA9 & 0x3F) = 0xC0 |
            // 0x29 = 0xE9.
            return ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        case 3:
            return ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        case 4:
            return ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) |
                   (byte(3) & 0x3Fu);
        default:
            return byte(0);
    }
}

// Unicode white space, line terminators and the byte-order mark.
bool isSpace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

struct Char {
    std::size_t begin, length;
    char32_t code;
};

template <typename Visit>
void forEachChar(std::string_view s, Visit visit) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t length = sequenceLength(static_cast<unsigned char>(s[i]));
        // A sequence cut short by the end of the text is taken as one stray byte, so decoding
        // never reads past the end.
        if (i + length > s.size()) length = 1;
        if (!visit(Char{i, length, decodeAt(s, i, length)})) return;
        i += length;
    }
}

}  // namespace

std::string trimSpaces(std::string_view utf8) {
    std::size_t begin = utf8.size();
    std::size_t end = 0;
    forEachChar(utf8, [&](Char c) {
        if (!isSpace(c.code)) {
            if (begin == utf8.size()) begin = c.begin;
            end = c.begin + c.length;
        }
        return true;
    });
    // For empty or all-space text, begin stays at size and end at 0, giving an empty string; for
    // U+3000 (three bytes) followed by "ab", begin is 3 and end is 5.
    return begin < end ? std::string(utf8.substr(begin, end - begin)) : std::string();
}

std::string cutToUtf16Units(std::string_view utf8, std::size_t units) {
    std::size_t used = 0;
    std::size_t end = 0;
    forEachChar(utf8, [&](Char c) {
        // Only four-byte sequences lie outside the basic plane and take two UTF-16 units; with
        // units 3, "a", an emoji and "b" keep "a" and the emoji, using all 3 units.
        const std::size_t need = c.length == 4 ? 2 : 1;
        if (used + need > units) return false;
        used += need;
        end = c.begin + c.length;
        return true;
    });
    return std::string(utf8.substr(0, end));
}

}  // namespace orv::storage
