/*
 * Checks the Assets registry, which is reached through static calls and so keeps its contents from
 * one test to the next. One test stores, replaces and removes assets by name; the other makes
 * objects from a registered class name.
 */
#include "platform/core/assets.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

struct Palette : Object {
    std::string name = "default";
};
struct Sound : Object {};

TEST(Assets, NamedAssetsAreFoundByNameAndType) {
    auto palette = std::make_shared<Palette>();
    Assets::Register("Palette", palette);
    EXPECT_EQ(Assets::Find<Palette>("Palette"), palette);
    EXPECT_EQ(Assets::FindObject("Palette"), palette);
    EXPECT_EQ(Assets::Find<Sound>("Palette"), nullptr);  // another type
    // Names are case-sensitive.
    EXPECT_EQ(Assets::Find<Palette>("palette"), nullptr);

    // Registering a name again replaces the asset; a Ref to the old one dies
    // with it.
    Ref<Palette> old(*palette);
    // Gives up the test's own share, so the registry holds the last one and replacing the asset
    // destroys it.
    palette.reset();
    Assets::Register("Palette", std::make_shared<Palette>());
    EXPECT_FALSE(old);
    EXPECT_NE(Assets::Find<Palette>("Palette"), nullptr);

    EXPECT_TRUE(Assets::Remove("Palette"));
    EXPECT_FALSE(Assets::Remove("Palette"));
    EXPECT_EQ(Assets::FindObject("Palette"), nullptr);

    Assets::Register("Sound", std::make_shared<Sound>());
    // Registering null under a taken name leaves that name without an asset.
    Assets::Register("Sound", nullptr);
    EXPECT_EQ(Assets::FindObject("Sound"), nullptr);
    // Leaves no named asset behind for later tests.
    Assets::Clear();
}

TEST(Assets, RegisteredTypesAreMadeByClassName) {
    Assets::RegisterType<Palette>();
    const auto made = std::dynamic_pointer_cast<Palette>(Assets::Create("Palette"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "default");
    EXPECT_EQ(Assets::Create("Unknown"), nullptr);
}

}  // namespace
}  // namespace platform
