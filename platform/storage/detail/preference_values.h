#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

namespace platform {

// The key -> value map both built-in stores read from. Lookups take a
// string_view without building a std::string, which keeps a read to one hash
// and one compare.
class PreferenceValues {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    // Reading as another kind gives the default, never a conversion.
    template <typename T>
    T Get(std::string_view key, T defaultValue) const {
        const auto it = map_.find(key);
        if (it == map_.end()) return defaultValue;
        const T* value = std::get_if<T>(&it->second);
        return value != nullptr ? *value : defaultValue;
    }

    std::string GetString(std::string_view key, std::string_view defaultValue) const {
        const auto it = map_.find(key);
        if (it != map_.end()) {
            if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
        }
        return std::string(defaultValue);
    }

    void Set(std::string_view key, Value value) {
        const auto it = map_.find(key);
        if (it != map_.end()) {
            it->second = std::move(value);
        } else {
            map_.emplace(std::string(key), std::move(value));
        }
    }

    const Value* Find(std::string_view key) const {
        const auto it = map_.find(key);
        return it != map_.end() ? &it->second : nullptr;
    }

    bool Has(std::string_view key) const { return map_.find(key) != map_.end(); }
    // True when the key was there.
    bool Erase(std::string_view key) {
        const auto it = map_.find(key);
        if (it == map_.end()) return false;
        map_.erase(it);
        return true;
    }
    void Clear() { map_.clear(); }
    // Adds the value only where the key is absent.
    void Add(std::string key, Value value) { map_.try_emplace(std::move(key), std::move(value)); }
    std::size_t Size() const { return map_.size(); }

  private:
    Map map_;
};

}  // namespace platform
