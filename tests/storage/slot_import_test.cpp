/*
 * Tests importSlots, which merges records from an export object or a bare array into the saves
 * key. withSlots seeds a store, and exported turns that store's rows into export text with a fixed
 * clock. The cases cover repeating an import, the two input shapes, the three conflict modes,
 * ordering with fresh checksums, invalid records and malformed text. Where nothing should change,
 * the contents snapshots taken before and after must match.
 */
#include "storage/slot_import.h"

#include "storage/data_slots.h"
#include "storage/keys.h"
#include "storage/store_access.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace orv::storage {
namespace {

using test::contents;
using test::ids;
using test::sealed;
using test::slotRecord;

MemoryStore withSlots(const Json& list) {
    MemoryStore store;
    writeJson(store, keys::kSaves, list);
    return store;
}

std::string exported(const MemoryStore& source) {
    // The copy gives readSlots a modifiable store while the caller's source stays const.
    MemoryStore copy = source;
    // FixedClock(5) pins the export's time, so repeated calls give the same text.
    return exportSlots(readSlots(copy).rows, FixedClock(5));
}

TEST(ImportSlots, SameExportTwiceInModeNewestAcceptsNothingTheSecondTime) {
    MemoryStore source = withSlots(Json::array({sealed(slotRecord("a", 100)), sealed(slotRecord("b", 200))}));
    const std::string text = exported(source);
    MemoryStore target;

    const ImportResult first = importSlots(target, text, ImportMode::Newest);
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.accepted, 2);
    // Rows come back newest first: b, saved at 200, comes before a, saved at 100.
    EXPECT_EQ(ids(readSlots(target).rows), (std::vector<std::string>{"b", "a"}));

    const auto before = contents(target);
    const ImportResult second = importSlots(target, text, ImportMode::Newest);
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(second.accepted, 0);
    EXPECT_EQ(second.conflicts, 2);
    EXPECT_EQ(second.skipped, 2);
    // With equal savedAt values, Newest keeps each local slot, so both records count as conflicts
    // and skips, and the stored text is not rewritten at all.
    EXPECT_EQ(contents(target), before);
}

TEST(ImportSlots, BareListWorksLikeAnExport) {
    const Json list = Json::array({slotRecord("a", 100), slotRecord("b", 200)});
    MemoryStore fromList, fromExport;
    const ImportResult bare = importSlots(fromList, toJsonText(list));
    const ImportResult wrapped = importSlots(fromExport, toJsonText(Json{{"saves", list}}));
    EXPECT_TRUE(bare.ok);
    EXPECT_EQ(bare.accepted, 2);
    EXPECT_EQ(wrapped.accepted, 2);
    // Both stores end up identical byte for byte.
    EXPECT_EQ(contents(fromList), contents(fromExport));
}

TEST(ImportSlots, ConflictModesDecideWhichSlotStays) {
    const struct {
        ImportMode mode;
        double incomingSavedAt;
        bool replaced;
    } cases[] = {
        {ImportMode::Newest, 250, true},   {ImportMode::Newest, 200, false}, {ImportMode::Newest, 150, false},
        {ImportMode::Incoming, 150, true}, {ImportMode::Keep, 250, false},
    };
    // Newest replaces a slot only when the incoming one is strictly newer: 250 over 200 replaces,
    // while 200 and 150 do not. Incoming replaces even an older slot, and Keep ignores even a
    // newer one. The extra slot named new is accepted each time, so accepted is 2 or 1 and skipped
    // is 0 or 1.
    for (const auto& c : cases) {
        MemoryStore store = withSlots(Json::array({sealed(slotRecord("a", 200))}));
        Json incoming = slotRecord("a", c.incomingSavedAt);
        incoming["caseName"] = "导入的";
        const ImportResult r =
            importSlots(store, toJsonText(Json::array({incoming, slotRecord("new", 1)})), c.mode);
        const std::string trace =
            "mode " + std::to_string(static_cast<int>(c.mode)) + " at " + std::to_string(c.incomingSavedAt);
        EXPECT_TRUE(r.ok) << trace;
        EXPECT_EQ(r.conflicts, 1) << trace;
        EXPECT_EQ(r.accepted, c.replaced ? 2 : 1) << trace;
        EXPECT_EQ(r.skipped, c.replaced ? 0 : 1) << trace;
        const auto rows = readSlots(store).rows;
        ASSERT_EQ(ids(rows), (std::vector<std::string>{"a", "new"})) << trace;
        // a sorts first in every case, since its savedAt of at least 150 beats the 1 of new; its
        // caseName shows which copy stayed.
        EXPECT_EQ(rows[0].caseName, c.replaced ? "导入的" : "病例 a") << trace;
    }
}

TEST(ImportSlots, WritesAllSlotsByRecencyWithFreshChecksums) {
    Json local = sealed(slotRecord("local", 150));
    local["order"] = 5;
    MemoryStore store = withSlots(Json::array({local}));
    Json wrongChecksum = slotRecord("in2", 300);
    wrongChecksum["checksum"] = "00000000";
    const ImportResult r =
        importSlots(store, toJsonText(Json::array({slotRecord("in1", 100), wrongChecksum})));
    EXPECT_EQ(r.accepted, 2);
    const SlotRows read = readSlots(store);
    EXPECT_EQ(read.bad, 0);
    // Order follows savedAt (in2 at 300, local at 150, in1 at 100) despite local's order of 5. bad
    // is 0, so both the zeroed and the missing incoming checksums were recomputed on write.
    EXPECT_EQ(ids(read.rows), (std::vector<std::string>{"in2", "local", "in1"}));
}

TEST(ImportSlots, InvalidRecordsAreSkippedAndChangeNothing) {
    MemoryStore store = withSlots(Json::array({sealed(slotRecord("a", 100)), sealed(slotRecord("b", 50))}));
    const auto before = contents(store);
    Json noRhythm = slotRecord("c", 1);
    noRhythm["data"].erase("rhythm");
    Json numberRhythm = slotRecord("d", 1);
    numberRhythm["data"]["rhythm"] = 3;
    Json textData = slotRecord("e", 1);
    textData["data"] = "VF";
    const Json incoming = Json::array({Json{{"id", 7}, {"data", {{"rhythm", "VF"}}}}, noRhythm, numberRhythm,
                                       textData, "s1", nullptr, Json::array()});
    const ImportResult r = importSlots(store, toJsonText(incoming));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.accepted, 0);
    // All seven entries are skipped: a number id, a missing rhythm, a number rhythm, text data, a
    // bare string, null and an empty list. The import still reports ok.
    EXPECT_EQ(r.skipped, 7);
    EXPECT_EQ(r.conflicts, 0);
    EXPECT_EQ(contents(store), before);
}

TEST(ImportSlots, MalformedTextIsReportedAndChangesNothing) {
    // 100000 levels, far past the 512-level limit named in the expected message.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The two brackets add two bytes, so the text is kMaxImportBytes + 2 bytes long, over the
    // limit.
    const std::string huge = "[" + std::string(kMaxImportBytes, ' ') + "]";
    const struct {
        const char* what;
        std::string text;
        std::string error;  // empty: the parser's message
    } cases[] = {
        {"not JSON", "存档？", ""},
        {"cut short", R"({"saves":[{"id":"s1")", ""},
        {"empty", "", ""},
        {"deeply nested", deep, "JSON 嵌套超过 512 层"},
        {"huge", huge, "内容过大（超过 16 MB）"},
        {"object without saves", R"({"version":2})", "格式应为 { saves: [] } 或数组"},
        {"saves not a list", R"({"saves":{"id":"s1"}})", "格式应为 { saves: [] } 或数组"},
        {"null saves", R"({"saves":null})", "格式应为 { saves: [] } 或数组"},
        {"a number", "42", "格式应为 { saves: [] } 或数组"},
        {"a text", "\"[]\"", "格式应为 { saves: [] } 或数组"},
    };
    // The last case is a JSON string whose content looks like a list; it is not parsed a second
    // time.
    for (const auto& c : cases) {
        MemoryStore store = withSlots(Json::array({sealed(slotRecord("a", 100))}));
        const auto before = contents(store);
        const ImportResult r = importSlots(store, c.text);
        EXPECT_FALSE(r.ok) << c.what;
        // A rejected text reports zero for every count, not just for accepted.
        EXPECT_EQ(r.accepted + r.skipped + r.conflicts, 0) << c.what;
        if (c.error.empty()) {
            EXPECT_NE(r.error.find("parse error"), std::string::npos) << c.what << ": " << r.error;
        } else {
            EXPECT_EQ(r.error, c.error) << c.what;
        }
        EXPECT_EQ(contents(store), before) << c.what;
    }
}

}  // namespace
}  // namespace orv::storage
