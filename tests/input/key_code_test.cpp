#include "platform/input/key_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/reflection.h"

namespace platform {
namespace {

TEST(KeyCode, EveryNameAndValueIsUniqueAndReadsBack) {
    std::set<std::string_view> names;
    std::set<int> values;
    for (const auto& [key, name] : EnumNames<KeyCode>::entries) {
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_TRUE(values.insert(static_cast<int>(key)).second) << name;
        EXPECT_LT(static_cast<int>(key), KEY_CODE_LIMIT) << name;
        EXPECT_EQ(KeyCodeName(key), name);
        EXPECT_EQ(KeyCodeFromName(name), key) << name;
    }
}

TEST(KeyCode, NamesThatContentUses) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    const Case cases[] = {
        {"Space", KeyCode::Space},   {"Escape", KeyCode::Escape},       {"Return", KeyCode::Return},
        {"Alpha1", KeyCode::Alpha1}, {"Alpha9", KeyCode::Alpha9},       {"J", KeyCode::J},
        {"O", KeyCode::O},           {"LeftArrow", KeyCode::LeftArrow}, {"Mouse0", KeyCode::Mouse0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCodeFromName(c.name), c.key) << c.name;
    for (const char* unknown : {"", "space", "1", "Alpha10", "Mouse7", "LeftArrow "})
        EXPECT_EQ(KeyCodeFromName(unknown), std::nullopt) << unknown;
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), "");
}

TEST(KeyCode, MouseKeysAreTheMouseButtons) {
    EXPECT_EQ(MouseButtonOfKey(KeyCode::Mouse0), 0);
    EXPECT_EQ(MouseButtonOfKey(KeyCode::Mouse6), 6);
    EXPECT_EQ(MouseButtonOfKey(KeyCode::F12), std::nullopt);
    EXPECT_EQ(MouseButtonOfKey(static_cast<KeyCode>(330)), std::nullopt);
}

// A key field of a component, as content names it.
struct Spawner : Component {
    KeyCode keyToSpawnEnemy = KeyCode::None;
    static void Describe(TypeBuilder& t) { t.Field("keyToSpawnEnemy", &Spawner::keyToSpawnEnemy); }
};

TEST(KeyCode, AComponentKeyFieldIsAnEnumerationWithTheKeyNames) {
    const FieldInfo& field = TypeInfoFor<Spawner>()->fields.at(0);
    EXPECT_EQ(field.codec->Kind(), FieldKind::Enum);
    const auto names = field.codec->EnumValueNames();
    EXPECT_EQ(names.size(), EnumNames<KeyCode>::entries.size());
    EXPECT_NE(std::find(names.begin(), names.end(), "Alpha2"), names.end());
    KeyCode key = KeyCode::None;
    ASSERT_TRUE(EnumFromName("Alpha3", key));
    EXPECT_EQ(key, KeyCode::Alpha3);
}

}  // namespace
}  // namespace platform
