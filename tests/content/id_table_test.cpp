// The loader's table of entity ids: what was added is found, a repeated id
// returns the entity that has it, and nothing is lost as the table grows.
#include "platform/content/detail/id_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace platform::detail {
namespace {

TEST(IdTable, FindsEveryIdThroughGrowthAndKeepsTheFirstOfARepeat) {
    World world;
    Entity& first = world.CreateEntity("first");
    Entity& second = world.CreateEntity("second");
    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved ? "reserved" : "grown from empty");
        IdTable table;
        constexpr int COUNT = 5000;
        if (reserved) table.Reserve(COUNT);
        EXPECT_EQ(table.Find("1"), nullptr);
        for (int i = 0; i < COUNT; ++i) {
            // Number ids and string ids (quoted) side by side, as the loader keys them.
            const std::string key = i % 2 == 0 ? std::to_string(i) : "\"" + std::to_string(i);
            EXPECT_EQ(table.Insert(key, i % 3 == 0 ? first : second), nullptr) << key;
        }
        EXPECT_EQ(table.Size(), static_cast<std::size_t>(COUNT));
        for (int i = 0; i < COUNT; ++i) {
            const std::string key = i % 2 == 0 ? std::to_string(i) : "\"" + std::to_string(i);
            EXPECT_EQ(table.Find(key), i % 3 == 0 ? &first : &second) << key;
            // A repeat is refused and names the entity that has the id.
            EXPECT_EQ(table.Insert(key, i % 3 == 0 ? second : first),
                      i % 3 == 0 ? &first : &second);
        }
        EXPECT_EQ(table.Size(), static_cast<std::size_t>(COUNT));
        EXPECT_EQ(table.Find("\"0"), nullptr);  // "0" is a number id only
        EXPECT_EQ(table.Find(""), nullptr);
        EXPECT_EQ(table.Insert("", first), nullptr);  // an empty string id is an id too
        EXPECT_EQ(table.Find(""), &first);
    }
}

}  // namespace
}  // namespace platform::detail
