/*
 * Backs the key-value store with one SQLite table. open first checks an existing file through a
 * read-only connection. It then opens the file read-write, turns on write-ahead journaling,
 * creates the table and prepares four statements that the store owns until its destructor
 * finalizes them. get, set, remove and keys each bind, step and reset their own statement, leaving
 * it ready for the next call. SQLite result codes decide between Damaged and Unavailable.
 */
#include "storage/sqlite_store.h"

#include <sqlite3.h>

#include <system_error>

namespace orv::storage {

namespace {

// How long a statement waits for another connection's lock before failing.
constexpr int kBusyTimeoutMs = 250;

bool isDamage(int rc) {
    // SQLITE_OPEN_EXRESCODE yields extended codes; their low byte is the primary code, so
    // SQLITE_CORRUPT_VTAB, for example, still counts as damage.
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// An empty view may carry a null pointer, which SQLite would bind as NULL.
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so each caller
    // resets and clears the binding before its text can go away.
    sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

// Runs one statement to completion; the first result column of the first row
// goes to `firstValue` when asked. Returns SQLite's result code.
int runStatement(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstValue) {
            const auto* text = sqlite3_column_text(stmt, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    // SQLITE_DONE is the normal end and is reported as SQLITE_OK; a failing step returns its own
    // code.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The columns of table kv as "name:primary-key position" joined by commas;
// empty when there is no such table.
int tableColumns(sqlite3* db, std::string* columns) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name || ':' || pk FROM pragma_table_info('kv') ORDER BY cid", -1,
                                &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!columns->empty()) *columns += ',';
        const auto* name = sqlite3_column_text(stmt, 0);
        *columns += name ? reinterpret_cast<const char*>(name) : "";
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Checks an existing file through a read-only connection, which never
// writes, checkpoints or removes a journal: a damaged or foreign file is then
// set aside exactly as it was found.
SqliteStore::Opened inspect(const std::filesystem::path& file) {
    SqliteStore::Opened out;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE, nullptr);
    std::string check;
    std::string columns;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // quick_check returns "ok" as its first row when it finds nothing wrong; otherwise that
        // first row is kept as the reason.
        rc = runStatement(db, "PRAGMA quick_check", &check);
    }
    if (rc == SQLITE_OK) rc = tableColumns(db, &columns);
    if (rc != SQLITE_OK) {
        out.failure = isDamage(rc) ? SqliteStore::Failure::Damaged : SqliteStore::Failure::Unavailable;
        out.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else if (check != "ok") {
        out.failure = SqliteStore::Failure::Damaged;
        out.reason = "quick_check: " + check;
    } else if (!columns.empty() && columns != "key:1,value:0") {
        out.failure = SqliteStore::Failure::Damaged;
        out.reason = "table kv(" + columns + ")";
    }
    sqlite3_close_v2(db);
    return out;
}

}  // namespace

SqliteStore::Opened SqliteStore::open(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (std::filesystem::exists(file, ec)) {
        // A new file skips inspection; an existing file that fails inspection is returned without
        // a write connection ever being opened.
        Opened inspected = inspect(file);
        if (inspected.failure != Failure::None) return inspected;
    }

    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr);
    auto fail = [&](int code, std::string reason = {}) {
        Opened out;
        out.failure = isDamage(code) ? Failure::Damaged : Failure::Unavailable;
        out.reason = !reason.empty() ? std::move(reason) : db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
        return out;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if ((rc = runStatement(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    // A READWRITE open can succeed on a file the process may only read, leaving a read-only
    // connection; SQLITE_READONLY is not a damage code, so this gives Unavailable.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "read-only file");
    if ((rc = runStatement(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    if ((rc = runStatement(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)")) !=
        SQLITE_OK)
        return fail(rc);

    // From here on the store owns the connection, so every later return closes it through the
    // destructor.
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&store->get_, "SELECT value FROM kv WHERE key = ?1"},
        {&store->set_,
         "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&store->remove_, "DELETE FROM kv WHERE key = ?1"},
        {&store->keys_, "SELECT key FROM kv ORDER BY key"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            // Should not happen after the layout check; refuse the file rather than guess.
            Opened out;
            out.failure = Failure::Damaged;
            out.reason = sqlite3_errmsg(db);
            return out;  // the store's destructor closes the connection
        }
    }
    return Opened{std::move(store), Failure::None, {}};
}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* stmt : {get_, set_, remove_, keys_})
        sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

std::optional<std::string> SqliteStore::get(std::string_view key) const {
    bindText(get_, 1, key);
    std::optional<std::string> out;
    // value is nullable, so a stored NULL reads like an absent key.
    if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_type(get_, 0) != SQLITE_NULL) {
        const auto* text = sqlite3_column_text(get_, 0);
        // The length comes from sqlite3_column_bytes after the text call, so a value with embedded
        // zero bytes is kept whole.
        const int size = sqlite3_column_bytes(get_, 0);
        if (text) out.emplace(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return out;
}

bool SqliteStore::set(std::string_view key, std::string_view value) {
    bindText(set_, 1, key);
    bindText(set_, 2, value);
    // Any code other than SQLITE_DONE, such as SQLITE_BUSY after the 250 ms wait, gives false; the
    // upsert replaces an existing value in place.
    const bool ok = sqlite3_step(set_) == SQLITE_DONE;
    sqlite3_reset(set_);
    sqlite3_clear_bindings(set_);
    return ok;
}

bool SqliteStore::remove(std::string_view key) {
    bindText(remove_, 1, key);
    const bool ok = sqlite3_step(remove_) == SQLITE_DONE;
    sqlite3_reset(remove_);
    sqlite3_clear_bindings(remove_);
    return ok;
}

std::vector<std::string> SqliteStore::keys() const {
    std::vector<std::string> out;
    // ORDER BY returns the keys in ascending order; any step result other than a row ends the
    // list.
    while (sqlite3_step(keys_) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(keys_, 0);
        const int size = sqlite3_column_bytes(keys_, 0);
        if (text) out.emplace_back(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    }
    sqlite3_reset(keys_);
    return out;
}

}  // namespace orv::storage
