/*
 * Decodes UTF-8 one code point at a time and turns each malformed sequence into U+FFFD after
 * consuming a single byte. From these code points it builds UTF-16, using surrogate pairs above
 * U+FFFF. The hash and the length count go through the same decoder, so malformed input hashes and
 * counts as U+FFFD.
 */
#include "common/utf16_hash.h"

#include <cstdio>

namespace orv {

namespace {

// Decodes one code point at s[i], advancing i; malformed input gives U+FFFD.
char32_t decodeOne(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        // A stray continuation byte or an invalid lead byte costs one byte and one replacement
        // character.
        ++i;
        return 0xFFFD;
    }
    // The last byte the sequence needs is at i + extra; a truncated sequence at the end gives one
    // U+FFFD and decoding resumes at the next byte.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = byte(i + static_cast<std::size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            // Advancing by only the lead byte means the offending byte is read again as the start
            // of a new character.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    // Surrogate code points and values past U+10FFFF are replaced even though their bytes were
    // well formed.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = decodeOne(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 gives v = 0xF600, so the pair is 0xD83D then 0xDE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string fnv1aUtf16Hex(std::string_view utf8) {
    std::uint32_t hash = 2166136261u;
    for (char16_t unit : utf8ToUtf16(utf8)) {
        hash ^= static_cast<std::uint32_t>(unit);
        hash *= 16777619u;
    }
    char buf[9];
    // Zero-padded to eight digits, so a hash of 0xabc prints as 00000abc.
    std::snprintf(buf, sizeof buf, "%08x", hash);
    return buf;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < utf8.size())
        n += decodeOne(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

}  // namespace orv
