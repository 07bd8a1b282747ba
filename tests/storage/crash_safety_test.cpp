#include "storage/sqlite_store.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace orv::storage {
namespace {

using test::TempDir;

constexpr int kKeys = 12;

std::string keyName(int k) {
    return "orv.crash" + std::to_string(k) + ".v1";
}

// The value of key k written in pass `pass`: large enough to span several
// pages, with a length that changes so old and new values differ in shape.
std::string valueFor(int k, std::uint64_t pass) {
    const std::size_t padding =
        60000 + static_cast<std::size_t>((pass * 7919 + static_cast<std::uint64_t>(k)) % 90000);
    return R"({"key":)" + std::to_string(k) + R"(,"pass":)" + std::to_string(pass) + R"(,"pad":")" +
           std::string(padding, static_cast<char>('a' + (pass + static_cast<std::uint64_t>(k)) % 26)) + "\"}";
}

// Write number s (0-based) sets key s % kKeys to its value of pass s / kKeys.
// After `done` writes, key k holds the value of its latest write, or nothing.
std::optional<std::string> expectedAfter(std::uint64_t done, int k) {
    const auto key = static_cast<std::uint64_t>(k);
    if (done <= key) return std::nullopt;
    const std::uint64_t last = (done - 1 - key) / kKeys * kKeys + key;
    return valueFor(k, last / kKeys);
}

[[noreturn]] void writeForever(const std::filesystem::path& file, std::atomic<std::uint64_t>* committed) {
    auto opened = SqliteStore::open(file);
    if (!opened.store) _exit(3);
    for (std::uint64_t s = 0;; ++s) {
        const int k = static_cast<int>(s % kKeys);
        if (!opened.store->set(keyName(k), valueFor(k, s / kKeys))) _exit(4);
        committed->store(s + 1);
    }
}

std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return "cannot open";
    sqlite3_stmt* stmt = nullptr;
    std::string result = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// A writer process is killed without warning at several moments; after each
// kill every key holds a whole value from before or after the interrupted
// write, no committed write is lost, and the file passes the integrity check.
TEST(CrashSafety, KillingAWriterMidLoopLeavesOnlyWholeValues) {
    std::vector<int> delaysUs;
    for (int i = 0; i < 40; ++i)
        delaysUs.push_back(i * 337 % 5000);
    void* shared = mmap(nullptr, sizeof(std::atomic<std::uint64_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* committed = new (shared) std::atomic<std::uint64_t>(0);

    for (const int delayUs : delaysUs) {
        SCOPED_TRACE("kill after " + std::to_string(delayUs) + " us");
        TempDir dir;
        const auto file = dir.file("store.db");
        committed->store(0);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForever(file, committed);

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (committed->load() < 3 * kKeys && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

        // The write in flight at the kill may or may not have committed.
        const std::uint64_t done = committed->load();
        ASSERT_GE(done, 3u * kKeys);
        auto reopened = SqliteStore::open(file);
        ASSERT_TRUE(reopened.store) << reopened.reason;
        bool matchesDone = true;
        bool matchesNext = true;
        for (int k = 0; k < kKeys; ++k) {
            const auto got = reopened.store->get(keyName(k));
            matchesDone = matchesDone && got == expectedAfter(done, k);
            matchesNext = matchesNext && got == expectedAfter(done + 1, k);
        }
        EXPECT_TRUE(matchesDone || matchesNext) << "after " << done << " committed writes";
        reopened.store.reset();
        EXPECT_EQ(integrityCheck(file), "ok");
    }
    committed->~atomic();
    munmap(shared, sizeof(std::atomic<std::uint64_t>));
}

}  // namespace
}  // namespace orv::storage
