#include "common/json.h"
#include "common/utf16_hash.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(JsonText, CompactKeepsMemberOrderAndWritesNumbersLikeEcmascript) {
    Json j;
    j["zeta"] = 1.0;
    j["alpha"] = 0.1 + 0.2;
    j["list"] = Json::array({1, 2.5, "x\"y\n"});
    j["empty"] = Json::object();
    j["nan"] = std::nan("");
    EXPECT_EQ(toJsonText(j),
              R"({"zeta":1,"alpha":0.30000000000000004,"list":[1,2.5,"x\"y\n"],"empty":{},"nan":null})");
}

TEST(JsonText, IndentedFormMatchesTwoSpaceExports) {
    Json j;
    j["version"] = 1;
    j["items"] = Json::array({Json::object({{"a", true}}), Json::array()});
    EXPECT_EQ(toJsonText(j, 2),
              "{\n  \"version\": 1,\n  \"items\": [\n    {\n      \"a\": true\n    },\n    []\n  ]\n}");
}

TEST(JsonText, ControlCharactersAreEscapedInLowercaseHexAndUtf8PassesThrough) {
    EXPECT_EQ(toJsonText(Json("\x01心率")), "\"\\u0001心率\"");
}

TEST(JsonRead, MalformedTextAndWrongTypesGiveFallbacks) {
    std::string error;
    EXPECT_FALSE(parseJson("{\"a\":", &error).has_value());
    EXPECT_FALSE(error.empty());
    const Json j = *parseJson(R"({"n":"7","s":3,"b":1,"ok":true,"x":2.5})");
    EXPECT_EQ(jsonNumber(j, "n", 9), 9);
    EXPECT_EQ(jsonNumber(j, "x", 9), 2.5);
    EXPECT_EQ(jsonString(j, "s", "d"), "d");
    EXPECT_EQ(jsonBool(j, "b", false), false);
    EXPECT_EQ(jsonBool(j, "ok", false), true);
    EXPECT_EQ(jsonNumber(Json::array(), "n", 4), 4);
}

TEST(Utf16Hash, HashesUtf16CodeUnitsNotBytes) {
    // Empty text is the offset basis.
    EXPECT_EQ(fnv1aUtf16Hex(""), "811c9dc5");
    // "a" (one unit 0x61): (0x811c9dc5 ^ 0x61) * 16777619 mod 2^32.
    EXPECT_EQ(fnv1aUtf16Hex("a"), "e40c292c");
    // A Chinese character is one code unit, not three bytes: "心" is U+5FC3.
    std::uint32_t h = 2166136261u;
    h ^= 0x5FC3u;
    h *= 16777619u;
    char expect[9];
    std::snprintf(expect, sizeof expect, "%08x", h);
    EXPECT_EQ(fnv1aUtf16Hex("心"), expect);
    // A character outside the basic plane counts as a surrogate pair.
    EXPECT_EQ(utf16Length("😀"), 2u);
    EXPECT_EQ(utf16Length("心率a"), 3u);
    EXPECT_EQ(utf8ToUtf16("\xff"), std::u16string(1, u'\xFFFD'));
}

}  // namespace
}  // namespace orv
