/*
 * Tests the helpers that read and write single keys. readJsonOr and readTextOr fall back to a
 * default when a value is absent, unparseable or nested too deep, or when the store fails, and
 * they never write back. writeJson, writeText and removeKey store compact text and absorb store
 * failures. It also checks the parser message from parseStoredJson and the naming rules of the key
 * registry.
 */
#include "storage/store_access.h"

#include "storage/keys.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace orv::storage {
namespace {

using test::BrokenStore;

// nested(3) gives [[[]]], three levels of arrays.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ReadWithDefault, AbsentDamagedTooDeepOrUnavailableGiveTheDefaultAndRewriteNothing) {
    const struct {
        const char* what;
        std::optional<std::string> stored;
    } cases[] = {
        {"absent", std::nullopt},
        {"not JSON", "{\"goal\": 3"},
        {"empty text", ""},
        {"plain text", "night"},
        {"nested too deep", nested(kMaxJsonDepth + 1)},
    };
    const Json fallback = {{"days", Json::array()}, {"goal", 3}};
    for (const auto& c : cases) {
        MemoryStore store;
        if (c.stored) store.set(keys::kCheckin, *c.stored);
        EXPECT_EQ(readJsonOr(store, keys::kCheckin, fallback), fallback) << c.what;
        // The stored value is left as it was: a damaged one is not deleted, and an absent one
        // stays absent.
        EXPECT_EQ(store.get(keys::kCheckin), c.stored) << c.what;
    }
    BrokenStore broken;
    EXPECT_EQ(readJsonOr(broken, keys::kCheckin, fallback), fallback);
    EXPECT_EQ(readTextOr(broken, keys::kTheme, "default"), "default");
}

TEST(ReadWithDefault, StoredValuesAreReadAsTheyAre) {
    MemoryStore store;
    store.set(keys::kGoals, R"({"cprQuality":80,"noMistake":true})");
    store.set(keys::kTheme, "night");
    // Exactly kMaxJsonDepth levels is accepted, while one level more was rejected above.
    store.set(keys::kHistory, nested(kMaxJsonDepth));
    EXPECT_EQ(readJsonOr(store, keys::kGoals, Json()), (Json{{"cprQuality", 80}, {"noMistake", true}}));
    EXPECT_EQ(readTextOr(store, keys::kTheme, "default"), "night");
    EXPECT_TRUE(readJson(store, keys::kHistory).has_value());
}

TEST(SilentWrite, StoresCompactJsonAndSwallowsFailures) {
    MemoryStore store;
    Json value = Json::object();
    value["name"] = "王伟";
    value["hr"] = 72.0;
    value["list"] = Json::array({1, 0.5});
    writeJson(store, keys::kCertificate, value);
    // 72.0 prints as 72, members keep insertion order, and the Chinese name is written as UTF-8
    // rather than as escapes.
    EXPECT_EQ(store.get(keys::kCertificate), R"({"name":"王伟","hr":72,"list":[1,0.5]})");
    writeText(store, keys::kLang, "en");
    EXPECT_EQ(store.get(keys::kLang), "en");
    removeKey(store, keys::kLang);
    EXPECT_FALSE(store.get(keys::kLang).has_value());

    // These calls carry no assertions; they pass as long as the store failures do not escape as
    // exceptions.
    BrokenStore broken;
    writeJson(broken, keys::kCertificate, value);
    writeText(broken, keys::kLang, "en");
    removeKey(broken, keys::kLang);
}

TEST(ParseStoredJson, ReportsTheParsersMessageWithoutItsInternalTag) {
    std::string error;
    EXPECT_FALSE(parseStoredJson("{\"saves\": [", &error).has_value());
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    // A leading bracketed tag from the parser is stripped, so the message must not begin with '['.
    EXPECT_NE(error.front(), '[') << error;
    EXPECT_FALSE(parseStoredJson("\"unterminated [[[[", &error).has_value());
    // Brackets inside strings are not nesting, also after an escaped quote.
    EXPECT_TRUE(parseStoredJson("[\"\\\"" + std::string(2000, '[') + "\"]").has_value());
}

TEST(KeyRegistry, EveryKeyIsUniqueAsciiUnderOrvWithAVersionSuffix) {
    std::set<std::string_view> seen;
    for (const auto& info : keys::kRegistry) {
        const std::string_view key = info.key;
        EXPECT_TRUE(seen.insert(key).second) << "declared twice: " << key;
        EXPECT_TRUE(key.starts_with("orv.")) << key;
        for (const char c : key)
            EXPECT_TRUE(c > 0x20 && c < 0x7F) << key;
        const auto lastDot = key.rfind('.');
        const std::string_view suffix = key.substr(lastDot + 1);
        // For orv.lang.v1 the suffix is v1 and passes, while v alone or v1a would fail; a key that
        // passed the orv. check has a dot for rfind to find.
        const bool versioned = suffix.size() >= 2 && suffix[0] == 'v' &&
                               suffix.find_first_not_of("0123456789", 1) == std::string_view::npos;
        EXPECT_TRUE(versioned || key == keys::kLogLevel) << key;
    }
    // The live-channel key is declared in keys but must not appear in the registry.
    EXPECT_FALSE(seen.contains(keys::kLiveChannel));
    for (const auto key :
         {keys::kTheme, keys::kLang, keys::kUnits, keys::kLogLevel, keys::kSop, keys::kKeyHint}) {
        const auto it = std::find_if(std::begin(keys::kRegistry), std::end(keys::kRegistry),
                                     [&](const keys::KeyInfo& k) { return k.key == key; });
        ASSERT_NE(it, std::end(keys::kRegistry)) << key;
        // Each of these six keys must be found in the registry and marked as PlainText.
        EXPECT_EQ(it->kind, keys::ValueKind::PlainText) << key;
    }
}

}  // namespace
}  // namespace orv::storage
