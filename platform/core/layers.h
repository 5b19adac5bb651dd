#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// A 32-bit set of layers.
struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask Nothing() { return {0u}; }
    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < 32 ? 1u << static_cast<unsigned>(layer) : 0u};
    }
    constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

// The 32 named layers. 0 "Default" and 2 "Ignore Raycast" are built in; content
// names the others.
class Layers {
  public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int IGNORE_RAYCAST = 2;

    Layers();

    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed or out-of-range layer.
    std::string_view LayerToName(int layer) const;
    // Logs an error and changes nothing for an out-of-range layer or a built-in one.
    bool SetName(int layer, std::string name);
    // The mask of the named layers; unknown names are logged and left out.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

  private:
    std::array<std::string, COUNT> names_;
};

}  // namespace platform
