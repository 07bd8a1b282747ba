#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Members keep the order in which they were added: stored and exported
// records list their members in a fixed order.
using Json = nlohmann::ordered_json;

// Compact text (indent < 0) or text indented by `indent` spaces, with numbers
// written as jsNumber writes them.
std::string toJsonText(const Json& value, int indent = -1);

// Parses text; malformed text gives nothing and, when asked, the parser's message.
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);

// Reading a member with a fallback: a missing member or one of the wrong type
// gives the fallback.
double jsonNumber(const Json& object, std::string_view key, double fallback);
std::string jsonString(const Json& object, std::string_view key, std::string_view fallback);
bool jsonBool(const Json& object, std::string_view key, bool fallback);

}  // namespace orv
