// Behaviour every preference store shares, run against each built-in store.
#include "platform/storage/preference_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/storage/memory_preference_store.h"
#include "platform/storage/sqlite_preference_store.h"
#include "tests/common/temp_folder.h"

namespace platform {
namespace {

// One built-in store under test: a name for the test's title, and a function that makes a fresh,
// empty store. The folder is passed to each, though the memory store ignores it.
struct StoreFactory {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const TempFolder&)> make;
};

// GoogleTest finds this by argument lookup and prints the store's name instead of the raw bytes of
// the struct.
void PrintTo(const StoreFactory& f, std::ostream* os) {
    *os << f.name;
}

const StoreFactory FACTORIES[] = {
    {"Memory", [](const TempFolder&) { return std::make_unique<MemoryPreferenceStore>(); }},
    {"Sqlite",
     [](const TempFolder& folder) {
         return std::make_unique<SqlitePreferenceStore>(
             folder / std::string(SqlitePreferenceStore::DEFAULT_FILE_NAME));
     }},
};

// Each TEST_P below runs once per factory, with a new folder and a new store every time.
class PreferenceStoreTest : public testing::TestWithParam<StoreFactory> {
  protected:
    // Has to stay above `store`: members are built in order, so the folder exists when the factory
    // uses it, and they are destroyed in reverse, so a database is closed before its folder goes.
    TempFolder folder;
    std::unique_ptr<PreferenceStore> store = GetParam().make(folder);
};

enum class Kind { Int, Float, String };

// What each getter gives for a key, or nullopt for "the caller's default".
struct Reads {
    std::optional<std::int32_t> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asString;
};

// Asks for the key as all three kinds, first with unusual defaults and then with the built-in
// ones. An empty optional turns into the default passed in, so {42, {}, {}} expects 42, -7.5 and
// "fallback", then 42, 0 and "". The unusual defaults are what separate a stored 0 from a missing
// key.
void ExpectReads(const PreferenceStore& store, const std::string& key, const Reads& expected) {
    SCOPED_TRACE("key " + key);
    EXPECT_EQ(store.GetInt(key, -7), expected.asInt.value_or(-7));
    EXPECT_EQ(store.GetFloat(key, -7.5f), expected.asFloat.value_or(-7.5f));
    EXPECT_EQ(store.GetString(key, "fallback"), expected.asString.value_or("fallback"));
    // The defaults of the default arguments.
    EXPECT_EQ(store.GetInt(key), expected.asInt.value_or(0));
    EXPECT_EQ(store.GetFloat(key), expected.asFloat.value_or(0.0f));
    EXPECT_EQ(store.GetString(key), expected.asString.value_or(""));
}

// A getter of the wrong kind gives the caller's default, even where a conversion would lose
// nothing, as with "12" or 3.0.
TEST_P(PreferenceStoreTest, EachKindReadsBackOnlyAsItself) {
    store->SetInt("int", 42);
    store->SetFloat("float", 0.25f);
    store->SetString("string", "hello");
    // Values that look like another kind are not converted.
    store->SetString("numeric text", "12");
    store->SetFloat("integral float", 3.0f);
    store->SetInt("zero", 0);

    ExpectReads(*store, "int", {42, {}, {}});
    ExpectReads(*store, "float", {{}, 0.25f, {}});
    ExpectReads(*store, "string", {{}, {}, "hello"});
    ExpectReads(*store, "numeric text", {{}, {}, "12"});
    ExpectReads(*store, "integral float", {{}, 3.0f, {}});
    ExpectReads(*store, "zero", {0, {}, {}});
    ExpectReads(*store, "missing", {});
}

// A key holds one value of one kind. If the old kind stayed behind, the int getter would still
// return 5 after the text was set.
TEST_P(PreferenceStoreTest, SettingAnotherKindReplacesValueAndKind) {
    store->SetInt("key", 5);
    store->SetString("key", "now text");
    ExpectReads(*store, "key", {{}, {}, "now text"});
    store->SetFloat("key", 1.5f);
    ExpectReads(*store, "key", {{}, 1.5f, {}});
    store->SetInt("key", -3);
    ExpectReads(*store, "key", {-3, {}, {}});
}

TEST_P(PreferenceStoreTest, HasKeyAndDeleteKey) {
    EXPECT_FALSE(store->HasKey("a"));
    store->SetInt("a", 1);
    store->SetString("b", "");  // an empty string is still a value
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("A"));  // keys are case-sensitive

    store->DeleteKey("a");
    // Deleting a key that was never set does nothing and disturbs no other key.
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    EXPECT_TRUE(store->HasKey("b"));

    store->SetInt("a", 2);  // a deleted key can be set again
    EXPECT_EQ(store->GetInt("a"), 2);
}

TEST_P(PreferenceStoreTest, DeleteAllEmptiesTheStoreAndLeavesItUsable) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    store->SetInt("a", 4);
    EXPECT_EQ(store->GetInt("a"), 4);
    EXPECT_TRUE(store->Save());
}

// The lambda ends each test's name with the store's, as in HasKeyAndDeleteKey/Sqlite. The names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreTest, testing::ValuesIn(FACTORIES),
                         [](const testing::TestParamInfo<StoreFactory>& param) {
                             return std::string(param.param.name);
                         });

TEST(PreferenceStoreCurrent, IsABuiltInMemoryStoreUntilOneIsInstalled) {
    // Kept as a reference so that the address can be compared after other stores have come and
    // gone.
    PreferenceStore& builtIn = PreferenceStore::Current();
    builtIn.SetInt("shared", 1);
    EXPECT_EQ(PreferenceStore::Current().GetInt("shared"), 1);

    {
        MemoryPreferenceStore installed;
        PreferenceStore::SetCurrent(&installed);
        EXPECT_EQ(&PreferenceStore::Current(), &installed);
        // The installed store hides the built-in one and copies nothing from it.
        EXPECT_FALSE(PreferenceStore::Current().HasKey("shared"));
        PreferenceStore::Current().SetInt("shared", 2);
        EXPECT_EQ(installed.GetInt("shared"), 2);
    }
    // Destroying the installed store falls back instead of dangling.
    EXPECT_EQ(&PreferenceStore::Current(), &builtIn);
    EXPECT_EQ(builtIn.GetInt("shared"), 1);

    MemoryPreferenceStore other;
    PreferenceStore::SetCurrent(&other);
    // A null pointer brings the built-in store back while `other` is still alive, the second way
    // back besides destroying the installed store.
    PreferenceStore::SetCurrent(nullptr);
    EXPECT_EQ(&PreferenceStore::Current(), &builtIn);
    // The built-in store lives on after this test, so its keys are removed for whatever runs next
    // in the process.
    builtIn.DeleteAll();
}

}  // namespace
}  // namespace platform
