#include "platform/animation/animator_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "platform/animation/animator.h"

namespace platform {
namespace {

// Identifiers are stored in content and compared with values computed in code, so a
// change of any of these is a change of the data format.
struct KnownHash {
    std::string_view text;
    std::uint32_t bits;
};

constexpr KnownHash KNOWN[] = {
    // Published 32-bit FNV-1a vectors.
    {"", 0x811C9DC5u},
    {"a", 0xE40C292Cu},
    {"foobar", 0xBF9CF968u},
    // Names the game uses.
    {"Base Layer", 0x98C71B7Du},
    {"Base Layer.Idle", 0xCD25FD1Fu},
    {"Base Layer.Deployed", 0xFAA814D3u},
    {"Base Layer.Unfold", 0x1A05364Du},
    {"Idle", 0x45AA17B3u},
    {"deploy", 0x5CD3477Eu},
    // Bytes above 0x7F are hashed unsigned whatever the signedness of char.
    {"\xC3\xA9", 0x1E9DE8C1u},
};

TEST(AnimatorHashTest, KnownTextsKeepTheirIdentifiers) {
    for (const KnownHash& k : KNOWN) {
        EXPECT_EQ(static_cast<std::uint32_t>(AnimatorHash(k.text)), k.bits) << '"' << k.text << '"';
        EXPECT_EQ(Animator::StringToHash(k.text), AnimatorHash(k.text)) << '"' << k.text << '"';
    }
}

TEST(AnimatorHashTest, IsSignedAndUsableAtCompileTime) {
    static_assert(AnimatorHash("Base Layer.Idle") == -853148385);
    static_assert(Animator::StringToHash("Idle") == 1168775091);
    // The path of a state is not the path of the same name on another layer.
    static_assert(AnimatorHash("Base Layer.Idle") != AnimatorHash("Layer 2.Idle"));
}

}  // namespace
}  // namespace platform
