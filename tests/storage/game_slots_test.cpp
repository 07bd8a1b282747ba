/*
 * Tests the game side of the save list kept under keys::kSaves: listSlots reads the stored array,
 * drops records that are not valid slots and sorts the rest newest first, while addSlot,
 * overwriteSlot and deleteSlot rewrite the list. findSlotForCase searches a listed result, and
 * upgradeSlots rewrites the list only when a record lacks a checksum or schema or has an older
 * schema. Unlike the data screen, this side still lists a slot whose checksum no longer matches
 * its data, and a store that fails is passed over without any error.
 */
#include "storage/game_slots.h"

#include "storage/keys.h"
#include "storage/store_access.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace orv::storage {
namespace {

using test::ids;
using test::runData;
using test::slotRecord;

void storeList(KeyValueStore& store, const Json& list) {
    writeJson(store, keys::kSaves, list);
}

// What the shell hands over when the learner presses save.
SaveSlot savedRun(const std::string& caseId, double savedAt) {
    SaveSlot s;
    s.caseId = caseId;
    s.caseName = "病例 " + caseId;
    s.difficulty = "标准";
    s.difficultyKey = "standard";
    s.t = 95;
    s.savedAt = savedAt;
    s.data = runData();
    return s;
}

// b and d tie at 300 and keep their stored order. The record whose id is a number and the bare
// string are dropped.
TEST(ListSlots, DropsInvalidRecordsAndSortsNewestFirstKeepingTiesInStoredOrder) {
    MemoryStore store;
    storeList(store, Json::array({slotRecord("a", 100), Json{{"id", 5}}, slotRecord("b", 300), "junk",
                                  slotRecord("c", 200), slotRecord("d", 300)}));
    EXPECT_EQ(ids(listSlots(store)), (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST(ListSlots, AbsentDamagedOrNonListStoreReadsEmpty) {
    for (const char* stored : {"", "{\"saves\":[]}", "[{\"id\":", "42"}) {
        MemoryStore store;
        // An empty string stands for an unset key; the other cases are an object, truncated text
        // and a bare number.
        if (*stored) store.set(keys::kSaves, stored);
        EXPECT_TRUE(listSlots(store).empty()) << stored;
    }
}

// The id comes from the clock (5000), not from the record's savedAt (4990), and the new slot's
// checksum covers its data.
TEST(AddSlot, PutsTheNewSlotInFrontWithIdSchemaAndChecksum) {
    MemoryStore store;
    FixedClock clock(5000);
    storeList(store, Json::array({slotRecord("old", 100)}));
    const auto slots = addSlot(store, clock, savedRun("vf-1", 4990));
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].id, "s5000");
    EXPECT_EQ(slots[0].schema, 2);
    EXPECT_EQ(slots[0].checksum, saveChecksum(runData()));
    EXPECT_EQ(ids(listSlots(store)), (std::vector<std::string>{"s5000", "old"}));
    const Json stored = *readJson(store, keys::kSaves);
    EXPECT_EQ(stored[0]["checksum"], saveChecksum(stored[0]["data"]));
}

// The list holds at most eight slots, so the ninth add drops case0. Newest comes first, so case1
// is now last.
TEST(AddSlot, NinthSlotDropsTheOldest) {
    MemoryStore store;
    FixedClock clock(1000);
    for (int i = 0; i < 8; ++i) {
        clock.advance(1000);
        addSlot(store, clock, savedRun("case" + std::to_string(i), static_cast<double>(clock.nowMs())));
    }
    ASSERT_EQ(listSlots(store).size(), 8u);
    clock.advance(1000);
    const auto slots = addSlot(store, clock, savedRun("case8", static_cast<double>(clock.nowMs())));
    ASSERT_EQ(slots.size(), 8u);
    EXPECT_EQ(slots.front().caseId, "case8");
    EXPECT_EQ(listSlots(store).back().caseId, "case1");
    EXPECT_EQ(findSlotForCase(listSlots(store), "case0"), nullptr);
}

// x is stored second but is newer, so it is listed first and is the match found.
TEST(FindSlotForCase, GivesTheFirstMatchOrNothing) {
    MemoryStore store;
    Json first = slotRecord("x", 300);
    Json second = slotRecord("y", 200);
    first["caseId"] = second["caseId"] = "vf-1";
    storeList(store, Json::array({second, first, slotRecord("z", 100)}));
    const auto slots = listSlots(store);
    ASSERT_NE(findSlotForCase(slots, "vf-1"), nullptr);
    EXPECT_EQ(findSlotForCase(slots, "vf-1")->id, "x");
    EXPECT_EQ(findSlotForCase(slots, "none"), nullptr);
}

// The overwritten slot keeps the id "keep" and takes every other field from the record, so its
// savedAt of 900 moves it to the front. Every stored record, not just the overwritten one, must
// come back without "name" and "order".
TEST(OverwriteSlot, TakesTheRecordsFieldsButKeepsTheIdAndDropsDataScreenFields) {
    MemoryStore store;
    Json named = slotRecord("keep", 200);
    named["name"] = "自定义";
    named["order"] = 1;
    storeList(store, Json::array({slotRecord("other", 100), named}));
    SaveSlot record = savedRun("vf-2", 900);
    record.data["rhythm"] = "PEA";
    overwriteSlot(store, "keep", record);

    const auto slots = listSlots(store);
    ASSERT_EQ(ids(slots), (std::vector<std::string>{"keep", "other"}));
    EXPECT_EQ(slots[0].caseId, "vf-2");
    EXPECT_EQ(slots[0].savedAt, 900);
    EXPECT_EQ(slots[0].checksum, saveChecksum(record.data));
    const Json stored = *readJson(store, keys::kSaves);
    for (const Json& r : stored) {
        EXPECT_FALSE(r.contains("name")) << r.dump();
        EXPECT_FALSE(r.contains("order")) << r.dump();
    }
}

TEST(DeleteSlot, WritesTheListWithoutIt) {
    MemoryStore store;
    storeList(store, Json::array({slotRecord("a", 1), slotRecord("b", 2)}));
    EXPECT_EQ(ids(deleteSlot(store, "a")), (std::vector<std::string>{"b"}));
    EXPECT_EQ(ids(listSlots(store)), (std::vector<std::string>{"b"}));
}

// The edited data still shows, with a checksum that no longer matches it.
TEST(GameSide, StillListsASlotWhoseDataWasEditedByHand) {
    MemoryStore store;
    FixedClock clock(10);
    addSlot(store, clock, savedRun("vf-1", 10));
    Json stored = *readJson(store, keys::kSaves);
    stored[0]["data"]["t"] = 999;
    storeList(store, stored);
    const auto slots = listSlots(store);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0].data["t"], 999);
    EXPECT_NE(slots[0].checksum, saveChecksum(slots[0].data));
}

// A record missing its checksum or schema, or with schema 1, counts as outdated, while a wrong
// checksum alone does not. With nothing outdated the stored text must not change at all. Otherwise
// every slot ends with schema 2 and a matching checksum, and a second call finds nothing left to
// upgrade. Each slot's savedAt is the character code of its id.
TEST(UpgradeSlots, RewritesEverySlotOnlyWhenOneIsOutdated) {
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        int upgraded;
    } cases[] = {
        {"all current", [](Json&) {}, 0},
        {"one without checksum", [](Json& list) { list[1].erase("checksum"); }, 1},
        {"one without schema", [](Json& list) { list[0].erase("schema"); }, 1},
        {"two of schema 1", [](Json& list) { list[0]["schema"] = list[2]["schema"] = 1; }, 2},
        {"wrong checksum only", [](Json& list) { list[0]["checksum"] = "deadbeef"; }, 0},
    };
    for (const auto& c : cases) {
        MemoryStore store;
        Json list = Json::array();
        for (const char* id : {"a", "b", "c"}) {
            Json r = slotRecord(id, id[0]);
            r["checksum"] = saveChecksum(r["data"]);
            r["schema"] = 2;
            list.push_back(r);
        }
        c.change(list);
        storeList(store, list);
        const std::string before = *store.get(keys::kSaves);

        const SlotUpgrade result = upgradeSlots(store);
        EXPECT_EQ(result.upgraded, c.upgraded) << c.what;
        EXPECT_EQ(result.total, 3) << c.what;
        if (c.upgraded == 0) {
            EXPECT_EQ(*store.get(keys::kSaves), before) << c.what;
            continue;
        }
        for (const auto& slot : listSlots(store)) {
            EXPECT_EQ(slot.schema, 2) << c.what;
            EXPECT_EQ(slot.checksum, saveChecksum(slot.data)) << c.what;
        }
        EXPECT_EQ(upgradeSlots(store).upgraded, 0) << c.what;
    }
}

// Against a failing store, listing reads empty and addSlot still returns the list it computed,
// with the new slot's id taken from the clock; upgradeSlots sees no records.
TEST(GameSide, AFailingStoreIsSilentAndTheListStaysAsComputed) {
    test::BrokenStore store;
    FixedClock clock(7);
    EXPECT_TRUE(listSlots(store).empty());
    const auto slots = addSlot(store, clock, savedRun("vf-1", 7));
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0].id, "s7");
    EXPECT_EQ(upgradeSlots(store).total, 0);
}

}  // namespace
}  // namespace orv::storage
