/*
 * Tests the single autosave record kept under one store key: writeAutosave wraps the run data with
 * its caseId, run time and the clock's time, and stores the result as compact JSON text;
 * readAutosave parses it back or reports it absent; clearAutosave deletes the key; and
 * autosaveToSlot turns it into the first row of the save list. Every test starts from a fresh
 * MemoryStore and takes time from a FixedClock, so the stored savedAt and slot id are known in
 * advance.
 */
#include "storage/autosave.h"

#include "storage/data_slots.h"
#include "storage/keys.h"
#include "storage/store_access.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace orv::storage {
namespace {

using test::contents;
using test::runData;

// Builds the run data afresh on each call, so every comparison is against an equal but separately
// built value.
Json runWithPatient() {
    Json data = runData();
    attachPatient(data, Json{{"name", "王伟"}, {"age", 58}});
    return data;
}

// The stored text must equal toJsonText of an object built from caseId, t, savedAt and data, byte
// for byte.
TEST(Autosave, WrittenAsOneCompactRecordAndReadBack) {
    MemoryStore store;
    const FixedClock clock(1767323045000);
    writeAutosave(store, clock, "vf-1", 42.625, runWithPatient());

    Json expected = Json::object();
    expected["caseId"] = "vf-1";
    expected["t"] = 42.625;
    expected["savedAt"] = 1767323045000;
    expected["data"] = runWithPatient();
    EXPECT_EQ(store.get(keys::kAutosave), toJsonText(expected));
    // Confirms the patient object is what back() of the built data yields, which is where
    // attachPatient put it.
    EXPECT_EQ(runWithPatient().back(), (Json{{"name", "王伟"}, {"age", 58}}));

    const auto read = readAutosave(store);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->caseId, "vf-1");
    EXPECT_EQ(read->t, 42.625);
    EXPECT_EQ(read->savedAt, 1767323045000);
    EXPECT_EQ(read->data, runWithPatient());
}

// The second write replaces the first under the same key; savedAt is 1000 + 10000 = 11000.
TEST(Autosave, OnlyOneExistsAndTheLatestWins) {
    MemoryStore store;
    FixedClock clock(1000);
    writeAutosave(store, clock, "vf-1", 10, runWithPatient());
    clock.advance(10000);
    writeAutosave(store, clock, "pea-2", 20, runWithPatient());
    EXPECT_EQ(readAutosave(store)->caseId, "pea-2");
    EXPECT_EQ(readAutosave(store)->savedAt, 11000);
}

// A record counts only when it parses to an object whose "t" is a number: a string, a missing
// member or null makes it absent, as do a list and unparsable text. {"t":0} is present, so zero is
// a valid time and the other members may be missing.
TEST(Autosave, ARecordWhoseTimeIsNotANumberCountsAsAbsent) {
    const struct {
        const char* stored;
        bool present;
    } cases[] = {
        {R"({"caseId":"vf-1","t":"12","savedAt":1,"data":{}})", false},
        {R"({"caseId":"vf-1","savedAt":1,"data":{}})", false},
        {R"({"caseId":"vf-1","t":null,"data":{}})", false},
        {R"([{"t":1}])", false},
        {R"({"t":1)", false},
        {R"({"t":0})", true},
    };
    for (const auto& c : cases) {
        MemoryStore store;
        store.set(keys::kAutosave, c.stored);
        EXPECT_EQ(readAutosave(store).has_value(), c.present) << c.stored;
    }
    MemoryStore store;
    // A caseId of the wrong type reads as an empty string, and a missing savedAt reads as 0.
    store.set(keys::kAutosave, R"({"t":3,"caseId":9})");
    EXPECT_EQ(readAutosave(store)->caseId, "");
    EXPECT_EQ(readAutosave(store)->savedAt, 0);
}

TEST(Autosave, ClearRemovesTheKey) {
    MemoryStore store;
    writeAutosave(store, FixedClock(1), "vf-1", 1, runWithPatient());
    clearAutosave(store);
    EXPECT_FALSE(store.get(keys::kAutosave).has_value());
    EXPECT_FALSE(readAutosave(store).has_value());
}

// The existing slot s1 is sealed with a checksum of its data. The autosave becomes a slot whose id
// is "auto-" followed by its savedAt, with fixed labels and a checksum of its data; it is listed
// ahead of s1, and the autosave key is deleted.
TEST(AutosaveToSlot, BecomesTheFirstRowAndTheAutosaveIsRemoved) {
    MemoryStore store;
    Json other = test::slotRecord("s1", 99999999);
    other["checksum"] = saveChecksum(other["data"]);
    writeJson(store, keys::kSaves, Json::array({other}));
    writeAutosave(store, FixedClock(1767323045000), "vf-1", 42.5, runWithPatient());

    const auto slot = autosaveToSlot(store);
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(slot->id, "auto-1767323045000");
    EXPECT_EQ(slot->caseId, "vf-1");
    EXPECT_EQ(slot->caseName, "自动存档 · vf-1");
    EXPECT_EQ(slot->difficulty, "恢复");
    EXPECT_EQ(slot->name, "自动存档");
    EXPECT_EQ(slot->t, 42.5);
    EXPECT_EQ(slot->checksum, saveChecksum(runWithPatient()));
    EXPECT_FALSE(store.get(keys::kAutosave).has_value());

    const auto rows = readSlots(store).rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "auto-1767323045000");
    EXPECT_EQ(rows[0].data, runWithPatient());
    EXPECT_EQ(rows[1].id, "s1");
}

// The cases cover no autosave, a time that is a string, and two records whose "t" is a number;
// none must yield a slot. The whole store is compared before and after, so neither key may be
// touched.
TEST(AutosaveToSlot, WithoutAUsableAutosaveNothingChanges) {
    const char* cases[] = {nullptr, R"({"t":"5","data":{"rhythm":"VF"}})", R"({"t":5,"data":{"v":1}})",
                           R"({"t":5})"};
    for (const char* stored : cases) {
        MemoryStore store;
        writeJson(store, keys::kSaves, Json::array({test::slotRecord("s1", 1)}));
        if (stored) store.set(keys::kAutosave, stored);
        const auto before = contents(store);
        EXPECT_FALSE(autosaveToSlot(store).has_value()) << (stored ? stored : "absent");
        EXPECT_EQ(contents(store), before) << (stored ? stored : "absent");
    }
}

}  // namespace
}  // namespace orv::storage
