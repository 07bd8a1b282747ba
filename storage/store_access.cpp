/*
 * Wraps the key-value store with JSON reads and writes. Every parse goes through parseStoredJson,
 * which measures nesting with a plain text scan before the parser sees the text. The read helpers
 * turn an absent or unparseable value into nothing or the caller's default, and the write helpers
 * drop the store's success flag.
 */
#include "storage/store_access.h"

namespace orv::storage {

namespace {

// Deepest nesting of arrays and objects in the text, stopping early once past
// the limit; brackets inside strings do not count.
int nestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the escaped character, so \" inside a string does not end it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                // The scan stops at the first level past the limit, since the exact depth no
                // longer matters; "[[1]]" gives 2 and ["]"] gives 1.
                if (deepest > kMaxJsonDepth) return deepest;
                break;
            case ']':
            case '}':
                --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

// "[json.exception.parse_error.101] parse error at ..." → "parse error at ...".
std::string withoutTag(std::string_view message) {
    if (!message.empty() && message.front() == '[') {
        const auto end = message.find("] ");
        // Only a leading bracketed tag followed by "] " is removed; any other message passes
        // through unchanged.
        if (end != std::string_view::npos) message.remove_prefix(end + 2);
    }
    return std::string(message);
}

}  // namespace

std::optional<Json> parseStoredJson(std::string_view text, std::string* error) {
    if (nestingDepth(text) > kMaxJsonDepth) {
        if (error) *error = "JSON 嵌套超过 " + std::to_string(kMaxJsonDepth) + " 层";
        return std::nullopt;
    }
    std::string message;
    auto value = parseJson(text, &message);
    if (!value && error) *error = withoutTag(message);
    return value;
}

std::optional<Json> readJson(const KeyValueStore& store, std::string_view key) {
    const auto text = store.get(key);
    if (!text) return std::nullopt;
    // No error text is asked for, so a stored value that fails to parse reads the same as an
    // absent key.
    return parseStoredJson(*text);
}

Json readJsonOr(const KeyValueStore& store, std::string_view key, Json fallback) {
    auto value = readJson(store, key);
    return value ? std::move(*value) : std::move(fallback);
}

std::string readTextOr(const KeyValueStore& store, std::string_view key, std::string_view fallback) {
    auto text = store.get(key);
    return text ? std::move(*text) : std::string(fallback);
}

void writeJson(KeyValueStore& store, std::string_view key, const Json& value) {
    store.set(key, toJsonText(value));
}

void writeText(KeyValueStore& store, std::string_view key, std::string_view text) {
    store.set(key, text);
}

void removeKey(KeyValueStore& store, std::string_view key) {
    store.remove(key);
}

}  // namespace orv::storage
