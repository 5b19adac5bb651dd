#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/storage/detail/preference_values.h"
#include "platform/storage/preference_store.h"

namespace platform {

// The runtime's default preference store: one SQLite database file in the
// writable data folder.
//
// Reads never touch the disk: the whole file is loaded into memory when the
// store opens. Writes change that map and mark the key; CommitFrame() and
// Save() write every marked key in one transaction (write-ahead log, full
// sync), so a killed process loses at most the frame it was in and a power
// loss leaves a file that opens with some complete frame.
//
// Trouble never stops the game:
// - a damaged file, or one that is not a database, is logged, renamed to
//   "<file>.corrupt-<n>" (with its "-wal" and "-shm" companions) and replaced
//   by a fresh empty store;
// - an empty file beside a write-ahead log that is not empty is damaged too (it
//   and its log are moved aside): SQLite would take it for a new database and
//   drop the log; an empty file alone is a warning and an empty store;
// - a file that can be read but not written (a read-only folder, where SQLite
//   can't make its log) opens read-only: its values are read, one error says
//   that changes will not persist, and changes stay in memory for the session;
// - a file that cannot be opened now (locked, unreadable folder) or a commit
//   that fails (locked, disk full) is logged once; the changes stay in memory
//   and the next commit tries again, opening the file first if needed.
class SqlitePreferenceStore final : public PreferenceStore {
  public:
    static constexpr std::string_view DEFAULT_FILE_NAME = "preferences.db";
    static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt-";

    // Opens (or creates) the store at `file`, creating missing folders.
    explicit SqlitePreferenceStore(std::filesystem::path file);
    // Saves what is pending; what cannot be saved is logged as lost.
    ~SqlitePreferenceStore() override;

    void SetInt(std::string_view key, std::int32_t value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override {
        return values_.Get(key, defaultValue);
    }
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return values_.Get(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
        return values_.GetString(key, defaultValue);
    }

    bool HasKey(std::string_view key) const override { return values_.Has(key); }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    bool Save() override;
    void CommitFrame() override;

    const std::filesystem::path& Path() const { return path_; }
    // True while the database file is open; false while the store runs from
    // memory because the file could not be opened (or only read).
    bool IsOpen() const;
    // The file was read but can't be written: changes last for the session.
    bool IsReadOnly() const { return readOnly_; }
    // Keys changed since the last successful commit (DeleteAll counts as one).
    std::size_t PendingChanges() const { return dirty_.size() + (pendingDeleteAll_ ? 1u : 0u); }

  private:
    struct Database;

    void MarkDirty(std::string_view key);
    // A late open runs inside a frame's commit and must not wait for locks.
    void Open(bool lateOpen);
    bool Commit();

    std::filesystem::path path_;
    PreferenceValues values_;
    std::unordered_set<std::string, PreferenceValues::KeyHash, std::equal_to<>> dirty_;
    bool pendingDeleteAll_ = false;
    std::unique_ptr<Database> db_;
    // A file that is damaged and could not be moved aside, or one opened
    // read-only, is never written.
    bool writable_ = true;
    bool readOnly_ = false;
    std::uint32_t failedAttempts_ = 0;  // commits failed since the last success
    std::string lastError_;
};

}  // namespace platform
