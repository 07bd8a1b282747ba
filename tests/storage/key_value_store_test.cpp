/*
 * Runs one contract suite against both the in-memory store and the SQLite store, then checks
 * behaviour that only the SQLite file has. Each parameterized test builds a fresh store through
 * its StoreKind factory from a per-test temporary folder. The memory factory ignores the folder,
 * and the SQLite one opens store.db inside it. The contract covers absent keys, byte-exact round
 * trips, overwrites, removal and keys() in byte order. The SQLite tests cover reopening the file,
 * its journal mode and two connections sharing one file.
 */
#include "storage/key_value_store.h"

#include "storage/memory_store.h"
#include "storage/sqlite_store.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

namespace orv::storage {
namespace {

using test::TempDir;

// Both stores keep the same contract; each test runs on both.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> make;
};

class StoreContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    TempDir dir_;
    // dir_ is declared before store_, and members are built in declaration order, so the factory
    // receives a folder that already exists.
    std::unique_ptr<KeyValueStore> store_ = GetParam().make(dir_);
};

TEST_P(StoreContract, AbsentKeyReadsAsNothingAndRemovingItSucceeds) {
    EXPECT_FALSE(store_->get("orv.none.v1").has_value());
    // Removing a key that was never set still reports success.
    EXPECT_TRUE(store_->remove("orv.none.v1"));
    EXPECT_TRUE(store_->keys().empty());
}

TEST_P(StoreContract, ValuesComeBackByteForByte) {
    // The length argument keeps the embedded NUL; built from the literal alone, the string would
    // stop after 'a'.
    const std::string withNul("a\0b", 3);
    // 3 * 1024 * 1024 gives a 3145728-byte value.
    const std::string big(3 * 1024 * 1024, 'x');
    const struct {
        const char* key;
        std::string value;
    } cases[] = {
        {"orv.empty.v1", ""},
        {"orv.chinese.v1", R"({"caseName":"王伟·室颤","msg":"心率 ❤️"})"},
        {"orv.nul.v1", withNul},
        {"orv.big.v1", big},
        {"键.v1", "unicode key"},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(store_->set(c.key, c.value)) << c.key;
    for (const auto& c : cases) {
        const auto got = store_->get(c.key);
        ASSERT_TRUE(got.has_value()) << c.key;
        EXPECT_EQ(*got, c.value) << c.key;
    }
}

TEST_P(StoreContract, OverwriteRemoveAndKeysInByteOrder) {
    store_->set("orv.b.v1", "1");
    store_->set("orv.a.v1", "1");
    store_->set("orv.b.v1", "2");
    store_->set("orv.c.v1", "3");
    EXPECT_EQ(store_->get("orv.b.v1"), "2");
    EXPECT_TRUE(store_->remove("orv.c.v1"));
    EXPECT_FALSE(store_->get("orv.c.v1").has_value());
    // Keys were written in the order b, a, c, yet come back sorted with the removed c gone, so
    // insertion order is not kept.
    EXPECT_EQ(store_->keys(), (std::vector<std::string>{"orv.a.v1", "orv.b.v1"}));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContract,
    ::testing::Values(StoreKind{"Memory", [](const TempDir&) { return std::make_unique<MemoryStore>(); }},
                      StoreKind{"Sqlite",
                                [](const TempDir& dir) -> std::unique_ptr<KeyValueStore> {
                                    // open returns a result whose store member is moved out here;
                                    // its reason text is dropped.
                                    return std::move(SqliteStore::open(dir.file("store.db")).store);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, ValuesSurviveReopeningAndTheFileUsesTheWriteAheadJournal) {
    TempDir dir;
    const auto file = dir.file("store.db");
    {
        auto opened = SqliteStore::open(file);
        ASSERT_TRUE(opened.store) << opened.reason;
        opened.store->set("orv.saves.v2", "[1]");
        opened.store->set("orv.lang.v1", "en");
        opened.store->remove("orv.lang.v1");
    }
    // The braces above destroy the first store before this reopen, so the reads see only what
    // reached the file, including the removal of orv.lang.v1.
    auto reopened = SqliteStore::open(file);
    ASSERT_TRUE(reopened.store);
    EXPECT_EQ(reopened.store->get("orv.saves.v2"), "[1]");
    EXPECT_FALSE(reopened.store->get("orv.lang.v1").has_value());

    sqlite3* db = nullptr;
    // WAL mode is recorded in the database file, so this separate read-only connection still
    // reports wal without ever setting it.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(SqliteStore, TwoConnectionsOnOneFileSeeEachOthersWrites) {
    TempDir dir;
    auto a = SqliteStore::open(dir.file("store.db"));
    auto b = SqliteStore::open(dir.file("store.db"));
    ASSERT_TRUE(a.store && b.store);
    ASSERT_TRUE(a.store->set("orv.theme.v1", "night"));
    EXPECT_EQ(b.store->get("orv.theme.v1"), "night");
    ASSERT_TRUE(b.store->set("orv.theme.v1", "contrast"));
    EXPECT_EQ(a.store->get("orv.theme.v1"), "contrast");
}

}  // namespace
}  // namespace orv::storage
