/*
 * Tests the data-screen side of the shared save list: readSlots checks each stored record, sorts
 * the rows by "order" and then newest first, counts rows of the older schema and rejected records,
 * and appends each rejected record once to a quarantine key that keeps at most kQuarantineLimit
 * entries. writeSlots, renameSlot, moveSlot and removeSlot write rows back with their positions, a
 * schema of 2 and fresh checksums. exportSlots formats rows as indented JSON. Some tests compare
 * the result with the game side's listSlots, which reads the same key but does not hide records
 * whose checksum fails.
 */
#include "storage/data_slots.h"

#include "storage/game_slots.h"
#include "storage/keys.h"
#include "storage/store_access.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace orv::storage {
namespace {

using test::ids;
using test::runData;
using test::sealed;
using test::slotRecord;

void storeList(KeyValueStore& store, const Json& list) {
    writeJson(store, keys::kSaves, list);
}

// An empty list stands in when nothing has been quarantined.
Json quarantined(const KeyValueStore& store) {
    return readJsonOr(store, keys::kSavesQuarantine, Json::array());
}

// Three sealed slots c (newest), b, a (oldest), without custom order.
MemoryStore threeSlots() {
    MemoryStore store;
    // They are stored oldest first, so reading them as c, b, a shows that readSlots sorts by
    // savedAt rather than keeping stored order.
    storeList(store, Json::array({sealed(slotRecord("a", 100)), sealed(slotRecord("b", 200)),
                                  sealed(slotRecord("c", 300))}));
    return store;
}

// Rows with "order" are placed by it (d at -1, a at 0, b at 1); c has none and is expected between
// d and a.
TEST(ReadSlots, SortsByOrderThenNewestFirst) {
    MemoryStore store;
    Json a = slotRecord("a", 100), b = slotRecord("b", 200), c = slotRecord("c", 300),
         d = slotRecord("d", 400);
    a["order"] = 0;
    b["order"] = 1;
    d["order"] = -1;
    storeList(store, Json::array({a, b, c, d}));
    EXPECT_EQ(ids(readSlots(store).rows), (std::vector<std::string>{"d", "c", "a", "b"}));
}

// The unsealed row of the older schema is counted as migrated and not as bad, and the sealed
// current row adds to neither count.
TEST(ReadSlots, CountsRowsOfTheOlderSchema) {
    MemoryStore store;
    Json old = slotRecord("old", 1, Json{{"rhythm", "VF"}, {"v", 1}});
    Json current = sealed(slotRecord("new", 2, Json{{"rhythm", "VF"}, {"v", 2}}));
    storeList(store, Json::array({old, current}));
    const SlotRows read = readSlots(store);
    EXPECT_EQ(read.migrated, 1);
    EXPECT_EQ(read.bad, 0);
}

TEST(HandEditedSlot, IsHiddenOnTheDataScreenQuarantinedButStillListedByTheGame) {
    MemoryStore store = threeSlots();
    Json list = *readJson(store, keys::kSaves);
    // Changing the data after sealing leaves the stored checksum stale.
    list[1]["data"]["t"] = 9999;  // slot b edited by hand
    const Json edited = list[1];
    storeList(store, list);

    const SlotRows read = readSlots(store);
    EXPECT_EQ(ids(read.rows), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(read.bad, 1);
    EXPECT_EQ(quarantined(store), Json::array({edited}));
    // The game side still lists b, because it does not check checksums.
    EXPECT_EQ(ids(listSlots(store)), (std::vector<std::string>{"c", "b", "a"}));

    // It stays in the slot list until the data screen next writes the list.
    EXPECT_EQ(readJson(store, keys::kSaves)->size(), 3u);
    // Writing back only the rows the data screen accepted drops b from the stored list, and the
    // quarantine still holds one copy of it.
    writeSlots(store, read.rows);
    EXPECT_EQ(ids(listSlots(store)), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(quarantined(store), Json::array({edited}));
}

// Reading twice must not quarantine the same records twice. With 25 bad records and a limit of 20,
// the oldest five are dropped, leaving ids 5 to 24.
TEST(Quarantine, InvalidRecordsGoThereTooOnceEachAndOnlyTheLast20AreKept) {
    MemoryStore store;
    Json list = Json::array({sealed(slotRecord("ok", 1)), Json{{"id", 1}}, "junk"});
    storeList(store, list);
    readSlots(store);
    readSlots(store);
    EXPECT_EQ(quarantined(store), Json::array({Json{{"id", 1}}, "junk"}));

    Json many = Json::array();
    for (int i = 0; i < 25; ++i)
        many.push_back(Json{{"id", i}});
    storeList(store, many);
    EXPECT_EQ(readSlots(store).bad, 25);
    const Json kept = quarantined(store);
    ASSERT_EQ(kept.size(), kQuarantineLimit);
    EXPECT_EQ(kept.front(), (Json{{"id", 5}}));
    EXPECT_EQ(kept.back(), (Json{{"id", 24}}));
}

// A quarantine value that does not parse is replaced by a new list holding only the newly rejected
// record.
TEST(Quarantine, ADamagedQuarantineValueIsStartedAfresh) {
    MemoryStore store;
    store.set(keys::kSavesQuarantine, "{not json");
    storeList(store, Json::array({Json{{"id", "x"}}}));
    readSlots(store);
    EXPECT_EQ(quarantined(store), Json::array({Json{{"id", "x"}}}));
}

// Reversed, the rows are a, b, c; a's data is changed and its schema set to 1. writeSlots must
// still store each row with its index as "order", schema 2 and a checksum of its current data, so
// rereading finds no bad rows.
TEST(WriteSlots, StoresTheGivenOrderWithIndexChecksumAndSchema) {
    MemoryStore store = threeSlots();
    std::vector<SaveSlot> rows = readSlots(store).rows;
    std::reverse(rows.begin(), rows.end());
    rows[0].data["t"] = 1;  // a changed run needs a fresh checksum
    rows[0].schema = 1;
    writeSlots(store, rows);

    const Json stored = *readJson(store, keys::kSaves);
    ASSERT_EQ(stored.size(), 3u);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i]["order"], i);
        EXPECT_EQ(stored[i]["schema"], 2);
        EXPECT_EQ(stored[i]["checksum"], saveChecksum(stored[i]["data"]));
    }
    const SlotRows read = readSlots(store);
    EXPECT_EQ(ids(read.rows), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(read.bad, 0);
}

// The name is trimmed of whitespace, including ideographic and no-break spaces, and is removed
// when nothing is left. The limit is 30 characters, not bytes: 40 Chinese characters are cut to
// 30, which is 90 bytes. The emoji counts as two toward the limit, so it fits after 28 x's but not
// after 29, and it is dropped whole rather than split.
TEST(RenameSlot, TrimsCutsTo30CharactersOrRemovesTheName) {
    const std::string forty(40, 'n');
    std::string fortyChinese;
    for (int i = 0; i < 40; ++i)
        fortyChinese += "档";
    const struct {
        std::string text;
        std::optional<std::string> name;
    } cases[] = {
        {"  夜班演练  ", "夜班演练"},
        {"     ", std::nullopt},
        {"\u3000\t\u00a0", std::nullopt},
        {"", std::nullopt},
        {forty, forty.substr(0, 30)},
        {fortyChinese, fortyChinese.substr(0, 30 * 3)},
        {std::string(29, 'x') + "🫀", std::string(29, 'x')},
        {std::string(28, 'x') + "🫀", std::string(28, 'x') + "🫀"},
    };
    for (const auto& c : cases) {
        MemoryStore store = threeSlots();
        // b is named first, so the cases that yield no name show that an existing name is removed.
        renameSlot(store, "b", "旧名字");
        const auto rows = renameSlot(store, "b", c.text);
        EXPECT_EQ(rows[1].name, c.name) << c.text;
        const auto reread = readSlots(store).rows;
        ASSERT_EQ(ids(reread), (std::vector<std::string>{"c", "b", "a"}));
        EXPECT_EQ(reread[1].name, c.name) << c.text;
        EXPECT_FALSE(reread[0].name.has_value());
    }
}

// A slot swaps with the one delta positions away when there is one: c with +2 trades places with
// a, while b with +2 and moves past either end leave the order as it is. An unknown id changes
// nothing.
TEST(MoveSlot, SwapsWithTheNeighbourWhenThereIsOne) {
    const struct {
        const char* id;
        int delta;
        std::vector<std::string> order;
    } cases[] = {
        {"b", -1, {"b", "c", "a"}},    {"b", +1, {"c", "a", "b"}}, {"c", -1, {"c", "b", "a"}},
        {"a", +1, {"c", "b", "a"}},    {"c", +2, {"a", "b", "c"}}, {"b", +2, {"c", "b", "a"}},
        {"none", -1, {"c", "b", "a"}},
    };
    for (const auto& c : cases) {
        MemoryStore store = threeSlots();
        EXPECT_EQ(ids(moveSlot(store, c.id, c.delta)), c.order) << c.id << c.delta;
        EXPECT_EQ(ids(readSlots(store).rows), c.order) << c.id << c.delta;
        // Written in any case: every row now carries its position.
        EXPECT_EQ((*readJson(store, keys::kSaves))[0]["order"], 0);
    }
}

TEST(RemoveSlot, WritesTheRowsWithoutIt) {
    MemoryStore store = threeSlots();
    EXPECT_EQ(ids(removeSlot(store, "b")), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(ids(readSlots(store).rows), (std::vector<std::string>{"c", "a"}));
}

// The clock's milliseconds appear in exportedAt as a UTC timestamp with milliseconds. Nesting is
// indented by two spaces, and with no rows "saves" is written as [].
TEST(ExportSlots, IsIndentedJsonWithVersionTimeAndRows) {
    SaveSlot row;
    row.id = "s1";
    row.caseId = "vf-1";
    row.caseName = "室颤";
    row.difficulty = "标准";
    row.t = 30;
    row.savedAt = 1000;
    row.data = Json{{"rhythm", "VF"}};
    row.order = 0;
    row.schema = 2;
    const FixedClock clock(1767323045042, 480);
    EXPECT_EQ(exportSlots({row}, clock),
              "{\n  \"version\": 2,\n  \"exportedAt\": \"2026-01-02T03:04:05.042Z\",\n  \"saves\": [\n    {\n"
              "      \"id\": \"s1\",\n      \"caseId\": \"vf-1\",\n      \"caseName\": \"室颤\",\n"
              "      \"difficulty\": \"标准\",\n      \"t\": 30,\n      \"savedAt\": 1000,\n"
              "      \"data\": {\n        \"rhythm\": \"VF\"\n      },\n      \"order\": 0,\n"
              "      \"schema\": 2\n    }\n  ]\n}");
    EXPECT_EQ(exportSlots({}, clock),
              "{\n  \"version\": 2,\n  \"exportedAt\": \"2026-01-02T03:04:05.042Z\",\n  \"saves\": []\n}");
}

}  // namespace
}  // namespace orv::storage
