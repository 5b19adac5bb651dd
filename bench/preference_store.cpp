// The preference store's two hot paths beside the bare SQLite cost of the same
// work:
// - a read, served from the map loaded at open, against a prepared SELECT;
// - the end-of-frame commit of 1 and of 100 changed values (WAL, full sync),
//   against BEGIN + prepared INSERT OR REPLACE + COMMIT on the same schema.
// Commits wait for the disk, whose latency is uneven, so each commit is timed
// and the median and 90th percentile are reported beside the mean.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/sqlite_preference_store.h"

namespace {

namespace fs = std::filesystem;
using platform::SqlitePreferenceStore;

// Rows put into each database before timing starts. The commit benchmarks index the key list
// directly by their argument, so that argument must not exceed this count.
constexpr int STORED_KEYS = 1000;

// A scratch directory for one benchmark, named by benchmark and process id so that parallel runs
// don't share a database. Declare it before the store or connection that uses its file: locals are
// destroyed in reverse order, so the database is closed before the directory is deleted.
class BenchFolder {
  public:
    explicit BenchFolder(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("bench_preference_store-" + name + "-" + std::to_string(getpid()))) {
        // A directory left behind under the same name would otherwise bring its old rows into this
        // run.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    fs::path File() const { return path_ / std::string(SqlitePreferenceStore::DEFAULT_FILE_NAME); }

  private:
    fs::path path_;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("settings.key-" + std::to_string(i));
    return keys;
}

// Per-commit times, reported as counters in microseconds.
class CommitTimes {
  public:
    explicit CommitTimes(benchmark::State& state) : state_(state) {}
    void Add(std::chrono::steady_clock::duration d) {
        samples_.push_back(std::chrono::duration<double, std::micro>(d).count());
    }
    // Publishes at scope exit, after the timing loop. Indices are taken from the sorted samples:
    // with 10 samples the median is element 5 and the 90th percentile element 9. Both stay below
    // the size for one sample or more, and the early return covers none.
    ~CommitTimes() {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        state_.counters["median_us"] = samples_[samples_.size() / 2];
        state_.counters["p90_us"] = samples_[samples_.size() * 9 / 10];
    }
    CommitTimes(const CommitTimes&) = delete;
    CommitTimes& operator=(const CommitTimes&) = delete;

  private:
    // Borrowed, and written to by the destructor, so this object must not outlive the benchmark
    // state.
    benchmark::State& state_;
    std::vector<double> samples_;
};

// The bare backend: the store's schema and pragmas, driven directly.
class BareSqlite {
  public:
    explicit BareSqlite(const fs::path& file) {
        // NOMUTEX drops SQLite's locking on the connection, so only one thread at a time may use
        // this object.
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Has to run before the statements below are prepared, because preparing resolves the
        // table name. IF NOT EXISTS keeps the rows of a file that is already filled.
        sqlite3_exec(db_,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE IF NOT EXISTS preferences (key BLOB PRIMARY KEY NOT NULL,"
                     " kind INTEGER NOT NULL, value ANY NOT NULL)"
                     " STRICT, WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        Prepare("BEGIN IMMEDIATE", &begin_);
        Prepare("COMMIT", &commit_);
        Prepare("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)",
                &upsert_);
        Prepare("SELECT kind, value FROM preferences WHERE key = ?1", &select_);
    }
    ~BareSqlite() {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones. Finalizing a null statement does nothing.
        for (sqlite3_stmt* s : {begin_, commit_, upsert_, select_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    BareSqlite(const BareSqlite&) = delete;
    BareSqlite& operator=(const BareSqlite&) = delete;

    void Begin() { Run(begin_); }
    void Commit() { Run(commit_); }
    void Upsert(const std::string& key, std::int32_t value) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the bytes, so the key
        // must stay alive until the statement has run. Each call binds all three parameters again,
        // since a reset doesn't clear them.
        sqlite3_bind_blob(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 0);
        sqlite3_bind_int64(upsert_, 3, value);
        Run(upsert_);
    }
    // Returns 0 both for a missing key and for a row whose kind isn't 0, the kind that Upsert
    // writes.
    std::int32_t Read(const std::string& key) {
        sqlite3_bind_blob(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::int32_t value = 0;
        if (sqlite3_step(select_) == SQLITE_ROW && sqlite3_column_int(select_, 0) == 0)
            value = sqlite3_column_int(select_, 1);
        // Comes after the columns are read, because it ends the row. It also ends the read and
        // lets the next call bind a new key.
        sqlite3_reset(select_);
        return value;
    }

  private:
    void Prepare(const char* sql, sqlite3_stmt** stmt) {
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    }
    // One step is enough, as none of the statements passed here returns rows; the reset makes the
    // statement ready for reuse.
    static void Run(sqlite3_stmt* stmt) {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

// Gives each key its own index as value, so key 7 holds 7. The store is local and is gone before
// the caller opens the same file.
void FillStore(const fs::path& file, const std::vector<std::string>& keys) {
    SqlitePreferenceStore store(file);
    for (std::size_t i = 0; i < keys.size(); ++i)
        store.SetInt(keys[i], static_cast<std::int32_t>(i));
}

void BM_StoreRead(benchmark::State& state) {
    BenchFolder folder("store-read");
    const auto keys = Keys(STORED_KEYS);
    FillStore(folder.File(), keys);
    SqlitePreferenceStore store(folder.File());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[i]));
        // 7 and 1000 share no factor, so the walk 0, 7, ... 994, 1, 8 visits each key once before
        // it repeats, without reading neighbours in order.
        i = (i + 7) % keys.size();
    }
}
BENCHMARK(BM_StoreRead);

void BM_BareSqliteRead(benchmark::State& state) {
    BenchFolder folder("bare-read");
    const auto keys = Keys(STORED_KEYS);
    FillStore(folder.File(), keys);
    BareSqlite bare(folder.File());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare.Read(keys[i]));
        // The same stride as in BM_StoreRead, so both sides read the same sequence of keys.
        i = (i + 7) % keys.size();
    }
}
BENCHMARK(BM_BareSqliteRead);

// Sets N values and commits them, as a frame that changed N values ends.
void BM_StoreCommitFrame(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    BenchFolder folder("store-commit");
    const auto keys = Keys(STORED_KEYS);
    FillStore(folder.File(), keys);
    SqlitePreferenceStore store(folder.File());
    CommitTimes times(state);
    std::int32_t frame = 0;
    for (auto _ : state) {
        // A new number per frame, so each value set differs from the one the previous frame wrote.
        ++frame;
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < changed; ++k)
            store.SetInt(keys[static_cast<std::size_t>(k)], frame);
        // The sample spans the sets as well as the commit, matching the bare side, where the
        // upserts are timed too.
        store.CommitFrame();
        times.Add(std::chrono::steady_clock::now() - start);
    }
    // Checked once after the loop: changes still pending after the last commit mark the run as an
    // error.
    if (store.PendingChanges() != 0) state.SkipWithError("a commit failed");
}
BENCHMARK(BM_StoreCommitFrame)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BareSqliteCommit(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    BenchFolder folder("bare-commit");
    const auto keys = Keys(STORED_KEYS);
    FillStore(folder.File(), keys);
    BareSqlite bare(folder.File());
    CommitTimes times(state);
    std::int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const auto start = std::chrono::steady_clock::now();
        // One transaction surrounds all upserts, so 100 changed values cost 100 inserts but a
        // single commit.
        bare.Begin();
        for (int k = 0; k < changed; ++k)
            bare.Upsert(keys[static_cast<std::size_t>(k)], frame);
        bare.Commit();
        times.Add(std::chrono::steady_clock::now() - start);
    }
}
BENCHMARK(BM_BareSqliteCommit)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// A set without its commit: what gameplay pays inside the frame.
void BM_StoreSet(benchmark::State& state) {
    BenchFolder folder("store-set");
    const auto keys = Keys(STORED_KEYS);
    FillStore(folder.File(), keys);
    SqlitePreferenceStore store(folder.File());
    std::size_t i = 0;
    std::int32_t value = 0;
    for (auto _ : state) {
        // The value keeps rising, so a key gets a different number on each pass: key 0 is set to
        // 1, then to 1001.
        store.SetInt(keys[i], ++value);
        i = (i + 7) % keys.size();
    }
    store.Save();  // outside the timed loop
}
BENCHMARK(BM_StoreSet);

}  // namespace
