/*
 * Writes Json values as text with a recursive writer that escapes strings itself and prints floats
 * through jsNumber. Parsing goes through the library parser, with each failure turned into an
 * empty optional and a message. The member readers return the caller's fallback when the value
 * isn't an object, lacks the key, or holds another type.
 */
#include "common/json.h"

#include "common/number_text.h"

#include <cmath>

namespace orv {

namespace {

// Bytes from 0x80 up are copied unchanged, so UTF-8 text passes through as-is; only quotes,
// backslashes and control characters are escaped.
void writeString(std::string& out, const std::string& s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
}

// Indentation is indent times depth spaces; indent 2 at depth 3 gives 6 spaces.
void newline(std::string& out, int indent, int depth) {
    out.push_back('\n');
    out.append(static_cast<size_t>(indent * depth), ' ');
}

// A negative indent gives compact text: no line breaks, and no space after a colon.
void write(std::string& out, const Json& v, int indent, int depth) {
    switch (v.type()) {
        case Json::value_t::null:
            out += "null";
            break;
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            break;
        case Json::value_t::number_unsigned:
            out += std::to_string(v.get<std::uint64_t>());
            break;
        case Json::value_t::number_float: {
            const double d = v.get<double>();
            // NaN and infinities have no JSON form, so they are written as null instead of the NaN
            // or Infinity text jsNumber would give.
            out += std::isfinite(d) ? jsNumber(d) : "null";
            break;
        }
        case Json::value_t::string:
            writeString(out, v.get_ref<const std::string&>());
            break;
        case Json::value_t::array: {
            // Empty containers stay on one line even when indenting.
            if (v.empty()) {
                out += "[]";
                break;
            }
            out.push_back('[');
            bool first = true;
            for (const auto& item : v) {
                if (!first) out.push_back(',');
                first = false;
                // Each element goes on its own line one level deeper, and the closing bracket
                // returns to the parent depth; {"a":[1]} at indent 2 becomes four nested lines
                // ending in a bare closing brace.
                if (indent >= 0) newline(out, indent, depth + 1);
                write(out, item, indent, depth + 1);
            }
            if (indent >= 0) newline(out, indent, depth);
            out.push_back(']');
            break;
        }
        case Json::value_t::object: {
            if (v.empty()) {
                out += "{}";
                break;
            }
            out.push_back('{');
            bool first = true;
            // Ordered Json keeps members in insertion order, so written objects list members in
            // the order they were added.
            for (const auto& [key, item] : v.items()) {
                if (!first) out.push_back(',');
                first = false;
                if (indent >= 0) newline(out, indent, depth + 1);
                writeString(out, key);
                out += indent >= 0 ? ": " : ":";
                write(out, item, indent, depth + 1);
            }
            if (indent >= 0) newline(out, indent, depth);
            out.push_back('}');
            break;
        }
        // Any other type, such as binary or discarded values, is written as null.
        default:
            out += "null";
            break;
    }
}

}  // namespace

std::string toJsonText(const Json& value, int indent) {
    std::string out;
    write(out, value, indent, 0);
    return out;
}

std::optional<Json> parseJson(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // The message is written only when the caller passed somewhere to put it.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

double jsonNumber(const Json& object, std::string_view key, double fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    // is_number also accepts integer and unsigned members; they come back converted to double.
    if (it == object.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

std::string jsonString(const Json& object, std::string_view key, std::string_view fallback) {
    if (!object.is_object()) return std::string(fallback);
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::string(fallback);
    return it->get<std::string>();
}

bool jsonBool(const Json& object, std::string_view key, bool fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    // Only a real boolean counts; a member holding 1 or "true" gives the fallback.
    if (it == object.end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

}  // namespace orv
