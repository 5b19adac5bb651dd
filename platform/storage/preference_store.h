#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The engine's persistent map from string keys to int, float or string values.
//
// A key holds one value of one kind; setting it with another kind replaces the
// value and the kind. Reading a missing key, or a key that holds another kind,
// gives the caller's default. Keys and string values are byte strings: any
// bytes, compared exactly, no encoding assumed.
//
// Changes are visible to reads at once. When they reach the disk depends on the
// store: CommitFrame() runs at the end of every frame, Save() runs on an
// explicit save, at every scene load and on quit (one call serves all three).
// Main thread only, like the rest of the runtime.
class PreferenceStore {
  public:
    PreferenceStore() = default;
    // Uninstalls the store if it is the current one, so that Current() never
    // hands out a destroyed store.
    virtual ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = "") const = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes every pending change to the disk now. True when nothing is left
    // pending; on failure the changes stay in memory and the store has logged
    // why.
    virtual bool Save() = 0;
    // End-of-frame hook called by the frame loop. A store that batches writes
    // commits the frame's changes here; it costs nothing in a frame that
    // changed nothing.
    virtual void CommitFrame() = 0;

    // The store gameplay code reads and writes. Never null: until a store is
    // installed (and after the installed one is uninstalled or destroyed) it is
    // a built-in in-memory store that keeps nothing across runs.
    static PreferenceStore& Current();
    // Installs a store the caller owns and keeps alive while installed;
    // nullptr goes back to the built-in store.
    static void SetCurrent(PreferenceStore* store);
};

}  // namespace platform
