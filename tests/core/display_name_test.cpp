#include <gtest/gtest.h>

#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace platform {
namespace {

// Copies are told apart in tools by a number per name; names stay as made.
TEST(DisplayNameTest, CopiesOfANameAreNumberedAndARenamedCopyIsNot) {
    World world;
    Entity& original = world.CreateEntity("Enemy");
    Entity& first = world.Copy(original);
    Entity& second = world.Copy(original);
    Entity& renamed = world.Copy(original);
    renamed.SetName("Boss");
    Entity& ofCopy = world.Copy(first);
    Entity& child = world.CreateEntity("Arm");
    child.GetTransform().SetParent(&first.GetTransform());
    EXPECT_EQ(original.DisplayName(), "Enemy");
    EXPECT_EQ(first.DisplayName(), "Enemy#1");
    EXPECT_EQ(second.DisplayName(), "Enemy#2");
    EXPECT_EQ(renamed.DisplayName(), "Boss");
    EXPECT_EQ(ofCopy.DisplayName(), "Enemy#4");  // the fourth copy made under that name
    EXPECT_EQ(second.Name(), "Enemy");
    EXPECT_EQ(child.DisplayName(), "Arm");
}

}  // namespace
}  // namespace platform
