/*
 * Tests the save-slot record helpers: the checksum over compact JSON text, the validity rule, the
 * game and data-screen readers that turn a record into a SaveSlot with defaults, and slotToJson,
 * which writes a slot back. Each validity case runs through isValidSlotRecord and both readers, so
 * the readers return a slot exactly when the record is valid. The reader tests show where the two
 * readers differ: difficultyKey, name, order and schema.
 */
#include "storage/save_slot.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace orv::storage {
namespace {

using test::runData;
using test::slotRecord;

// Expected values come from an independent FNV-1a over the UTF-16 code units
// of the same text; the UTF-8 bytes would give 20024f6b for the Chinese one.
TEST(SaveChecksum, RunsOverUtf16CodeUnitsOfTheCompactText) {
    // Members are added out of alphabetical order; the assertion below shows that toJsonText keeps
    // insertion order, which the checksum then depends on.
    Json chinese = Json::object();
    chinese["rhythm"] = "VF";
    chinese["name"] = "王伟·室颤";
    // The musical symbol lies outside the Basic Multilingual Plane, so in UTF-16 it takes two code
    // units.
    chinese["note"] = "心率 ❤️ 𝄞";
    ASSERT_EQ(toJsonText(chinese), R"({"rhythm":"VF","name":"王伟·室颤","note":"心率 ❤️ 𝄞"})");
    EXPECT_EQ(saveChecksum(chinese), "4a9eed10");
    EXPECT_EQ(saveChecksum(Json{{"rhythm", "VF"}}), "b40e09b3");
}

TEST(SaveChecksum, DependsOnMemberOrderAndNumberText) {
    const Json a = *parseJson(R"({"rhythm":"VF","t":1.0})");
    const Json b = *parseJson(R"({"t":1,"rhythm":"VF"})");
    const Json c = *parseJson(R"({"rhythm":"VF","t":1})");
    EXPECT_NE(saveChecksum(a), saveChecksum(b));
    // a and c differ only in writing 1.0 versus 1 and get the same checksum, so the checksum
    // follows the printed number; b only reorders members and gets a different checksum.
    EXPECT_EQ(saveChecksum(a), saveChecksum(c));
}

TEST(SlotValidity, NeedsTextIdAndRunDataWithTextRhythm) {
    const struct {
        const char* record;
        bool valid;
    } cases[] = {
        {R"({"id":"s1","data":{"rhythm":"VF"}})", true},
        {R"({"id":"","data":{"rhythm":""}})", true},
        {R"({"id":1,"data":{"rhythm":"VF"}})", false},
        {R"({"data":{"rhythm":"VF"}})", false},
        {R"({"id":"s1","data":{"rhythm":5}})", false},
        {R"({"id":"s1","data":{}})", false},
        {R"({"id":"s1","data":"VF"})", false},
        {R"({"id":"s1"})", false},
        {R"(["s1"])", false},
        {R"(null)", false},
    };
    // The second case passes with empty strings, so the rule checks the types of id and rhythm,
    // not their contents.
    for (const auto& c : cases) {
        const Json record = *parseJson(c.record);
        EXPECT_EQ(isValidSlotRecord(record), c.valid) << c.record;
        EXPECT_EQ(gameSlotFromRecord(record).has_value(), c.valid) << c.record;
        EXPECT_EQ(dataSlotFromRecord(record).has_value(), c.valid) << c.record;
    }
}

TEST(SlotReaders, MissingOrMistypedFieldsGetTheirDefaults) {
    const Json record = *parseJson(
        R"({"id":"s9","caseId":7,"caseName":null,"difficulty":[],"t":"60","savedAt":"x","checksum":12,
            "name":5,"order":"1","schema":"2","data":{"rhythm":"PEA","difficulty":"hard"}})");
    for (const auto& slot : {*gameSlotFromRecord(record), *dataSlotFromRecord(record)}) {
        EXPECT_EQ(slot.id, "s9");
        // Null, number and list values all count as missing, so each field falls back: caseName to
        // 未命名, difficulty to 标准, and the text "60" for t to 0 rather than being converted.
        EXPECT_EQ(slot.caseId, "");
        EXPECT_EQ(slot.caseName, "未命名");
        EXPECT_EQ(slot.difficulty, "标准");
        EXPECT_EQ(slot.t, 0);
        EXPECT_EQ(slot.savedAt, 0);
        EXPECT_FALSE(slot.checksum.has_value());
        EXPECT_FALSE(slot.name.has_value());
        EXPECT_FALSE(slot.order.has_value());
    }
    const SaveSlot game = *gameSlotFromRecord(record);
    EXPECT_EQ(game.difficultyKey, "hard");  // taken from the run data
    // The game reader reports schema 1 here while the data reader reports 2, although the record's
    // schema is the mistyped text "2".
    EXPECT_EQ(game.schema, 1);
    EXPECT_EQ(dataSlotFromRecord(record)->schema, 2);
}

TEST(SlotReaders, EachKeepsOnlyTheFieldsItKnows) {
    Json record = slotRecord("s1", 1000, Json{{"rhythm", "VF"}, {"v", 2}});
    record["name"] = "我的存档";
    record["order"] = 3;
    record["checksum"] = "00000000";
    record["schema"] = 2;
    record["extra"] = true;

    const SaveSlot game = *gameSlotFromRecord(record);
    EXPECT_EQ(game.difficultyKey, "standard");
    EXPECT_FALSE(game.name.has_value());
    EXPECT_FALSE(game.order.has_value());
    // The stored checksum is taken as given, not checked against the data.
    EXPECT_EQ(game.checksum, "00000000");

    const SaveSlot data = *dataSlotFromRecord(record);
    EXPECT_FALSE(data.difficultyKey.has_value());
    EXPECT_EQ(data.name, "我的存档");
    EXPECT_EQ(data.order, 3);
    // Unknown members such as extra are dropped when the record is read, so they never reach
    // slotToJson's output.
    EXPECT_FALSE(slotToJson(data).contains("extra"));
}

TEST(SlotReaders, DataScreenCountsOldSchemaFromTheRecordOrTheRunDataVersion) {
    const struct {
        std::optional<int> schema;
        std::optional<int> dataV;
        double expected;
    } cases[] = {{1, 2, 1}, {2, 1, 1}, {std::nullopt, std::nullopt, 2}, {2, 2, 2}, {3, std::nullopt, 2}};
    // Per the table, a slot reads as schema 1 when either the record's schema or the run data's v
    // is 1. Otherwise it reads as 2, including schema 3 or both absent. For example, schema 2 with
    // v 1 gives 1.
    for (const auto& c : cases) {
        Json record = slotRecord("s1", 1, Json{{"rhythm", "VF"}});
        if (c.schema) record["schema"] = *c.schema;
        if (c.dataV) record["data"]["v"] = *c.dataV;
        EXPECT_EQ(dataSlotFromRecord(record)->schema, c.expected) << record.dump();
    }
}

TEST(SlotToJson, WritesPresentMembersInTheRecordsOrder) {
    SaveSlot slot;
    slot.id = "s5";
    slot.caseId = "vf-1";
    slot.caseName = "室颤";
    slot.difficulty = "标准";
    slot.difficultyKey = "standard";
    slot.t = 61;
    slot.savedAt = 1767323045000;
    slot.data = Json{{"rhythm", "VF"}};
    // sealSlot fills the checksum from the run data: b40e09b3 is the value saveChecksum gave for
    // {"rhythm":"VF"} above. The output also carries schema 2, which this test never set.
    sealSlot(slot);
    EXPECT_EQ(
        toJsonText(slotToJson(slot)),
        R"({"id":"s5","caseId":"vf-1","caseName":"室颤","difficulty":"标准","difficultyKey":"standard",)"
        R"("t":61,"savedAt":1767323045000,"data":{"rhythm":"VF"},"checksum":"b40e09b3","schema":2})");
    // Unset optionals are left out entirely, name and order come after data, and order 0 is
    // written because only presence counts.
    slot.difficultyKey.reset();
    slot.checksum.reset();
    slot.name = "备注";
    slot.order = 0;
    EXPECT_EQ(toJsonText(slotToJson(slot)),
              R"({"id":"s5","caseId":"vf-1","caseName":"室颤","difficulty":"标准","t":61,)"
              R"("savedAt":1767323045000,"data":{"rhythm":"VF"},"name":"备注","order":0,"schema":2})");
}

}  // namespace
}  // namespace orv::storage
