#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/detail/preference_values.h"
#include "platform/storage/preference_store.h"

namespace platform {

// A preference store that lives in memory only: the built-in store behind
// PreferenceStore::Current() and the store for tests. Save() and CommitFrame()
// have nothing to write and always succeed.
class MemoryPreferenceStore final : public PreferenceStore {
  public:
    MemoryPreferenceStore() = default;

    void SetInt(std::string_view key, std::int32_t value) override { values_.Set(key, value); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override {
        return values_.Get(key, defaultValue);
    }
    void SetFloat(std::string_view key, float value) override { values_.Set(key, value); }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return values_.Get(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        values_.Set(key, std::string(value));
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
        return values_.GetString(key, defaultValue);
    }

    bool HasKey(std::string_view key) const override { return values_.Has(key); }
    void DeleteKey(std::string_view key) override { values_.Erase(key); }
    void DeleteAll() override { values_.Clear(); }

    bool Save() override { return true; }
    void CommitFrame() override {}

  private:
    PreferenceValues values_;
};

}  // namespace platform
