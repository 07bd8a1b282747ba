#pragma once

#include "common/json.h"
#include "storage/key_value_store.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv::storage {

// Stored and imported JSON deeper than this is refused like malformed text:
// copying or writing such a value would recurse once per level.
inline constexpr int kMaxJsonDepth = 512;

// Parses JSON text from the store or from the learner. On failure gives
// nothing and, when asked, the parser's message without its internal tag.
std::optional<Json> parseStoredJson(std::string_view text, std::string* error = nullptr);

// Read with default: an absent key, text that does not parse and an
// unavailable store all give the default; nothing is shown or rewritten.
std::optional<Json> readJson(const KeyValueStore& store, std::string_view key);
Json readJsonOr(const KeyValueStore& store, std::string_view key, Json fallback);
// For the few plain-text values.
std::string readTextOr(const KeyValueStore& store, std::string_view key, std::string_view fallback);

// Silent writes: the value is stored as compact JSON (or as the plain text);
// a failing store is ignored, callers never learn whether it worked.
void writeJson(KeyValueStore& store, std::string_view key, const Json& value);
void writeText(KeyValueStore& store, std::string_view key, std::string_view text);
void removeKey(KeyValueStore& store, std::string_view key);

}  // namespace orv::storage
