// SqlitePreferenceStore: preferences in one SQLite file, read from memory,
// written in one transaction per frame.
//
// The file holds one table (STRICT, WITHOUT ROWID):
//     preferences(key BLOB PRIMARY KEY, kind INTEGER, value ANY)
// kind 0 = int (value: INTEGER), 1 = float (value: INTEGER holding the 32-bit
// IEEE pattern, so NaN payloads and -0 survive; SQLite turns a NaN REAL into
// NULL), 2 = string (value: BLOB). Keys and strings are blobs so that every
// byte comes back as written, whatever its encoding.
//
// Batching: a write changes the map and adds its key to `dirty_`; a commit
// writes the current state of each dirty key (upsert, or delete when the key is
// gone) inside BEGIN IMMEDIATE ... COMMIT. A failed commit rolls back and keeps
// `dirty_`, so the retry writes the same keys with their then-current values:
// retrying is idempotent and changes of several frames land together or not at
// all. The journal is a write-ahead log with synchronous=FULL: a commit is on
// the disk when COMMIT returns, and a torn write leaves only a WAL tail that
// SQLite discards on the next open.
//
// No CHECK constraint on `kind`: SQLite takes a slower path for INSERT OR
// REPLACE on a table with one (three times the cost per value, measured);
// loading skips a row whose kind or value is unknown instead.
//
// Opening runs a quick_check over the whole file. It costs about as much as
// loading the table, which reads every page anyway, and it catches a truncated
// or overwritten file before any frame writes into it.
#include "platform/storage/sqlite_preference_store.h"

#include <sqlite3.h>

#include <bit>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace {

constexpr std::string_view CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key BLOB PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value ANY NOT NULL"
    ") STRICT, WITHOUT ROWID";
constexpr std::string_view COUNT_TABLE_SQL =
    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'";
constexpr std::string_view SELECT_ALL_SQL = "SELECT key, kind, value FROM preferences";
constexpr std::string_view UPSERT_SQL =
    "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr std::string_view DELETE_SQL = "DELETE FROM preferences WHERE key = ?1";
constexpr std::string_view DELETE_ALL_SQL = "DELETE FROM preferences";

enum Kind : int { KIND_INT = 0, KIND_FLOAT = 1, KIND_STRING = 2 };

// Opening at start-up may wait a little for another process that holds the
// file; a frame never waits: a locked file fails the commit (or the late open),
// which is retried next frame.
constexpr int OPEN_BUSY_TIMEOUT_MS = 1000;
constexpr int COMMIT_BUSY_TIMEOUT_MS = 0;

class Statement {
  public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Prepare(sqlite3* db, std::string_view sql) {
        return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                  SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    sqlite3_stmt* Get() const { return stmt_; }
    // Steps to the end and resets; SQLITE_OK when the statement ran through.
    int Run() {
        int rc = sqlite3_step(stmt_);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

int BindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
    // A null pointer would bind NULL instead of an empty blob.
    static const char EMPTY = 0;
    const char* data = bytes.empty() ? &EMPTY : bytes.data();
    return sqlite3_bind_blob64(stmt, index, data, bytes.size(), SQLITE_STATIC);
}

std::string_view ColumnBytes(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    if (data == nullptr || size <= 0) return {};
    return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

// Log texts. Each names the file; the store keeps running after every one.
std::string Named(const std::filesystem::path& path) {
    return "Preference store '" + path.string() + "'";
}
std::string DamagedText(const std::filesystem::path& path, const std::string& reason,
                        const std::filesystem::path& aside) {
    return Named(path) + " is damaged or not a database (" + reason + "); moved it aside to '" +
           aside.string() + "' and started with empty preferences";
}
std::string DamagedNotMovedText(const std::filesystem::path& path, const std::string& reason,
                                const std::string& error) {
    return Named(path) + " is damaged or not a database (" + reason +
           ") and could not be moved aside (" + error +
           "); preferences stay in memory and are not saved this session";
}
std::string OpenFailedText(const std::filesystem::path& path, const std::string& reason) {
    return Named(path) + " could not be opened (" + reason +
           "); preferences stay in memory and saving is retried at the next commit";
}
std::string SkippedRowsText(const std::filesystem::path& path, std::size_t count) {
    return Named(path) + ": skipped " + std::to_string(count) +
           " entry(ies) whose value does not match its kind";
}
std::string SaveFailedText(const std::filesystem::path& path, std::size_t count,
                           const std::string& reason) {
    return Named(path) + ": could not save " + std::to_string(count) + " change(s) (" + reason +
           "); they stay in memory and are retried at the next commit";
}
std::string SavedAgainText(const std::filesystem::path& path, std::uint32_t attempts) {
    return Named(path) + ": saved again after " + std::to_string(attempts) + " failed attempt(s)";
}
std::string LostText(const std::filesystem::path& path, std::size_t count,
                     const std::string& reason) {
    return Named(path) + ": " + std::to_string(count) +
           " change(s) could not be saved and are lost (" + reason + ")";
}
std::string EmptyFileText(const std::filesystem::path& path) {
    return Named(path) + " is an empty file; started with empty preferences";
}
std::string ReadOnlyText(const std::filesystem::path& path, const std::string& reason,
                         std::size_t count) {
    return Named(path) + " can't be written (" + reason + "); its " + std::to_string(count) +
           " value(s) are read, but changes are kept in memory for this session only and will "
           "not persist";
}
constexpr std::string_view NOT_MOVED_REASON = "the file is damaged and could not be moved aside";
constexpr std::string_view READ_ONLY_REASON = "the store is read-only this session";
constexpr std::string_view EMPTY_BESIDE_LOG_REASON =
    "the file is empty but its write-ahead log is not";

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// quick_check answers with several lines; the log gets one.
std::string OneLine(std::string_view text) {
    constexpr std::string_view HEADING = "*** in database main ***\n";
    constexpr std::size_t MAX_LENGTH = 200;
    if (text.substr(0, HEADING.size()) == HEADING) text.remove_prefix(HEADING.size());
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            line += "; ";
        } else {
            line += c;
        }
    }
    if (line.size() > MAX_LENGTH) line = line.substr(0, MAX_LENGTH) + "...";
    return line;
}

enum class OpenStatus { Ok, Damaged, Unavailable };

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

using Entry = std::pair<std::string, PreferenceValues::Value>;

// Converts a stored row; false for a value that does not fit its kind.
bool ReadEntry(sqlite3_stmt* stmt, Entry& entry) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_BLOB && sqlite3_column_type(stmt, 0) != SQLITE_TEXT)
        return false;
    entry.first = std::string(ColumnBytes(stmt, 0));
    const int valueType = sqlite3_column_type(stmt, 2);
    switch (sqlite3_column_int(stmt, 1)) {
        case KIND_INT: {
            if (valueType != SQLITE_INTEGER) return false;
            const sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                return false;
            entry.second = static_cast<std::int32_t>(value);
            return true;
        }
        case KIND_FLOAT: {
            if (valueType != SQLITE_INTEGER) return false;
            const sqlite3_int64 bits = sqlite3_column_int64(stmt, 2);
            if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return false;
            entry.second = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
            return true;
        }
        case KIND_STRING:
            if (valueType != SQLITE_BLOB && valueType != SQLITE_TEXT) return false;
            entry.second = std::string(ColumnBytes(stmt, 2));
            return true;
        default:
            return false;
    }
}

// Closes the connection after every statement member declared below it is
// finalized (members are destroyed in reverse order).
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(db); }
};

}  // namespace

struct SqlitePreferenceStore::Database {
    Connection connection;
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement upsert;
    Statement erase;
    Statement eraseAll;

    sqlite3* Db() const { return connection.db; }
    std::string Error() const {
        return connection.db != nullptr ? sqlite3_errmsg(connection.db) : "out of memory";
    }

    int Exec(std::string_view sql) {
        Statement stmt;
        const int rc = stmt.Prepare(Db(), sql);
        return rc != SQLITE_OK ? rc : stmt.Run();
    }

    // Runs a pragma that answers with one text row.
    int Query(std::string_view sql, std::string& answer) {
        Statement stmt;
        int rc = stmt.Prepare(Db(), sql);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(stmt.Get());
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt.Get(), 0);
            answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
        sqlite3_reset(stmt.Get());
        return rc;
    }

    int Upsert(std::string_view key, const PreferenceValues::Value& value) {
        sqlite3_stmt* stmt = upsert.Get();
        int rc = BindBytes(stmt, 1, key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, KIND_INT);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, KIND_FLOAT);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(*f));
        } else {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, KIND_STRING);
            if (rc == SQLITE_OK) rc = BindBytes(stmt, 3, std::get<std::string>(value));
        }
        return rc != SQLITE_OK ? rc : upsert.Run();
    }

    int Erase(std::string_view key) {
        const int rc = BindBytes(erase.Get(), 1, key);
        return rc != SQLITE_OK ? rc : erase.Run();
    }

    struct Opened {
        OpenStatus status = OpenStatus::Unavailable;
        int code = SQLITE_OK;  // the primary result code of the failure
        std::string reason;
        std::unique_ptr<Database> database;
        std::vector<Entry> entries;
        std::size_t skipped = 0;  // rows whose value does not fit their kind
    };

    // Reads a store that can't be opened for writing (a read-only folder, where
    // SQLite can't make the write-ahead log's files): first as a plain read-only
    // connection, which uses a log that exists; then as an immutable file, which
    // reads the main file alone (what a cleanly closed store holds).
    static Opened OpenReadOnly(const std::filesystem::path& path) {
        Opened result;
        const std::string forms[] = {"?mode=ro", "?immutable=1"};
        for (const std::string& form : forms) {
            auto database = std::make_unique<Database>();
            const std::string uri = "file:" + UriPath(path) + form;
            constexpr int FLAGS = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX |
                                  SQLITE_OPEN_EXRESCODE;
            int rc = sqlite3_open_v2(uri.c_str(), &database->connection.db, FLAGS, nullptr);
            if (rc != SQLITE_OK) {
                result.reason = database->Error();
                continue;
            }
            std::string check;
            rc = database->Query("PRAGMA quick_check", check);
            if (rc != SQLITE_OK || check != "ok") {
                result.reason = rc != SQLITE_OK ? database->Error() : OneLine(check);
                continue;
            }
            Statement select;
            rc = select.Prepare(database->Db(), SELECT_ALL_SQL);
            if (rc != SQLITE_OK) {
                result.reason = database->Error();
                continue;
            }
            result.entries.clear();
            result.skipped = 0;
            Entry entry;
            while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
                if (ReadEntry(select.Get(), entry)) {
                    result.entries.push_back(std::move(entry));
                } else {
                    ++result.skipped;
                }
            }
            if (rc != SQLITE_DONE) {
                result.reason = database->Error();
                continue;
            }
            result.status = OpenStatus::Ok;
            return result;  // the connection is not kept: nothing is read later
        }
        result.entries.clear();
        return result;
    }

    // A path as a URI's path: '%', '?' and '#' escaped.
    static std::string UriPath(const std::filesystem::path& path) {
        std::string out;
        for (char c : path.string()) {
            if (c == '%' || c == '?' || c == '#') {
                static constexpr char HEX[] = "0123456789ABCDEF";
                out += '%';
                out += HEX[(static_cast<unsigned char>(c) >> 4) & 0xF];
                out += HEX[static_cast<unsigned char>(c) & 0xF];
            } else {
                out += c;
            }
        }
        return out;
    }

    static Opened Open(const std::filesystem::path& path, int busyTimeoutMs) {
        Opened result;
        auto database = std::make_unique<Database>();
        auto fail = [&](int rc, std::string reason) {
            result.status = IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Unavailable;
            result.code = rc & 0xff;
            result.reason = std::move(reason);
            // Closing the last connection would checkpoint a WAL into the
            // damaged file and delete the WAL: leave both as found for the
            // move aside.
            if (result.status == OpenStatus::Damaged && database->Db() != nullptr)
                sqlite3_db_config(database->Db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            database.reset();
            result.entries.clear();
            return std::move(result);
        };

        constexpr int FLAGS = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                              SQLITE_OPEN_EXRESCODE;
        int rc = sqlite3_open_v2(path.c_str(), &database->connection.db, FLAGS, nullptr);
        if (rc != SQLITE_OK) return fail(rc, database->Error());
        sqlite3_busy_timeout(database->Db(), busyTimeoutMs);

        // Nothing is written before the file is known to be a sound
        // preference store, so that a file moved aside is the file as found.
        // The first statement reads the header: a file that is not a database
        // fails here.
        std::string check;
        rc = database->Query("PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return fail(rc, database->Error());
        if (check != "ok") return fail(SQLITE_CORRUPT, OneLine(check));

        std::string tableCount;
        rc = database->Query(COUNT_TABLE_SQL, tableCount);
        if (rc != SQLITE_OK) return fail(rc, database->Error());
        if (tableCount != "0") {
            // A preferences table with other columns is someone else's file:
            // treat it like a damaged one rather than write into it.
            Statement probe;
            rc = probe.Prepare(database->Db(), SELECT_ALL_SQL);
            if ((rc & 0xff) == SQLITE_ERROR)
                return fail(SQLITE_NOTADB, "not a preference store: " + database->Error());
            if (rc != SQLITE_OK) return fail(rc, database->Error());
        }

        std::string mode;
        rc = database->Query("PRAGMA journal_mode = WAL", mode);
        if (rc != SQLITE_OK) return fail(rc, database->Error());
        if (mode != "wal") {
            return fail(SQLITE_CANTOPEN,
                        "the write-ahead log is unavailable, journal mode is '" + mode + "'");
        }
        rc = database->Exec("PRAGMA synchronous = FULL");
        if (rc != SQLITE_OK) return fail(rc, database->Error());
        if (tableCount == "0") {
            rc = database->Exec(CREATE_TABLE_SQL);
            if (rc != SQLITE_OK) return fail(rc, database->Error());
        }

        {
            Statement select;
            rc = select.Prepare(database->Db(), SELECT_ALL_SQL);
            if (rc != SQLITE_OK) return fail(rc, database->Error());
            Entry entry;
            while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
                if (ReadEntry(select.Get(), entry)) {
                    result.entries.push_back(std::move(entry));
                } else {
                    ++result.skipped;
                }
            }
            if (rc != SQLITE_DONE) return fail(rc, database->Error());
        }

        sqlite3* db = database->Db();
        if ((rc = database->begin.Prepare(db, "BEGIN IMMEDIATE")) != SQLITE_OK ||
            (rc = database->commit.Prepare(db, "COMMIT")) != SQLITE_OK ||
            (rc = database->rollback.Prepare(db, "ROLLBACK")) != SQLITE_OK ||
            (rc = database->upsert.Prepare(db, UPSERT_SQL)) != SQLITE_OK ||
            (rc = database->erase.Prepare(db, DELETE_SQL)) != SQLITE_OK ||
            (rc = database->eraseAll.Prepare(db, DELETE_ALL_SQL)) != SQLITE_OK) {
            return fail(rc, database->Error());
        }
        sqlite3_busy_timeout(db, COMMIT_BUSY_TIMEOUT_MS);

        result.status = OpenStatus::Ok;
        result.database = std::move(database);
        return result;
    }
};

namespace {

// Renames the file and its journal companions to the first free
// "<file>.corrupt-<n>". Returns the new name, or empty with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::error_code& error) {
    namespace fs = std::filesystem;
    static constexpr std::string_view COMPANIONS[] = {"-wal", "-shm"};
    auto exists = [&error](const fs::path& p) { return !error && fs::exists(p, error); };
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = WithSuffix(path,
                           std::string(SqlitePreferenceStore::CORRUPT_SUFFIX) + std::to_string(n));
        bool taken = exists(aside);
        for (std::string_view companion : COMPANIONS)
            taken = exists(WithSuffix(aside, companion)) || taken;
        if (error) return {};
        if (!taken) break;
    }
    fs::rename(path, aside, error);
    if (error) return {};
    // A leftover WAL beside the fresh file would be replayed into it, so the
    // companions must go with the file or the fresh file must not be opened.
    for (std::string_view companion : COMPANIONS) {
        const fs::path from = WithSuffix(path, companion);
        if (exists(from)) fs::rename(from, WithSuffix(aside, companion), error);
        if (error) return {};
    }
    return aside;
}

}  // namespace

namespace {

// A file that exists and holds no byte; `orMissing` counts a missing one too.
bool IsEmptyFile(const std::filesystem::path& path, bool orMissing = false) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return orMissing;
    return size == 0;
}

// Whether a store that could not be opened for writing is there to be read:
// SQLite can't make or write the file or its log in the folder.
bool LooksReadOnly(const std::filesystem::path& path, int code) {
    std::error_code error;
    if (!std::filesystem::exists(path, error) || IsEmptyFile(path)) return false;
    return code == SQLITE_CANTOPEN || code == SQLITE_READONLY || code == SQLITE_PERM ||
           code == SQLITE_AUTH;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : path_(std::move(file)) {
    Open(false);
    if (!db_ && writable_) {
        Log::Error(OpenFailedText(path_, lastError_));
        failedAttempts_ = 1;
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    const std::size_t pending = PendingChanges();
    if (readOnly_) return;  // said at the open: nothing of this session persists
    if (pending > 0 && !Commit()) {
        Log::Error(LostText(path_, pending, lastError_));
    }
}

void SqlitePreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    values_.Set(key, value);
    MarkDirty(key);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    values_.Set(key, value);
    MarkDirty(key);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.Set(key, std::string(value));
    MarkDirty(key);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    // Before the file is loaded the key may be on disk without being in memory.
    if (values_.Erase(key) || !db_) MarkDirty(key);
}

void SqlitePreferenceStore::DeleteAll() {
    values_.Clear();
    dirty_.clear();
    pendingDeleteAll_ = true;
}

bool SqlitePreferenceStore::Save() {
    return Commit();
}

void SqlitePreferenceStore::CommitFrame() {
    if (PendingChanges() > 0) Commit();
}

bool SqlitePreferenceStore::IsOpen() const {
    return db_ != nullptr;
}

void SqlitePreferenceStore::MarkDirty(std::string_view key) {
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqlitePreferenceStore::Open(bool lateOpen) {
    std::error_code error;
    if (!path_.parent_path().empty())
        std::filesystem::create_directories(path_.parent_path(), error);
    if (error) {
        lastError_ =
            "cannot create folder '" + path_.parent_path().string() + "': " + error.message();
        return;
    }

    const int busyTimeoutMs = lateOpen ? COMMIT_BUSY_TIMEOUT_MS : OPEN_BUSY_TIMEOUT_MS;
    // SQLite takes an empty file for a new database: beside a write-ahead log
    // that holds frames, opening it would throw those frames away unseen.
    Database::Opened opened;
    const bool empty = IsEmptyFile(path_);
    if (empty && !IsEmptyFile(WithSuffix(path_, "-wal"), true)) {
        opened.status = OpenStatus::Damaged;
        opened.reason = EMPTY_BESIDE_LOG_REASON;
    } else {
        if (empty && !lateOpen) Log::Warning(EmptyFileText(path_));
        opened = Database::Open(path_, busyTimeoutMs);
    }
    if (opened.status == OpenStatus::Unavailable && !lateOpen &&
        LooksReadOnly(path_, opened.code)) {
        Database::Opened readOnly = Database::OpenReadOnly(path_);
        if (readOnly.status == OpenStatus::Ok) {
            for (Entry& entry : readOnly.entries)
                values_.Add(std::move(entry.first), std::move(entry.second));
            if (readOnly.skipped > 0) Log::Warning(SkippedRowsText(path_, readOnly.skipped));
            Log::Error(ReadOnlyText(path_, opened.reason, values_.Size()));
            readOnly_ = true;
            writable_ = false;
            lastError_ = READ_ONLY_REASON;
            return;
        }
    }
    if (opened.status == OpenStatus::Damaged) {
        const std::filesystem::path aside = MoveAside(path_, error);
        if (aside.empty()) {
            Log::Error(DamagedNotMovedText(path_, opened.reason, error.message()));
            lastError_ = NOT_MOVED_REASON;
            writable_ = false;
            return;
        }
        Log::Error(DamagedText(path_, opened.reason, aside));
        opened = Database::Open(path_, busyTimeoutMs);
    }
    if (opened.status != OpenStatus::Ok) {
        lastError_ = opened.reason;
        return;
    }

    if (opened.skipped > 0) {
        Log::Warning(SkippedRowsText(path_, opened.skipped));
    }
    // Opened late (after a failed first open), changes made meanwhile are newer
    // than the file and win.
    if (!pendingDeleteAll_) {
        for (Entry& entry : opened.entries) {
            if (dirty_.find(entry.first) == dirty_.end())
                values_.Add(std::move(entry.first), std::move(entry.second));
        }
    }
    db_ = std::move(opened.database);
}

bool SqlitePreferenceStore::Commit() {
    if (PendingChanges() == 0) return true;
    if (!writable_) return false;
    if (!db_) Open(true);

    int rc = SQLITE_OK;
    if (db_) {
        Database& db = *db_;
        rc = db.begin.Run();
        if (rc == SQLITE_OK && pendingDeleteAll_) rc = db.eraseAll.Run();
        for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
            const PreferenceValues::Value* value = values_.Find(*it);
            rc = value != nullptr ? db.Upsert(*it, *value) : db.Erase(*it);
        }
        if (rc == SQLITE_OK) rc = db.commit.Run();
        if (rc != SQLITE_OK) {
            lastError_ = db.Error();
            if (sqlite3_get_autocommit(db.Db()) == 0) db.rollback.Run();
        }
    }

    if (!db_ || rc != SQLITE_OK) {
        // One line per run of failures: a locked file would otherwise log every frame.
        if (failedAttempts_++ == 0) {
            Log::Error(SaveFailedText(path_, PendingChanges(), lastError_));
        }
        return false;
    }

    dirty_.clear();
    pendingDeleteAll_ = false;
    if (failedAttempts_ > 0) {
        Log::Info(SavedAgainText(path_, failedAttempts_));
        failedAttempts_ = 0;
    }
    return true;
}

}  // namespace platform
