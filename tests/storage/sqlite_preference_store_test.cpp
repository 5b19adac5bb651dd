/*
 * Tests the SQLite store against a real file: what survives a reopen, when changes are written,
 * and what happens when the file is damaged, locked, read-only, refused by the disk or cut off by
 * a kill. A store answers from memory and gathers changes until Save, CommitFrame or its
 * destructor writes them, so most tests open a second store on the same path to see what actually
 * arrived. Inner blocks matter for that reason, because the end of one closes a store and flushes
 * it. Raw sqlite3 connections play the part of other processes, and CaptureLogSink counts the log
 * lines, since a failure should be reported once rather than at every frame.
 */
#include "platform/storage/sqlite_preference_store.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/common/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Returns an empty string for a missing file as well as for an empty one, so callers that need the
// difference check for existence separately.
std::string ReadBytes(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Replaces the whole content and creates the file if needed. The stream closes on return, so a
// store opened next sees all the bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Puts a path in single quotes, the form in which the store's log messages name files.
std::string Quoted(const fs::path& path) {
    std::string quoted(1, '\'');
    quoted.append(path.string()).push_back('\'');
    return quoted;
}

// Takes ints so that values above 0x7f can be listed without narrowing errors, and uses an
// explicit length, so a zero would not end the string.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// A second connection that takes the write lock, as another process would.
class WriteLock {
  public:
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. In WAL mode
    // others can still read meanwhile, so only commits by the store under test are blocked.
    explicit WriteLock(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        Exec("PRAGMA journal_mode = WAL");
        Exec("BEGIN IMMEDIATE");
    }
    ~WriteLock() { Release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // Ends the lock early or from the destructor. The null pointer marks it as done, which makes a
    // second call harmless.
    void Release() {
        if (db_ == nullptr) return;
        Exec("ROLLBACK");
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    void Exec(const char* sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3* db_ = nullptr;
};

// Gives each test a path for the store but does not create the file. `file` is built from
// `folder`, so their order has to stay.
class SqlitePreferenceStoreTest : public testing::Test {
  protected:
    TempFolder folder;
    fs::path file = folder / std::string(SqlitePreferenceStore::DEFAULT_FILE_NAME);
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopenBitForBit) {
    // Comparing floats with == would fail for a NaN and would accept 0.0 for -0.0, so the values
    // are compared as 32-bit patterns further down.
    const float nan = std::bit_cast<float>(0x7fc00123u);  // a NaN with a payload
    struct FloatCase {
        const char* key;
        float value;
    };
    const FloatCase floats[] = {
        {"pi", 3.14159274f},
        {"negative zero", -0.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"nan", nan},
    };
    const std::pair<const char*, std::int32_t> ints[] = {
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"zero", 0},
        {"minus one", -1},
    };
    {
        SqlitePreferenceStore store(file);
        for (const auto& c : floats)
            store.SetFloat(c.key, c.value);
        for (const auto& [key, value] : ints)
            store.SetInt(key, value);
        store.SetString("text", "a string");
        store.SetString("empty", "");
        store.SetInt("deleted", 1);
        store.SetInt("replaced by text", 1);
        // This first save puts both rows into the file, so the second one has to delete a real row
        // and change the kind of another instead of just dropping pending changes.
        EXPECT_TRUE(store.Save());
        store.DeleteKey("deleted");
        store.SetString("replaced by text", "text");
        EXPECT_TRUE(store.Save());
    }
    SqlitePreferenceStore store(file);
    for (const auto& c : floats) {
        // The default of 1.0 is none of the stored values, so a lost key can't pass for a kept
        // one.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(c.key, 1.0f)),
                  std::bit_cast<std::uint32_t>(c.value))
            << c.key;
    }
    for (const auto& [key, value] : ints)
        EXPECT_EQ(store.GetInt(key, 7), value) << key;
    EXPECT_EQ(store.GetString("text"), "a string");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(store.HasKey("deleted"));
    // The default comes back because the text replaced the number; the old int must not survive
    // beside it.
    EXPECT_EQ(store.GetInt("replaced by text", 9), 9);
    EXPECT_EQ(store.GetString("replaced by text"), "text");
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllReachesTheFile) {
    {
        SqlitePreferenceStore store(file);
        store.SetInt("old", 1);
        store.SetInt("older", 2);
        // Commits the old keys first, so that the wipe has rows in the file to remove and not only
        // values in memory.
        store.CommitFrame();
        store.DeleteAll();
        // The commit has to apply the wipe before this value. In the other order the new key would
        // vanish with the old ones.
        store.SetInt("new", 3);  // set in the same frame, after the wipe
        store.CommitFrame();
    }
    SqlitePreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("old"));
    EXPECT_FALSE(store.HasKey("older"));
    EXPECT_EQ(store.GetInt("new"), 3);
}

TEST_F(SqlitePreferenceStoreTest, ChangesReachTheFileOnlyAtTheCommit) {
    SqlitePreferenceStore writer(file);
    writer.SetInt("a", 1);
    writer.SetString("b", "two");
    writer.SetFloat("c", 3.0f);
    // Counts keys with unsaved changes, three here.
    EXPECT_EQ(writer.PendingChanges(), 3u);
    {
        // A second store loads from the file alone, so it can't see what the writer still holds in
        // memory.
        SqlitePreferenceStore before(file);
        EXPECT_FALSE(before.HasKey("a"));
        EXPECT_FALSE(before.HasKey("b"));
        EXPECT_FALSE(before.HasKey("c"));
    }
    writer.CommitFrame();
    EXPECT_EQ(writer.PendingChanges(), 0u);
    {
        SqlitePreferenceStore after(file);
        EXPECT_EQ(after.GetInt("a"), 1);
        EXPECT_EQ(after.GetString("b"), "two");
        EXPECT_EQ(after.GetFloat("c"), 3.0f);
    }
    // Many changes of one key in a frame leave its last value.
    for (int i = 0; i < 10; ++i)
        writer.SetInt("a", i);
    writer.DeleteKey("b");
    // Ten writes of "a" count once and the deletion of "b" counts as a change too, which makes 2.
    EXPECT_EQ(writer.PendingChanges(), 2u);
    writer.CommitFrame();
    SqlitePreferenceStore after(file);
    EXPECT_EQ(after.GetInt("a"), 9);
    EXPECT_FALSE(after.HasKey("b"));
}

// The destructor commits what is pending, so no explicit Save is needed for the value to arrive.
TEST_F(SqlitePreferenceStoreTest, ClosingSavesWhatIsPending) {
    {
        SqlitePreferenceStore store(file);
        store.SetInt("unsaved", 5);
    }
    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.GetInt("unsaved"), 5);
}

// The parents "a" and "b" don't exist, so the store has to create both levels before SQLite can
// create the file.
TEST_F(SqlitePreferenceStoreTest, CreatesMissingFolders) {
    const fs::path nested = folder / "a" / "b" / "prefs.db";
    {
        SqlitePreferenceStore store(nested);
        EXPECT_TRUE(store.IsOpen());
        store.SetInt("x", 1);
    }
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_EQ(SqlitePreferenceStore(nested).GetInt("x"), 1);
}

// A bare name has an empty parent path. Trying to create that as a folder must neither fail the
// open nor log anything.
TEST_F(SqlitePreferenceStoreTest, ABareFileNameIsInTheWorkingFolder) {
    const fs::path previous = fs::current_path();
    // The working folder belongs to the whole process. The store is closed before it is changed
    // back, so the relative name keeps its meaning for as long as the store lives.
    fs::current_path(folder.Path());
    {
        CaptureLogSink log;
        SqlitePreferenceStore store(std::string(SqlitePreferenceStore::DEFAULT_FILE_NAME));
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(log.Records().size(), 0u) << testing::PrintToString(log.Texts());
        store.SetInt("x", 1);
    }
    fs::current_path(previous);
    // The fixture's path joins the same default name to the folder, so this opens the very file
    // made through the bare name.
    EXPECT_EQ(SqlitePreferenceStore(file).GetInt("x"), 1);
}

// Rows the store can't interpret are passed over without treating the file as damaged, and they
// are not erased by later commits.
TEST_F(SqlitePreferenceStoreTest, RowsOfUnknownShapeAreSkippedAndLeftInTheFile) {
    {
        SqlitePreferenceStore store(file);
        store.SetInt("good", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Each row breaks one rule: a kind number the store doesn't know, an integer of 2 to the 32nd,
    // which would wrap to 0 if cut to 32 bits, and text where a float belongs.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "INSERT INTO preferences VALUES (x'6b696e64', 7, 1);"         // unknown kind
                     "INSERT INTO preferences VALUES (x'626967', 0, 4294967296);"  // past int32
                     "INSERT INTO preferences VALUES (x'74657874', 1, 'text');",   // float as text
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    CaptureLogSink log;
    {
        SqlitePreferenceStore store(file);
        EXPECT_EQ(store.GetInt("good"), 1);
        EXPECT_FALSE(store.HasKey("kind"));
        EXPECT_FALSE(store.HasKey("big"));
        EXPECT_FALSE(store.HasKey("text"));
        // The three bad rows share a single warning.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        // Leaves a change for the destructor to commit, so the count below also shows that writing
        // one key doesn't rewrite the table without the rows that were skipped.
        store.SetInt("good", 2);
    }
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM preferences", -1, &count, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // One good row and the three odd ones.
    EXPECT_EQ(sqlite3_column_int(count, 0), 4);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// Keys and values are plain bytes to the store: quotes, SQL text, invalid UTF-8 and NULs must
// neither end a statement nor be altered or cut.
TEST_F(SqlitePreferenceStoreTest, OddKeysAndValuesComeBackExactly) {
    std::string everyByte;  // 1..255 repeated to 10 kB
    // The inner loop checks the size too, so the string stops at exactly 10240 bytes: 40 full runs
    // of 255 and then the values 1 to 40.
    while (everyByte.size() < 10 * 1024)
        for (int b = 1; b < 256 && everyByte.size() < 10 * 1024; ++b)
            everyByte.push_back(static_cast<char>(b));
    struct Case {
        const char* name;
        std::string key;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"single quote", "it's", "'"},
        {"double quote", "say \"hi\"", "\"\""},
        {"sql in the key", "x'); DROP TABLE preferences; --", "'); DELETE FROM preferences; --"},
        {"percent and question mark", "%s ?1 :a @b $c", "?"},
        {"control bytes", Bytes({0x01, 0x02, 0x09, 0x0a, 0x0d, 0x1b, 0x1f}), Bytes({0x1f, 0x01})},
        {"invalid utf-8", Bytes({0xff, 0xfe, 0x80, 0xc0, 0xaf, 0xed, 0xa0, 0x80}),
         Bytes({0xc3, 0x28, 0xf8, 0x88})},
        {"valid utf-8", "cl\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", "\xe6\x97\xa5\xe6\x9c\xac"},
        {"embedded nul", std::string("a\0b", 3), std::string("\0\0", 2)},
        {"empty key", "", "value of the empty key"},
        {"trailing space", "key ", "not the same as 'key'"},
        {"10 kB key", std::string(10 * 1024, 'k'), "v"},
        {"10 kB value of every byte", "big", everyByte},
        {"10 kB key and value", everyByte, everyByte},
    };
    {
        SqlitePreferenceStore store(file);
        // Neighbours for the odd keys. Trimming would make "key " collide with "key", and stopping
        // at the NUL would turn "a\0b" into "a"; either would overwrite one of these.
        store.SetString("key", "plain");
        store.SetString("a", "just a");
        for (const auto& c : cases)
            store.SetString(c.key, c.value);
        EXPECT_TRUE(store.Save());
    }
    SqlitePreferenceStore store(file);
    for (const auto& c : cases) {
        // Checked separately from the value, because a missing key and a stored empty string both
        // read as "".
        EXPECT_TRUE(store.HasKey(c.key)) << c.name;
        EXPECT_EQ(store.GetString(c.key), c.value) << c.name;
    }
    // Near-identical keys stay apart.
    EXPECT_EQ(store.GetString("key"), "plain");
    EXPECT_EQ(store.GetString("a"), "just a");

    for (const auto& c : cases)
        store.DeleteKey(c.key);
    EXPECT_TRUE(store.Save());
    // A third store confirms that the deletions reached the file and not just the memory of the
    // second one.
    SqlitePreferenceStore reopened(file);
    for (const auto& c : cases)
        EXPECT_FALSE(reopened.HasKey(c.key)) << c.name;
    EXPECT_EQ(reopened.GetString("key"), "plain");
}

// Builds a real store big enough to span many pages, closed cleanly (the WAL
// folded into the file), and returns its bytes.
std::string RealDatabaseBytes(const fs::path& file) {
    {
        SqlitePreferenceStore store(file);
        for (int i = 0; i < 300; ++i)
            store.SetString("key " + std::to_string(i),
                            std::string(1000, static_cast<char>('a' + i % 26)));
        EXPECT_TRUE(store.Save());
    }
    // SQLite removes the log when the last connection closes cleanly. Were it still there, the
    // main file alone might lack some of the data.
    EXPECT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
    std::string bytes = ReadBytes(file);
    // Clears the path again, so that only the returned bytes remain.
    fs::remove(file);
    return bytes;
}

// Makes a healthy SQLite file whose `preferences` table has other columns. SQLite opens it without
// complaint, so it is the store's own check of the table that has to reject it.
std::string OtherShapedDatabaseBytes(const fs::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE preferences (name TEXT, score REAL);"
                           "INSERT INTO preferences VALUES ('x', 1.5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::string bytes = ReadBytes(file);
    fs::remove(file);
    return bytes;
}

// A kind of damage and the function that builds its bytes. The function gets a scratch path, apart
// from the store's own file, for cases that start from a real database.
struct DamageCase {
    const char* name;
    std::function<std::string(const fs::path& scratch)> contents;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture's folder and path with a parameter, so the same test runs over every row of
// DAMAGE_CASES.
class DamagedFileTest : public SqlitePreferenceStoreTest,
                        public testing::WithParamInterface<DamageCase> {};

// A file that can't be used is renamed, not deleted or repaired, and the session goes on with an
// empty store that saves normally under the original name.
TEST_P(DamagedFileTest, IsLoggedOnceMovedAsideAndReplacedByAnEmptyStore) {
    const std::string original = GetParam().contents(folder / "scratch.db");
    WriteBytes(file, original);
    // The first free number is 1 because the folder is new for each test.
    const fs::path aside = file.string() + ".corrupt-1";

    CaptureLogSink log;
    {
        SqlitePreferenceStore store(file);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << testing::PrintToString(log.Texts());
        const std::string text = log.Texts(LogLevel::Error)[0];
        EXPECT_NE(text.find(Quoted(file)), std::string::npos) << text;
        EXPECT_NE(text.find(Quoted(aside)), std::string::npos) << text;
        // The message has to fit on one log line, even when SQLite's reason is part of it.
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;

        EXPECT_TRUE(store.IsOpen());
        // The databases that were cut or overwritten did contain this key, so finding it would
        // mean that part of the damaged file had been loaded.
        EXPECT_FALSE(store.HasKey("key 1"));
        store.SetInt("after", 1);
        EXPECT_TRUE(store.Save());
    }
    // Compared inside EXPECT_TRUE, so a mismatch prints the message and not hundreds of kilobytes
    // of binary.
    EXPECT_TRUE(ReadBytes(aside) == original) << "the file moved aside is not the file as found";
    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("after"), 1);
    // Still the one error from the first open: the replacement file is accepted without complaint.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(std::size_t size) {
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Covers files that were never databases, databases cut short, one overwritten in the middle and
// one with a foreign table. The cut at 60 bytes falls inside SQLite's header of 100 bytes.
const DamageCase DAMAGE_CASES[] = {
    {"TextFile", [](const fs::path&) { return std::string("volume=0.8\nlanguage=en\n"); }},
    {"RandomBytes", [](const fs::path&) { return RandomBytes(64 * 1024); }},
    {"TruncatedToHalf",
     [](const fs::path& scratch) {
         std::string bytes = RealDatabaseBytes(scratch);
         return bytes.substr(0, bytes.size() / 2);
     }},
    {"TruncatedInsideTheHeader",
     [](const fs::path& scratch) { return RealDatabaseBytes(scratch).substr(0, 60); }},
    {"PagesOverwritten",
     [](const fs::path& scratch) {
         std::string bytes = RealDatabaseBytes(scratch);
         const std::string noise = RandomBytes(8192);
         // Replaces bytes 8192 to 16383 with as many bytes of noise, so the length stays right.
         // The header is untouched and still announces a database, which means the damage can't be
         // found by looking at the start alone.
         bytes.replace(8192, noise.size(), noise);
         return bytes;
     }},
    {"OtherShapedDatabase", OtherShapedDatabaseBytes},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, testing::ValuesIn(DAMAGE_CASES),
                         [](const testing::TestParamInfo<DamageCase>& param) {
                             return std::string(param.param.name);
                         });

// Nothing can be lost from a file of zero bytes, so it is used where it lies, with a warning in
// place of an error and no renamed copy.
TEST_F(SqlitePreferenceStoreTest, AnEmptyFileIsAnEmptyStoreWithAWarning) {
    WriteBytes(file, "");
    CaptureLogSink log;
    SqlitePreferenceStore store(file);
    EXPECT_TRUE(store.IsOpen());
    // Comparing the whole list also proves that there was exactly one warning.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Preference store " + Quoted(file) +
                                       " is an empty file; started with empty preferences"});
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
}

// With a log beside it, an empty main file means that data did exist, so this is handled as damage
// and not as a new store.
TEST_F(SqlitePreferenceStoreTest, AnEmptyFileBesideAWriteAheadLogIsDamagedAndMovedAsideWithIt) {
    std::string log;
    {
        SqlitePreferenceStore store(file);
        for (int i = 0; i < 20; ++i)
            store.SetInt("k" + std::to_string(i), i);
        ASSERT_TRUE(store.Save());
        log = ReadBytes(file.string() + "-wal");  // the frames not yet in the main file
    }
    // Guards the setup: with an empty log the test would quietly turn into the plain empty-file
    // case.
    ASSERT_FALSE(log.empty());
    // Closing the store folded the log into the main file and removed it, so the state is rebuilt
    // by hand: an empty file with the saved log next to it.
    WriteBytes(file, "");
    WriteBytes(file.string() + "-wal", log);

    CaptureLogSink capture;
    SqlitePreferenceStore store(file);
    EXPECT_TRUE(store.IsOpen());
    const fs::path aside = file.string() + ".corrupt-1";
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"Preference store " + Quoted(file) +
                                       " is damaged or not a database (the file is empty but its "
                                       "write-ahead log is not); moved it aside to " +
                                       Quoted(aside) + " and started with empty preferences"});
    EXPECT_EQ(ReadBytes(aside.string() + "-wal"), log);  // kept for whoever mends it
    // The old log must not be replayed into the fresh database, which would bring some of these
    // keys back.
    EXPECT_FALSE(store.HasKey("k1"));
}

// Runs `work` in a child process that the file system treats as an ordinary
// user (root's permission override does not apply in a new user namespace),
// and returns what it wrote to its pipe; "skip" when no such child can be made.
std::string InChildWithoutFilePrivileges(const std::function<std::string()>& work) {
    int fds[2];
    // Index 0 is the end to read from and index 1 the end to write to. After the fork each process
    // closes the end it doesn't use.
    if (pipe(fds) != 0) return "skip";
    const pid_t child = fork();
    if (child < 0) return "skip";
    if (child == 0) {
        close(fds[0]);
        std::string report = "skip";
        // A process that isn't root is already subject to file permissions. Root first has to
        // enter a new user namespace, and if the system forbids that, the report stays "skip".
        if (geteuid() != 0 || unshare(CLONE_NEWUSER) == 0) report = work();
        const ssize_t written = write(fds[1], report.data(), report.size());
        // Leaves without running destructors or exit handlers, because the child holds copies of
        // the parent's test objects, the temporary folder among them.
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    // The parent's copy of the write end has to be closed, or the loop below would never see the
    // end of the data.
    close(fds[1]);
    std::string report;
    char buffer[512];
    ssize_t got = 0;
    // Reads to the end before waiting for the child. Waiting first could block both sides if the
    // report were larger than the pipe's buffer.
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    // Collects the ended child so that it doesn't remain as a zombie.
    waitpid(child, &status, 0);
    return report;
}

// The store opens for reading, takes changes in memory, and refuses to claim that they were saved.
// The checks run on a text report, since a failed expectation inside the child would not reach the
// parent's test results.
TEST_F(SqlitePreferenceStoreTest, AStoreInAReadOnlyFolderIsReadAndKeepsChangesForTheSession) {
    {
        SqlitePreferenceStore store(file);
        store.SetInt("volume", 7);
        store.SetString("lang", "Greek");
        ASSERT_TRUE(store.Save());
    }
    // Without write permission on the folder, SQLite can't create the companion files it keeps
    // beside the database.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    const std::string report = InChildWithoutFilePrivileges([&] {
        CaptureLogSink log;
        std::string out;
        {
            SqlitePreferenceStore store(file);
            out += "readOnly=" + std::to_string(store.IsReadOnly());
            out += " volume=" + std::to_string(store.GetInt("volume"));
            out += " lang=" + store.GetString("lang");
            store.SetInt("volume", 9);
            // Prints 0, because a save that can't reach the file returns false, although GetInt
            // gives the new 9 afterwards.
            out += " saved=" + std::to_string(store.Save());
            store.CommitFrame();
            out += " after=" + std::to_string(store.GetInt("volume"));
        }
        // The store is already closed here, so lines logged by its destructor would be in the
        // report as well.
        for (const std::string& text : log.Texts())
            out += "\n" + text;
        return out;
    });
    // Done before the skip below, so that the folder can be cleaned up on either way out.
    fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::add);
    if (report == "skip") GTEST_SKIP() << "no unprivileged child process here";
    // One line, whatever SQLite names as the reason (the file or its log).
    const std::string head = "readOnly=1 volume=7 lang=Greek saved=0 after=9\nPreference store " +
                             Quoted(file) + " can't be written (";
    const std::string tail =
        "); its 2 value(s) are read, but changes are kept in memory for this "
        "session only and will not persist";
    EXPECT_TRUE(report.starts_with(head) && report.ends_with(tail)) << report;
    // The only line break separates the values from the single log line; a second one would mean
    // that the save, the commit or the close had logged again.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    SqlitePreferenceStore again(file);
    // The file keeps the old 7, as the 9 existed only in the child's session.
    EXPECT_EQ(again.GetInt("volume"), 7);
}

// The number in the name goes up while it is taken, so a second damaged file never overwrites the
// first one put aside.
TEST_F(SqlitePreferenceStoreTest, EachDamagedFileGetsItsOwnName) {
    const fs::path first = file.string() + ".corrupt-1";
    const fs::path second = file.string() + ".corrupt-2";
    CaptureLogSink log;
    WriteBytes(file,
               "first damaged file, with enough bytes to fill a header......................");
    { SqlitePreferenceStore store(file); }
    WriteBytes(file,
               "second damaged file, with enough bytes to fill a header.....................");
    WriteBytes(file.string() + "-wal", "a write-ahead log that belongs to it");
    { SqlitePreferenceStore store(file); }
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(ReadBytes(first).substr(0, 5), "first");
    EXPECT_EQ(ReadBytes(second).substr(0, 6), "second");
    // The log moves with its file so that it is never replayed into the fresh one.
    EXPECT_EQ(ReadBytes(second.string() + "-wal"), "a write-ahead log that belongs to it");
}

// A commit that meets a lock keeps its changes pending, and the next commit tries them again.
// Values stay readable from memory all the while.
TEST_F(SqlitePreferenceStoreTest, ALockedFileKeepsChangesInMemoryAndRetries) {
    SqlitePreferenceStore store(file);
    store.SetInt("before", 1);
    ASSERT_TRUE(store.Save());

    CaptureLogSink log;
    WriteLock lock(file);
    store.SetInt("during", 2);
    // Save gives up and reports false; it doesn't wait for the other connection to finish.
    EXPECT_FALSE(store.Save());
    store.SetInt("later", 3);
    store.CommitFrame();
    store.CommitFrame();
    EXPECT_EQ(store.GetInt("during"), 2);
    // "during" from the failed save and "later" set after it; "before" was already written.
    EXPECT_EQ(store.PendingChanges(), 2u);
    // One line for the whole run of failures, not one per frame.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("locked"), std::string::npos)
        << log.Texts(LogLevel::Error)[0];

    lock.Release();
    // An ordinary frame commit is enough to recover. It writes both waiting keys and logs one line
    // to say so.
    store.CommitFrame();
    EXPECT_EQ(store.PendingChanges(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);

    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("before"), 1);
    EXPECT_EQ(reopened.GetInt("during"), 2);
    EXPECT_EQ(reopened.GetInt("later"), 3);
}

TEST_F(SqlitePreferenceStoreTest, ChangesThatCannotBeSavedAtCloseAreReportedLost) {
    // Held by pointer so that the store can be closed at a chosen moment, while the lock is still
    // in place.
    auto store = std::make_unique<SqlitePreferenceStore>(file);
    CaptureLogSink log;
    WriteLock lock(file);
    store->SetInt("doomed", 1);
    store.reset();
    ASSERT_EQ(log.Count(LogLevel::Error), 2u);  // the failed commit, then the loss
    EXPECT_NE(log.Texts(LogLevel::Error)[1].find("lost"), std::string::npos);
}

// A store that can't read its file at first works from an empty memory and loads later. The values
// loaded then must not override what was changed or deleted in the meantime.
TEST_F(SqlitePreferenceStoreTest, AFileLockedAtOpenIsLoadedAtALaterCommit) {
    {
        SqlitePreferenceStore store(file);
        store.SetInt("kept", 1);
        store.SetInt("deleted meanwhile", 2);
        store.SetInt("overwritten meanwhile", 3);
    }
    // An exclusive lock keeps even readers out, unlike a plain write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // With exclusive locking mode SQLite keeps its locks after a transaction ends, until the
    // connection closes. The empty transaction is there just to acquire them.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL;"
                           "BEGIN EXCLUSIVE; COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    CaptureLogSink log;
    SqlitePreferenceStore store(file);
    EXPECT_FALSE(store.IsOpen());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(store.GetInt("kept", -1), -1);  // not loaded yet
    // The key isn't in memory yet, but its deletion has to be remembered, or the later load would
    // bring it back.
    store.DeleteKey("deleted meanwhile");
    store.SetInt("overwritten meanwhile", 30);
    store.SetInt("new", 4);
    store.CommitFrame();
    // One deletion and two values are waiting: the overwritten key and the new one.
    EXPECT_EQ(store.PendingChanges(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    sqlite3_close(other);
    // Opens the file, loads it and applies the three waiting changes on top, all in this commit.
    store.CommitFrame();
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.PendingChanges(), 0u);
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("deleted meanwhile"));
    EXPECT_EQ(store.GetInt("overwritten meanwhile"), 30);

    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("kept"), 1);
    EXPECT_FALSE(reopened.HasKey("deleted meanwhile"));
    EXPECT_EQ(reopened.GetInt("overwritten meanwhile"), 30);
    EXPECT_EQ(reopened.GetInt("new"), 4);
}

// The file-size limit makes the file system refuse to grow the files, as a
// full disk does.
class FileSizeLimit {
  public:
    // Going over the limit normally raises a signal that ends the process. With the signal
    // ignored, the write fails with an error that SQLite can pass on.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        // Starts from the current values so that only the soft limit changes. The hard limit stays
        // as it was, which lets an ordinary user raise the soft one again.
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Can be called early and again by the destructor. The limit is lifted before the old signal
    // handling returns, so there is no moment when a large write could end the process.
    void Lift() {
        if (lifted_) return;
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
        lifted_ = true;
    }

  private:
    // The limit and the signal handler apply to the whole process, so the earlier values are kept
    // here to be put back.
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
    bool lifted_ = false;
};

TEST_F(SqlitePreferenceStoreTest, AWriteTheDiskRefusesIsRetriedAtTheNextCommit) {
    SqlitePreferenceStore store(file);
    store.SetInt("small", 1);
    ASSERT_TRUE(store.Save());

    CaptureLogSink log;
    const std::string big(200 * 1024, 'x');
    {
        // The limit applies to each file by itself, so it is set from the larger of the database
        // and its log. That leaves both room for at least 4096 more bytes, far less than the 200
        // KiB value needs.
        const auto used = std::max(fs::file_size(file), fs::file_size(file.string() + "-wal"));
        FileSizeLimit limit(static_cast<rlim_t>(used + 4096));
        store.SetString("big", big);
        EXPECT_FALSE(store.Save());
        store.CommitFrame();
        // The value is served from memory although two attempts to write it have failed.
        EXPECT_EQ(store.GetString("big"), big);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << testing::PrintToString(log.Texts());
    }
    // The limit ended with the block, and the change that was kept goes through now.
    EXPECT_TRUE(store.Save());

    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("big"), big);
    EXPECT_EQ(reopened.GetInt("small"), 1);
}

// Frame n sets "frame" = n, the same n in three kinds, adds "frame-<n>" and
// deletes "frame-<n-10>", so a file holding any mix of two frames is caught.
constexpr int KEPT_FRAME_KEYS = 10;

// Gives each frame number its own text, and lengths that vary from frame to frame: frame 7 has one
// digit and 2007 dots. A text left over from another frame therefore differs in its digits.
std::string FrameText(int frame) {
    return std::to_string(frame) + std::string(static_cast<std::size_t>(2000 + frame % 3000), '.');
}

// Runs in the child and never returns. It goes on from the frame number found in the file, so each
// round builds on what the killed one before it left.
[[noreturn]] void RunFramesUntilKilled(const fs::path& file, int reportFd) {
    Log::SetConsoleMuted(true);
    SqlitePreferenceStore store(file);
    int frame = store.GetInt("frame");
    for (int i = 0; i < 1'000'000; ++i) {
        ++frame;
        store.SetInt("frame", frame);
        store.SetFloat("frame as float", static_cast<float>(frame));
        store.SetString("frame as text", FrameText(frame));
        store.SetInt("frame-" + std::to_string(frame), frame);
        // Keeps a window of ten keys: frame 25 adds "frame-25" and removes "frame-15", which
        // leaves 16 to 25.
        store.DeleteKey("frame-" + std::to_string(frame - KEPT_FRAME_KEYS));
        store.CommitFrame();
        // The exit codes 2 and 3 separate a failed commit from a failed report. Either one ends
        // the child without a signal, which the parent notices.
        if (store.PendingChanges() != 0) _exit(2);
        // A number is sent only after its commit, so whatever the parent receives has to be found
        // in the file later.
        if (write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(3);
    }
    _exit(0);
}

// Ten times over, a child writing frames is killed and the file is opened again. It must hold
// exactly the state after some whole frame, no older than the last one reported.
TEST_F(SqlitePreferenceStoreTest, AKilledProcessLeavesACompletePrefixOfFrames) {
    // Kept across rounds, because the file and its frame count carry over too.
    int lastReported = 0;
    std::mt19937 moments(20261225);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunFramesUntilKilled(file, fds[1]);
        }
        close(fds[1]);

        // Let the child commit some frames, then kill it at a random moment
        // (seeded, so a failing round repeats), most likely in the middle of
        // a commit.
        const int framesBeforeKill = std::uniform_int_distribution<int>(3, 60)(moments);
        int frame = 0;
        for (int seen = 0; seen < framesBeforeKill; ++seen) {
            // Blocks until the child has committed another frame. If the child ends early, the
            // read comes back short and the test stops here instead of hanging.
            ASSERT_EQ(read(fds[0], &frame, sizeof frame), static_cast<ssize_t>(sizeof frame));
            lastReported = frame;
        }
        // Waits up to 400 microseconds more, so the kill falls at varying points of a frame's
        // work.
        usleep(std::uniform_int_distribution<useconds_t>(0, 400)(moments));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // The child must have died from the signal. A normal exit would mean that it had hit one
        // of its own error exits.
        EXPECT_TRUE(WIFSIGNALED(status)) << "child ended with " << status;
        // Reports sent before the kill are still in the pipe. They are read to the end, since the
        // last of them sets the lower bound checked below.
        while (read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame))
            lastReported = frame;
        close(fds[0]);

        CaptureLogSink log;
        SqlitePreferenceStore store(file);
        EXPECT_TRUE(store.IsOpen());
        // Recovering after a kill is routine for SQLite's log, so the store should open without a
        // warning or an error.
        EXPECT_EQ(log.Records().size(), 0u) << testing::PrintToString(log.Texts());

        // Every frame the child reported is there; the one it was in may be too.
        const int last = store.GetInt("frame");
        EXPECT_GE(last, lastReported);
        // One more than reported is allowed, because the kill can fall between a commit and its
        // report.
        EXPECT_LE(last, lastReported + 1);
        EXPECT_EQ(store.GetFloat("frame as float"), static_cast<float>(last));
        EXPECT_EQ(store.GetString("frame as text"), FrameText(last));
        for (int i = 1; i <= last + KEPT_FRAME_KEYS; ++i) {
            // With 25 as the last frame, the keys 16 to 25 must exist and the rest must not. The
            // loop runs ten past the end to catch keys of a frame that was not finished.
            const bool expected = i <= last && i > last - KEPT_FRAME_KEYS;
            EXPECT_EQ(store.HasKey("frame-" + std::to_string(i)), expected) << "frame-" << i;
        }
        // Later rounds start from the same file, so after a failure they would only repeat it.
        if (testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace platform
