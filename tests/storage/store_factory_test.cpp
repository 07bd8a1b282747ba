/*
 * Tests openStore, which opens the SQLite store file and falls back to memory when it cannot.
 * Missing folders and files are created without a warning. A path that can never be a file, or a
 * file locked by another connection, gives a memory store and a warning mentioning 内存, and the
 * disk is left alone. A file that is present but unusable is renamed to store.db.damaged- plus a
 * time stamp; its -wal journal moves with it, and a fresh SQLite store takes its place.
 */
#include "storage/store_factory.h"

#include "storage/memory_store.h"
#include "storage/sqlite_store.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

namespace orv::storage {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// 2026-01-02 03:04:05 UTC, read in UTC+8.
const FixedClock kClock(1767323045000, 480);
// 480 minutes is an eight-hour offset, so 03:04:05 UTC gives the time part 110405; the stamp is
// the local date, a dash, then that time.
constexpr const char* kStamp = "20260102-110405";

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as bytes; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool isMemory(const OpenedStore& opened) {
    return dynamic_cast<MemoryStore*>(opened.store.get()) != nullptr;
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir))
        out.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before comparing.
    std::sort(out.begin(), out.end());
    return out;
}

void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(OpenStore, MissingFileAndFolderAreCreatedWithoutAWarning) {
    TempDir dir;
    const fs::path file = dir.path() / "data" / "orv" / "store.db";
    {
        OpenedStore opened = openStore(file, kClock);
        EXPECT_FALSE(opened.warning.has_value());
        ASSERT_FALSE(isMemory(opened));
        opened.store->set("orv.lang.v1", "tw");
    }
    EXPECT_TRUE(fs::exists(file));
    // Reopening reads back tw, which shows the value reached the file.
    EXPECT_EQ(openStore(file, kClock).store->get("orv.lang.v1"), "tw");
}

TEST(OpenStore, UnopenablePathsFallBackToMemoryWithOneWarning) {
    TempDir dir;
    fs::create_directory(dir.file("a-folder"));
    writeFile(dir.file("plain-file"), "not a folder");
    // The first path names an existing folder, and the second puts store.db under a regular file;
    // neither can be opened as a database.
    const fs::path cases[] = {dir.file("a-folder"), dir.file("plain-file") / "store.db"};
    for (const fs::path& file : cases) {
        OpenedStore opened = openStore(file, kClock);
        ASSERT_TRUE(isMemory(opened)) << file;
        ASSERT_TRUE(opened.warning.has_value()) << file;
        EXPECT_NE(opened.warning->find("内存"), std::string::npos) << *opened.warning;
        EXPECT_TRUE(opened.store->set("orv.lang.v1", "en"));
        EXPECT_EQ(opened.store->get("orv.lang.v1"), "en");
    }
    // The fallback left the plain file's bytes alone and added no aside copy or journal to the
    // folder.
    EXPECT_EQ(readFile(dir.file("plain-file")), "not a folder");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a-folder", "plain-file"}));
}

TEST(OpenStore, FileLockedByAnotherProgramFallsBackToMemoryAndIsNotSetAside) {
    TempDir dir;
    const fs::path file = dir.file("store.db");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // Exclusive locking mode with an open exclusive transaction holds the lock, so openStore
    // cannot read the file; the file is busy, not damaged, so it must not be renamed.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    OpenedStore opened = openStore(file, kClock);
    EXPECT_TRUE(isMemory(opened));
    EXPECT_TRUE(opened.warning.has_value());
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    for (const auto& name : namesIn(dir.path()))
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

// Each way a file can be present but unusable; all are kept aside, not deleted.
struct Damage {
    const char* what;
    std::function<void(const fs::path&)> make;
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsSetAsideWithATimeStampAndAFreshStoreTakesItsPlace) {
    TempDir dir;
    const fs::path file = dir.file("store.db");
    // before captures the damaged bytes so the aside copy can be compared with them.
    GetParam().make(file);
    const std::string before = readFile(file);

    OpenedStore opened = openStore(file, kClock);
    ASSERT_FALSE(isMemory(opened));
    ASSERT_TRUE(opened.warning.has_value());
    const std::string aside = std::string("store.db.damaged-") + kStamp;
    EXPECT_NE(opened.warning->find(aside), std::string::npos) << *opened.warning;
    // The aside copy is byte-identical, so the damaged file was moved, not rewritten.
    EXPECT_TRUE(readFile(dir.file(aside)) == before) << "the damaged file changed";
    // Nothing is carried over from the damaged file, not even the 400 keys written by
    // PagesOverwritten.
    EXPECT_TRUE(opened.store->keys().empty());
    EXPECT_TRUE(opened.store->set("orv.lang.v1", "en"));
    EXPECT_EQ(opened.store->get("orv.lang.v1"), "en");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    ::testing::Values(Damage{"NotADatabase", [](const fs::path& f) { writeFile(f, std::string(8192, 'z')); }},
                      Damage{"PagesOverwritten",
                             [](const fs::path& f) {
                                 {
                                     auto store = SqliteStore::open(f).store;
                                     // 400 values of 300 bytes each spread the data over many
                                     // pages, so the overwrite below lands on table pages.
                                     for (int i = 0; i < 400; ++i)
                                         store->set("orv.k" + std::to_string(i) + ".v1",
                                                    std::string(300, 'a' + i % 26));
                                 }
                                 std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                                 // With SQLite's default 4096-byte pages, writing 12288 bytes from
                                 // offset 4096 covers the three pages after the first and leaves
                                 // the header page intact.
                                 io.seekp(4096);
                                 const std::string junk(4096 * 3, '\x5a');
                                 io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                             }},
                      Damage{"ForeignTableLayout",
                             [](const fs::path& f) {
                                 // A kv table with other columns, and below it one without a
                                 // primary key, show that openStore checks the table layout, not
                                 // just the table name.
                                 runSql(f,
                                        "CREATE TABLE kv(a INTEGER, b INTEGER); INSERT INTO kv VALUES(1,2);");
                             }},
                      Damage{"KvWithoutPrimaryKey",
                             [](const fs::path& f) { runSql(f, "CREATE TABLE kv(key TEXT, value TEXT);"); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(OpenStore, JournalOfADamagedFileMovesWithItAndEarlierAsideCopiesStay) {
    TempDir dir;
    const fs::path file = dir.file("store.db");
    const std::string aside = std::string("store.db.damaged-") + kStamp;
    // An aside copy with the same stamp already exists, so the new copy gets a -2 suffix and its
    // journal becomes the -2-wal file.
    writeFile(dir.file(aside), "an earlier damaged copy");
    writeFile(file, std::string(4096, 'q'));
    writeFile(dir.file("store.db-wal"), "stale journal");

    OpenedStore opened = openStore(file, kClock);
    ASSERT_FALSE(isMemory(opened));
    EXPECT_EQ(readFile(dir.file(aside)), "an earlier damaged copy");
    EXPECT_EQ(readFile(dir.file(aside + "-2")), std::string(4096, 'q'));
    EXPECT_EQ(readFile(dir.file(aside + "-2-wal")), "stale journal");
    EXPECT_NE(opened.warning->find(aside + "-2"), std::string::npos);
}

}  // namespace
}  // namespace orv::storage
