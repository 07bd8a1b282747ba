/*
 * Tests the raw text path for the saves key. rawSlotsText returns the stored text as it is, or []
 * when the key is absent. replaceSlotsFromText stores any JSON array unchanged and counts its
 * elements. Any other input leaves the store as it was.
 */
#include "storage/raw_slots.h"

#include "storage/game_slots.h"
#include "storage/keys.h"
#include "storage/slot_import.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace orv::storage {
namespace {

using test::contents;

TEST(RawSlots, TextIsTheStoredTextUnchangedOrAnEmptyList) {
    MemoryStore store;
    EXPECT_EQ(rawSlotsText(store), "[]");
    store.set(keys::kSaves, "[ {\"id\": 1} ,\n 2 ]");
    EXPECT_EQ(rawSlotsText(store), "[ {\"id\": 1} ,\n 2 ]");
    // Reading performs no validation, so even text that is not JSON is returned.
    store.set(keys::kSaves, "not json");
    EXPECT_EQ(rawSlotsText(store), "not json");
}

TEST(RawSlots, AListIsStoredUnchangedWithoutValidation) {
    MemoryStore store;
    const std::string text =
        "[\n  {\"id\": \"s1\", \"data\": {\"rhythm\": \"VF\"}},\n  {\"id\": 5},\n  \"x\"\n]";
    const ReplaceResult r = replaceSlotsFromText(store, text);
    EXPECT_TRUE(r.ok);
    // The count is the number of top-level elements, including the record with a number id and the
    // bare string.
    EXPECT_EQ(r.count, 3u);
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(store.get(keys::kSaves), text);
    // Only the first element has a text id and run data with a text rhythm, so listSlots yields
    // one slot from the three stored elements.
    EXPECT_EQ(listSlots(store).size(), 1u);
}

TEST(RawSlots, AnythingButAListChangesNothing) {
    const struct {
        std::string text;
        std::string error;  // empty: the parser's message
    } cases[] = {
        {R"({"saves":[]})", "存档格式应为 JSON 数组"},
        {"null", "存档格式应为 JSON 数组"},
        {"[1, 2", ""},
        {"存档", ""},
        {std::string(kMaxImportBytes + 1, ' '), "内容过大（超过 16 MB）"},
    };
    // The last case is one byte over kMaxImportBytes; the others are a non-array object, null,
    // cut-off text and text that is not JSON.
    for (const auto& c : cases) {
        MemoryStore store;
        // Seeding [] gives a snapshot to compare with, and a failed replace must leave it
        // unchanged byte for byte.
        store.set(keys::kSaves, "[]");
        const auto before = contents(store);
        const ReplaceResult r = replaceSlotsFromText(store, c.text);
        EXPECT_FALSE(r.ok) << c.text.substr(0, 20);
        if (c.error.empty()) {
            EXPECT_NE(r.error.find("parse error"), std::string::npos) << r.error;
        } else {
            EXPECT_EQ(r.error, c.error);
        }
        EXPECT_EQ(contents(store), before);
    }
}

}  // namespace
}  // namespace orv::storage
