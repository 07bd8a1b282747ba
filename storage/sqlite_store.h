#pragma once

#include "storage/key_value_store.h"

#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace orv::storage {

// The learner's store on disk: one database file with one table
// kv(key TEXT PRIMARY KEY, value TEXT). The write-ahead journal with
// synchronous=NORMAL keeps every committed write whole when the program is
// killed, at the price of possibly losing the last writes on a power cut.
// Each set or remove is one statement and so one transaction of its own.
class SqliteStore final : public KeyValueStore {
  public:
    // Why a file could not be opened: Damaged means the file is there but is
    // no usable store (not a database, failed check, foreign table layout);
    // Unavailable covers everything else (permissions, locked, no such folder).
    enum class Failure { None, Unavailable, Damaged };

    struct Opened {
        std::unique_ptr<SqliteStore> store;  // null on failure
        Failure failure = Failure::None;
        std::string reason;  // the database's own message on failure
    };

    // Opens or creates the file. Never throws.
    static Opened open(const std::filesystem::path& file);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<std::string> get(std::string_view key) const override;
    bool set(std::string_view key, std::string_view value) override;
    bool remove(std::string_view key) override;
    std::vector<std::string> keys() const override;

  private:
    explicit SqliteStore(sqlite3* db) : db_(db) {}

    sqlite3* db_;
    // Prepared once and reused: an autosave happens inside a frame.
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
};

}  // namespace orv::storage
