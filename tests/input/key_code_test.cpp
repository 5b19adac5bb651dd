/*
 * Checks the table that ties key codes to their names, in both directions, and the mapping from
 * mouse keys to button numbers. The last test follows a key name from JSON through the reflected
 * field of a component, using a small component and a read context that collects errors.
 */
#include "platform/input/key_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/json/json_reader.h"

namespace platform {
namespace {

TEST(KeyCode, EveryNameAndValueIsUniqueAndReadsBack) {
    std::set<std::string_view> names;
    std::set<int> values;
    for (const auto& [key, name] : EnumNames<KeyCode>::entries) {
        // insert() gives false in `second` for a value already in the set. A shared name would
        // also break the way back from name to key below.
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
    // Names match exactly: case, a trailing space and a bare digit all count. An unknown name
    // gives no value, while an unknown key gives an empty name.
    for (const char* unknown : {"", "space", "1", "Alpha10", "Mouse7", "LeftArrow "})
        EXPECT_EQ(KeyCodeFromName(unknown), std::nullopt) << unknown;
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), "");
}

TEST(KeyCode, MouseKeysAreTheMouseButtons) {
    EXPECT_EQ(MouseButtonOfKey(KeyCode::Mouse0), 0);
    EXPECT_EQ(MouseButtonOfKey(KeyCode::Mouse6), 6);
    EXPECT_EQ(MouseButtonOfKey(KeyCode::F12), std::nullopt);
    // A number beyond the mouse keys must give nothing, not a button number found by subtraction.
    EXPECT_EQ(MouseButtonOfKey(static_cast<KeyCode>(330)), std::nullopt);
}

// A key field of a component, as content names it.
struct Spawner : Component {
    KeyCode keyToSpawnEnemy = KeyCode::None;
    static void Describe(TypeBuilder& t) { t.Field("keyToSpawnEnemy", &Spawner::keyToSpawnEnemy); }
};

struct Reader : FieldReadContext {
    // A key field holds no reference, so this has nothing to resolve.
    Object* ResolveReference(const JsonNode&, const FieldCodec&) override { return nullptr; }
    void Error(const JsonNode& where, std::string_view reason) override {
        // The full reason goes on to list the key names. Forty characters end after "KeyCode: No",
        // so the expected text does not change when keys are added at the end.
        errors.push_back(where.Path() + ": " + std::string(reason.substr(0, 40)));
    }
    std::vector<std::string> errors;
};

TEST(KeyCode, AComponentKeyFieldIsReadFromContentByName) {
    const FieldInfo& field = TypeInfoFor<Spawner>()->fields.at(0);
    EXPECT_EQ(field.codec->Kind(), FieldKind::Enum);
    EXPECT_EQ(field.codec->EnumEntries().size(), EnumNames<KeyCode>::entries.size());

    JsonParseResult parsed = JsonReader::Parse(R"({"good": "Alpha2", "bad": "Alpha0 "})");
    ASSERT_TRUE(parsed.Ok());
    Spawner spawner;
    Reader reader;
    EXPECT_TRUE(field.codec->Read(&spawner.keyToSpawnEnemy, parsed.Document()["good"], reader));
    EXPECT_EQ(spawner.keyToSpawnEnemy, KeyCode::Alpha2);
    EXPECT_FALSE(field.codec->Read(&spawner.keyToSpawnEnemy, parsed.Document()["bad"], reader));
    // The failed read left the earlier value in place.
    EXPECT_EQ(spawner.keyToSpawnEnemy, KeyCode::Alpha2);
    EXPECT_EQ(reader.errors,
              std::vector<std::string>{"/bad: expected one of the names of KeyCode: No"});
}

}  // namespace
}  // namespace platform
