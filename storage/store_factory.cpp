#include "storage/store_factory.h"

#include "storage/memory_store.h"
#include "storage/sqlite_store.h"
#include "storage/time_text.h"

#include <system_error>

namespace orv::storage {

namespace {

namespace fs = std::filesystem;

// The journal files belong to the database they sit beside; a stale journal
// next to a fresh file would be replayed into it.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

// Moves the damaged file and its journals to "<file>.damaged-<stamp>[-n]".
// Returns the new name, or nothing when the file could not be moved.
std::optional<fs::path> setAside(const fs::path& file, const Clock& clock, std::string* error) {
    const std::string stamp = fileTimeStamp(clock);
    fs::path aside = withSuffix(file, ".damaged-" + stamp);
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n)
        aside = withSuffix(file, ".damaged-" + stamp + "-" + std::to_string(n));
    // Renaming onto an existing name would replace an earlier copy.
    if (fs::exists(aside, ec))
        ec = std::make_error_code(std::errc::file_exists);
    else
        fs::rename(file, aside, ec);
    if (ec) {
        *error = ec.message();
        return std::nullopt;
    }
    for (const char* companion : kCompanions) {
        const fs::path from = withSuffix(file, companion);
        if (fs::exists(from, ec)) fs::rename(from, withSuffix(aside, companion), ec);
    }
    return aside;
}

OpenedStore inMemory(std::string warning) {
    return OpenedStore{std::make_unique<MemoryStore>(), std::move(warning)};
}

std::string memoryNote(const std::string& reason) {
    return "本地存储无法打开（" + reason + "），本次改用内存存储，关闭程序后数据不会保留";
}

}  // namespace

OpenedStore openStore(const fs::path& file, const Clock& clock) {
    SqliteStore::Opened first = SqliteStore::open(file);
    if (first.store) return OpenedStore{std::move(first.store), std::nullopt};
    if (first.failure != SqliteStore::Failure::Damaged) return inMemory(memoryNote(first.reason));

    std::string moveError;
    const std::optional<fs::path> aside = setAside(file, clock, &moveError);
    if (!aside) return inMemory(memoryNote(first.reason + "；无法移开损坏的文件：" + moveError));

    SqliteStore::Opened fresh = SqliteStore::open(file);
    const std::string kept =
        "本地存储文件已损坏（" + first.reason + "），原文件保留为 " + aside->filename().string();
    if (!fresh.store)
        return inMemory(kept + "；新建存储失败（" + fresh.reason +
                        "），本次改用内存存储，关闭程序后数据不会保留");
    return OpenedStore{std::move(fresh.store), kept + "，已新建空的存储"};
}

}  // namespace orv::storage
