#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The identifier of a name in the animation system: state paths ("Base Layer.Idle"),
// short state names, layer and parameter names. Content and code compute it the same
// way, so it is part of the data format and must never change:
//
//   32-bit FNV-1a over the bytes of the text (UTF-8, no terminator, no case folding),
//   offset basis 2166136261, prime 16777619, the result read as a two's complement
//   signed 32-bit integer.
//
// Examples: "" -> -2128831035 (0x811C9DC5), "a" -> -468965076 (0xE40C292C).
// It is constexpr so that gameplay can keep identifiers as constants.
constexpr std::int32_t AnimatorHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

}  // namespace platform
