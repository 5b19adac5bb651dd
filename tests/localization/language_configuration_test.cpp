/*
 * Checks how LanguageConfiguration chooses a language on the first start and hands the active
 * languages to the shared Language store. All of this happens while the component is created, so a
 * test prepares the asset, the preferences and the device language first, then calls Start(); no
 * frame is stepped. The preference 'config' records that the first start is over, and 'lang' holds
 * the chosen name. The last test does without the component: it makes the asset through the type
 * registry and fills it from JSON.
 */
#include "localization/language_configuration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "localization/localization_types.h"
#include "platform/core/world.h"
#include "platform/json/json_reader.h"
#include "tests/localization/language_fixture.h"

namespace localization {
namespace {

using platform::LogLevel;
using L = DeviceLanguage;

class LanguageConfigurationTest : public LanguageFixture {
  protected:
    // Returns the registered object itself, so a test can change it later and have the component
    // see the change. It must come before Start(), which loads the asset by this name.
    std::shared_ptr<ActiveLanguagesSet> ProvideAsset(std::vector<DeviceLanguage> languages) {
        auto asset = std::make_shared<ActiveLanguagesSet>();
        asset->activeLanguagesList = std::move(languages);
        platform::Assets::Register("Active Languages", asset);
        return asset;
    }

    // Adds the component the way content does: fields set before creation.
    LanguageConfiguration& Start(bool automaticallySelect, std::string defaultLanguage = "") {
        platform::Entity& entity = world.CreateEntity("Language Configuration");
        // On an active entity, creation would run inside AddComponent, before the two fields below
        // have their values.
        entity.SetActive(false);
        auto& configuration = entity.AddComponent<LanguageConfiguration>();
        configuration.automaticallySelect = automaticallySelect;
        configuration.defaultLanguage = std::move(defaultLanguage);
        entity.SetActive(true);  // creation runs now
        return configuration;
    }

    platform::World world;
};

TEST_F(LanguageConfigurationTest, FirstStartChoosesTheLanguageOnce) {
    struct Case {
        const char* what;
        bool automaticallySelect;
        platform::PlatformLanguage device;
        std::string defaultLanguage;
        std::string lang;
        std::string line;
    };
    // With automatic selection the default is ignored: the second case offers 'German', which is
    // active, yet Thai leads to English. A fixed default is stored without a check against the
    // active languages, so even 'Klingon' is accepted.
    const Case cases[] = {
        {"device language active", true, platform::PlatformLanguage::Russian, "", "Russian",
         "Default language is successfully set to Russian."},
        {"device language not active", true, platform::PlatformLanguage::Thai, "German", "English",
         "Couldn't load system language. Default language is set to English."},
        {"fixed default, as typed", false, platform::PlatformLanguage::Russian, "Klingon",
         "Klingon", "Default language is successfully set to Klingon."},
    };
    for (const Case& c : cases) {
        // Removes the 'config' mark left by the previous case; otherwise only the first case would
        // count as a first start.
        preferences.DeleteAll();
        log.Clear();
        platform::Application::SetSystemLanguage(c.device);
        // English is not active: the fallback is English all the same.
        ProvideAsset({L::Russian, L::German});
        Start(c.automaticallySelect, c.defaultLanguage);
        EXPECT_EQ(preferences.GetString("lang"), c.lang) << c.what;
        EXPECT_EQ(preferences.GetInt("config"), 1) << c.what;
        EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{c.line}) << c.what;
        EXPECT_EQ(log.Records().size(), 1u) << c.what;
    }
}

TEST_F(LanguageConfigurationTest, ALaterStartChangesNothing) {
    ProvideAsset({L::Russian, L::English});
    preferences.SetInt("config", 1);
    preferences.SetString("lang", "English");
    platform::Application::SetSystemLanguage(platform::PlatformLanguage::Russian);
    // Either start would change the language if it made a choice: the first to Russian from the
    // device, the second to German from its default. The 'config' mark stops both.
    Start(true);
    Start(false, "German");
    EXPECT_EQ(preferences.GetString("lang"), "English");
    EXPECT_EQ(preferences.GetInt("config"), 1);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(LanguageConfigurationTest, TheStoreGetsTheAssetsLanguagesWithoutDuplicates) {
    auto asset = ProvideAsset({L::Russian, L::English, L::Russian, L::English, L::Thai});
    preferences.SetInt("config", 1);
    LanguageConfiguration& configuration = Start(false);
    EXPECT_EQ(configuration.activeLanguages.TryGet(), asset.get());
    // The first occurrence of each language decides its place: Russian, English, Russian, English,
    // Thai becomes Russian, English, Thai.
    const Language::LanguageList expected{L::Russian, L::English, L::Thai};
    EXPECT_EQ(*configuration.ActiveLanguagesList(), expected);
    // The store holds the component's list itself.
    EXPECT_EQ(Language::GetActiveLanguagesList(), configuration.ActiveLanguagesList());
    // The asset keeps all five entries; duplicates are dropped on the way to the store, not in the
    // asset.
    EXPECT_TRUE(asset->activeLanguagesList.size() == 5u);

    // Validation, as a tool runs it on the asset's change event.
    asset->activeLanguagesList = {L::German, L::German, L::French};
    // The handler holds `configuration` by reference, and the scoped connection ends the
    // subscription with this test.
    const platform::ScopedConnection connection(
        asset->OnValuesChangedEvent().Subscribe([&] { configuration.Validation(); }));
    // Assigning the list tells nobody. This call raises the event, and only then does Validation()
    // rebuild the store's list and the visual one.
    asset->OnValueChanged();
    EXPECT_EQ(*Language::GetActiveLanguagesList(), (Language::LanguageList{L::German, L::French}));
    EXPECT_EQ(configuration.activeLanguagesListVisual,
              (std::vector<LanguageInfo>{{"German", L::German}, {"French", L::French}}));
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(LanguageConfigurationTest, AMissingAssetIsReportedAndNothingIsChosen) {
    const auto earlier = std::make_shared<Language::LanguageList>(Language::LanguageList{L::Thai});
    // Stands for a list published before this start. The checks below compare pointers, so even a
    // new list with the same contents would fail them.
    Language::SetActiveLanguagesList(earlier);
    LanguageConfiguration& configuration = Start(true);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "Couldn't load the built-in asset 'Active Languages' as an ActiveLanguagesSet: "
                  "no language is made active and the first-start language choice is left for a "
                  "later start."});
    // Since 'config' stays unset, the next start is still a first start and can make the choice
    // once the asset can be loaded.
    EXPECT_FALSE(preferences.HasKey("config"));
    EXPECT_FALSE(preferences.HasKey("lang"));
    EXPECT_EQ(Language::GetActiveLanguagesList(), earlier);

    log.Clear();
    // The failed start left the asset reference empty, so Validation() has nothing to read and
    // must leave the store alone instead of publishing an empty list.
    configuration.Validation();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "LanguageConfiguration.Validation: there is no ActiveLanguagesSet in "
                  "'activeLanguages'; nothing was changed."});
    EXPECT_EQ(Language::GetActiveLanguagesList(), earlier);
}

// Content reads references itself; this context only collects errors.
class CollectingContext final : public platform::FieldReadContext {
  public:
    // The field read in this test holds language names and no references, so there is nothing to
    // resolve.
    platform::Object* ResolveReference(const platform::JsonNode&,
                                       const platform::FieldCodec&) override {
        return nullptr;
    }
    void Error(const platform::JsonNode&, std::string_view reason) override {
        // Copies the reason into a string, because a string_view does not own its text and may not
        // outlive the call.
        errors.emplace_back(reason);
    }
    std::vector<std::string> errors;
};

TEST(ActiveLanguagesAsset, ContentMakesItByTypeNameAndNamesLanguagesByTextForm) {
    // Registration has to come first: Create() below and the Find() calls at the end look types up
    // by name.
    RegisterLocalizationTypes();
    const std::shared_ptr<platform::Object> made = platform::Assets::Create("ActiveLanguagesSet");
    auto asset = std::dynamic_pointer_cast<ActiveLanguagesSet>(made);
    // Stops the test here if the type name made nothing or some other type, since the lines below
    // dereference the asset.
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(asset->activeLanguagesList.empty());

    const platform::JsonParseResult fields = platform::JsonReader::Parse(
        R"({"activeLanguagesList": ["Russian", "English", "Russian", "SerboCroatian"]})");
    ASSERT_TRUE(fields);
    CollectingContext context;
    EXPECT_TRUE(platform::ReadFields(*platform::TypeInfoFor<ActiveLanguagesSet>(), *asset,
                                     fields.Document().Root(), context));
    EXPECT_TRUE(context.errors.empty());
    // Reading keeps order and duplicates as written, so the asset holds four entries here.
    EXPECT_EQ(asset->activeLanguagesList,
              (std::vector<DeviceLanguage>{L::Russian, L::English, L::Russian, L::SerboCroatian}));

    // A name that is no language is refused and the list stays as it was.
    const platform::JsonParseResult bad =
        platform::JsonReader::Parse(R"({"activeLanguagesList": ["Klingon"]})");
    // The context is the one from the first read, which collected no errors, so the single error
    // counted below comes from 'Klingon'. The size of 4 shows that the old list is not emptied
    // before the bad name is found.
    EXPECT_FALSE(platform::ReadFields(*platform::TypeInfoFor<ActiveLanguagesSet>(), *asset,
                                      bad.Document().Root(), context));
    EXPECT_EQ(context.errors.size(), 1u);
    EXPECT_EQ(asset->activeLanguagesList.size(), 4u);

    EXPECT_NE(platform::TypeRegistry::Find("LanguageConfiguration"), nullptr);
    EXPECT_NE(platform::TypeRegistry::Find("DemoScene_LanguageOptions"), nullptr);
}

}  // namespace
}  // namespace localization
