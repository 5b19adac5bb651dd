/*
 * Checks how a set of layouts becomes JSON text and back, how that text is filed in the preference
 * store, and what lookups return for duplicate, missing or damaged entries. Tests either send a
 * LayoutSetupData through SaveFor and LoadSetup or hand text straight to LoadSetupFromJson.
 * LoadSetup has distinct results: null when nothing is stored under the key, an empty setup when
 * the stored text is damaged, and otherwise the parsed entries. No world or UI is built. The last
 * test covers the lookup and caching of the settings asset.
 */
#include "layout_customizer/layout_setup_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "layout_customizer/qx_layout_customizer_settings.h"
#include "platform/core/application.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/storage/memory_preference_store.h"

namespace layout_customizer {
namespace {

using platform::LogLevel;
using platform::Vector2;
using platform::Vector3;

// The stored form of one control with layout key k1.
constexpr std::string_view EXAMPLE =
    R"({"Layouts":[{"Key":"k1","Data":{"AnchorPosition":{"x":-140.5,"y":96.25},)"
    R"("SizeDelta":{"x":187.5,"y":187.5},"AnchorMin":{"x":0.5,"y":0.5},)"
    R"("AnchorMax":{"x":0.5,"y":0.5},"Pivot":{"x":0.5,"y":0.5},)"
    R"("Rotation":{"x":0,"y":0,"z":0},"Scale":{"x":1,"y":1,"z":1},"Opacity":0.75}}]})";

// Registers no settings asset, so the settings test starts from the missing case. The destructor
// unsets the current store while the preferences member still exists, as its body runs before
// members are destroyed.
class LayoutSetupDataTest : public testing::Test {
  protected:
    LayoutSetupDataTest() {
        platform::PreferenceStore::SetCurrent(&preferences);
        platform::Application::SetProductName("Tanks");
        qx_LayoutCustomizerSettings::ResetCache();
    }
    ~LayoutSetupDataTest() override {
        platform::PreferenceStore::SetCurrent(nullptr);
        platform::Application::Reset();
        platform::Assets::Clear();
    }

    static std::shared_ptr<LayoutRectData> Record(float x, float opacity = 1.0f) {
        auto record = std::make_shared<LayoutRectData>();
        record->AnchorPosition = Vector2(x, 2.0f);
        record->Opacity = opacity;
        return record;
    }

    platform::MemoryPreferenceStore preferences;
    platform::CaptureLogSink log;
};

// These defaults also show through wherever stored text leaves a member out. The pivot defaults to
// (0, 0) and not to the centre, so a record for a centred control has to set it.
TEST_F(LayoutSetupDataTest, RecordDefaultsAreZeroVectorsUnitScaleAndFullOpacity) {
    const LayoutRectData record;
    EXPECT_EQ(record.AnchorPosition, Vector2(0, 0));
    EXPECT_EQ(record.Pivot, Vector2(0, 0));
    EXPECT_EQ(record.Rotation, Vector3(0, 0, 0));
    EXPECT_EQ(record.Scale, Vector3(1, 1, 1));
    EXPECT_EQ(record.Opacity, 1.0f);
}

TEST_F(LayoutSetupDataTest, ExampleLoadsAndSavesBackToTheSameText) {
    const std::shared_ptr<LayoutSetupData> setup = LayoutSetupData::LoadSetupFromJson(EXAMPLE);
    ASSERT_EQ(setup->Layouts.size(), 1u);
    const LayoutData& entry = setup->Layouts[0];
    EXPECT_EQ(entry.Key, "k1");
    ASSERT_NE(entry.Data, nullptr);
    // The sample numbers are sums of powers of two, which float holds exactly, so plain equality
    // works.
    EXPECT_EQ(entry.Data->AnchorPosition.x, -140.5f);
    EXPECT_EQ(entry.Data->AnchorPosition.y, 96.25f);
    EXPECT_EQ(entry.Data->SizeDelta.x, 187.5f);
    EXPECT_EQ(entry.Data->AnchorMax.y, 0.5f);
    EXPECT_EQ(entry.Data->Scale.z, 1.0f);
    EXPECT_EQ(entry.Data->Opacity, 0.75f);

    // An exact text match: member order, the lack of spaces and the form of the numbers (1, not
    // 1.0) are all part of what is checked.
    EXPECT_EQ(LayoutSetupData::ToJsonText(*setup), EXAMPLE);
    LayoutSetupData::SaveFor("default", *setup);
    EXPECT_EQ(preferences.GetString("Tanks.layoutsetup.default"), EXAMPLE);
    EXPECT_EQ(log.Records().size(), 0u);
}

TEST_F(LayoutSetupDataTest, AnEmptySetupIsStoredAsAnEmptyArrayAndFindsNothing) {
    LayoutSetupData::SaveFor("default", LayoutSetupData{});
    EXPECT_EQ(preferences.GetString("Tanks.layoutsetup.default"), R"({"Layouts":[]})");
    const std::shared_ptr<LayoutSetupData> loaded = LayoutSetupData::LoadSetup("default");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->Layouts.empty());
    EXPECT_EQ(loaded->GetDataFor("k1"), nullptr);
    EXPECT_EQ(loaded->GetDataFor(""), nullptr);
}

TEST_F(LayoutSetupDataTest, SavedRecordsComeBackWithEveryMember) {
    LayoutSetupData setup;
    // The members compared below get values other than their defaults, so one that was lost on the
    // way cannot pass by accident.
    auto record = std::make_shared<LayoutRectData>();
    // Tests the precision of the text: with six fixed decimals, as std::to_string writes them,
    // 1e-7 would come back as 0.
    record->AnchorPosition = {-3.25f, 1e-7f};
    record->SizeDelta = {120.0f, 33.333332f};
    record->AnchorMin = {1.0f, 0.0f};
    record->AnchorMax = {1.0f, 0.0f};
    record->Pivot = {0.25f, 0.75f};
    record->Rotation = {0.0f, 0.0f, 359.5f};
    record->Scale = {1.5f, 1.5f, 1.0f};
    record->Opacity = 0.02f;
    setup.AddData("fire", record);
    LayoutSetupData::SaveFor("default", setup);

    const std::shared_ptr<LayoutSetupData> loaded = LayoutSetupData::LoadSetup("default");
    const std::shared_ptr<LayoutRectData> back = loaded->GetDataFor("fire");
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, record);  // a new record, not the saved object
    EXPECT_EQ(back->AnchorPosition.y, 1e-7f);
    EXPECT_EQ(back->SizeDelta.y, 33.333332f);
    EXPECT_EQ(back->AnchorMin.x, 1.0f);
    EXPECT_EQ(back->Pivot.y, 0.75f);
    EXPECT_EQ(back->Rotation.z, 359.5f);
    EXPECT_EQ(back->Scale.x, 1.5f);
    EXPECT_EQ(back->Opacity, 0.02f);
}

TEST_F(LayoutSetupDataTest, AddDataKeepsTheFirstOfTwoKeysAndSharesTheRecord) {
    LayoutSetupData setup;
    const auto first = Record(1.0f);
    const auto second = Record(2.0f);
    EXPECT_TRUE(setup.AddData("k", first));
    // The refused call returns false, logs one warning and leaves the first record in place.
    EXPECT_FALSE(setup.AddData("k", second));
    EXPECT_TRUE(setup.AddData("K", second));  // keys are case-sensitive

    ASSERT_EQ(setup.Layouts.size(), 2u);
    EXPECT_EQ(setup.GetDataFor("k"), first);  // the very record, not a copy
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{std::string(LayoutSetupData::DUPLICATE_KEY_WARNING)});
}

TEST_F(LayoutSetupDataTest, GetDataForReturnsTheFirstOfHandEditedDuplicates) {
    // AddData would refuse the second "a", but parsed text can still contain one. The order in the
    // array decides: 0.5 comes before 0.25 and wins.
    const auto setup = LayoutSetupData::LoadSetupFromJson(
        R"({"Layouts":[{"Key":"a","Data":{"Opacity":0.5}},{"Key":"a","Data":{"Opacity":0.25}}]})");
    ASSERT_NE(setup->GetDataFor("a"), nullptr);
    EXPECT_EQ(setup->GetDataFor("a")->Opacity, 0.5f);
}

TEST_F(LayoutSetupDataTest, MissingMembersKeepTheRecordDefaultsAndUnknownOnesAreIgnored) {
    const auto setup = LayoutSetupData::LoadSetupFromJson(
        R"({"Version":3,"Layouts":[{"Key":"a","Data":{"Pivot":{"x":0.5},"Extra":[1]}},{"Key":"b"}]})");
    EXPECT_EQ(log.Records().size(), 0u);
    // The text gives only the pivot's x, so y keeps its default of 0, while scale and opacity,
    // left out altogether, stay at 1.
    const auto a = setup->GetDataFor("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Pivot, Vector2(0.5f, 0.0f));
    EXPECT_EQ(a->Scale, Vector3(1, 1, 1));
    EXPECT_EQ(a->Opacity, 1.0f);
    EXPECT_EQ(setup->GetDataFor("b"), nullptr);  // an entry without a record counts as none
}

TEST_F(LayoutSetupDataTest, SetupKeysAndProductNamesGiveSeparateStoredLayouts) {
    LayoutSetupData one;
    one.AddData("k", Record(1.0f));
    LayoutSetupData two;
    two.AddData("k", Record(2.0f));
    LayoutSetupData::SaveFor("default", one);
    LayoutSetupData::SaveFor("landscape", two);
    EXPECT_TRUE(preferences.HasKey("Tanks.layoutsetup.default"));
    EXPECT_TRUE(preferences.HasKey("Tanks.layoutsetup.landscape"));
    EXPECT_EQ(LayoutSetupData::LoadSetup("default")->GetDataFor("k")->AnchorPosition.x, 1.0f);
    EXPECT_EQ(LayoutSetupData::LoadSetup("landscape")->GetDataFor("k")->AnchorPosition.x, 2.0f);

    EXPECT_EQ(LayoutSetupData::LoadSetup("portrait"), nullptr);
    // The product name is read at each call, so changing it points the same setup key at another
    // stored value, and the layout saved under "Tanks" is no longer found.
    platform::Application::SetProductName("Tanks 2");
    EXPECT_EQ(LayoutSetupData::PreferenceKeyFor("default"), "Tanks 2.layoutsetup.default");
    EXPECT_EQ(LayoutSetupData::LoadSetup("default"), nullptr);
}

// One damaged stored text. The name becomes part of the test's name, so it must be unique in the
// list and use only letters, digits and underscores.
struct DamagedCase {
    const char* name;
    const char* stored;
    const char* where;  // part of the logged position or path
};
// GoogleTest finds this by argument-dependent lookup; without it a failure would print the
// struct's bytes instead of the case name.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStoredValue : public LayoutSetupDataTest,
                           public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoredValue, LogsOneErrorStartsEmptyAndKeepsTheStoredText) {
    const DamagedCase& c = GetParam();
    preferences.SetString("Tanks.layoutsetup.default", c.stored);

    const std::shared_ptr<LayoutSetupData> loaded = LayoutSetupData::LoadSetup("default");
    // Damaged text gives an empty setup, not null, so it can be told apart from a key under which
    // nothing was saved.
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->Layouts.empty());
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Tanks.layoutsetup.default\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.where), std::string::npos) << errors[0];
    EXPECT_EQ(preferences.GetString("Tanks.layoutsetup.default"), c.stored);
}

// Paths count entries from 0, so /Layouts/0/Key is the first entry's key. 1e39 is valid JSON but
// exceeds the largest float, about 3.4e38, so it has to be reported like the other damage. The
// lambda at the end supplies the test name suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoredValue,
    testing::Values(DamagedCase{"Empty", "", "line 1, column 1"},
                    DamagedCase{"Truncated", R"({"Layouts":[{"Key":"k1","Da)", "line 1"},
                    DamagedCase{"NotAnObject", "[1,2]", "expected an object"},
                    DamagedCase{"KeyOfWrongType", R"({"Layouts":[{"Key":7}]})", "/Layouts/0/Key"},
                    DamagedCase{"OpacityAsText",
                                R"({"Layouts":[{"Key":"a","Data":{"Opacity":"half"}}]})",
                                "/Layouts/0/Data/Opacity"},
                    DamagedCase{"LayoutsNotAnArray", R"({"Layouts":{}})", "/Layouts"},
                    DamagedCase{"NumberTooLarge",
                                R"({"Layouts":[{"Key":"a","Data":{"Opacity":1e39}}]})",
                                "too large"}),
    [](const testing::TestParamInfo<DamagedCase>& param) { return std::string(param.param.name); });

TEST_F(LayoutSetupDataTest, SettingsAssetOrItsDefaultsWithOneWarning) {
    // Two more defaults are read after this miss, yet the log holds one warning: the fallback is
    // reported once, not per call.
    EXPECT_FALSE(qx_LayoutCustomizerSettings::Instance());
    EXPECT_EQ(qx_LayoutCustomizerSettings::MarkSizeMargin(), 10.0f);
    EXPECT_EQ(qx_LayoutCustomizerSettings::MarkSelectedColor(), platform::Color(0, 1, 0, 1));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);

    auto asset = std::make_shared<qx_LayoutCustomizerSettings>();
    asset->markSizeMargin = 4.0f;
    platform::Assets::Register("LayoutCustomizerSettings", asset);
    // Found without ResetCache, so the earlier miss was not remembered.
    EXPECT_EQ(qx_LayoutCustomizerSettings::Instance().TryGet(), asset.get());
    EXPECT_EQ(qx_LayoutCustomizerSettings::MarkSizeMargin(), 4.0f);

    platform::Assets::Clear();  // the cached asset is gone: looked up again
    // Lets go of the last owner: the cached reference does not keep the asset alive, so Instance
    // comes back empty.
    asset.reset();
    EXPECT_FALSE(qx_LayoutCustomizerSettings::Instance());
    EXPECT_EQ(qx_LayoutCustomizerSettings::MarkSizeMargin(), 10.0f);
    // Losing an asset that had been found is reported anew, so the total goes from 1 to 2.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace layout_customizer
