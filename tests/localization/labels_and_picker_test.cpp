/*
 * Checks that localized labels fill their text components in the current language, and that the
 * language picker changes that language and reloads the scene. Labels and picker meet through the
 * shared Language state: a test sets a language, and the components read it when a Step starts
 * them. LabelsTest adds single labels to a world, while PickerTest registers a scene builder that
 * makes labels, picker and buttons afresh on each load. Since labels read the language only at
 * their start, the reload is what carries a new choice to them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localization/demo_scene_language_options.h"
#include "localization/language_configuration.h"
#include "localization/localization_types.h"
#include "localization/localized_glyphon.h"
#include "localization/localized_glyphon_vitrine.h"
#include "localization/localized_text.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/distance_field_text.h"
#include "platform/ui/text.h"
#include "tests/localization/language_fixture.h"

namespace localization {
namespace {

using platform::LogLevel;
using L = DeviceLanguage;

class LabelsTest : public LanguageFixture {
  protected:
    LabelsTest() {
        // Both the file and the language must be in place before a label starts. A test that wants
        // others replaces them before its first Step.
        Ship(SampleLanguageFile());
        Language::SetLanguage("Russian");
    }

    // The key is set after the component is added, which works because it is read at the start
    // step. The returned reference points into the world's entity and lasts only as long as that
    // entity.
    template <class Localized, class Label>
    Label& AddLabel(const std::string& name, const std::string& key) {
        platform::Entity& entity = world.CreateEntity(name);
        Label& label = entity.AddComponent<Label>();
        label.text = "placeholder";
        entity.AddComponent<Localized>().key = key;
        return label;
    }

    platform::World world;
};

TEST_F(LabelsTest, LabelsShowTheirKeyWhenTheyStart) {
    auto& text = AddLabel<LocalizedText, platform::Text>("Play Button", "play");
    auto& glyphon = AddLabel<LocalizedGlyphon, platform::DistanceFieldText>("Sign", "settings");
    auto& vitrine = AddLabel<LocalizedGlyphonVitrine, platform::DistanceFieldText>("Title", "quit");
    EXPECT_EQ(text.text, "placeholder");  // not before they start
    world.Step(0.02);
    EXPECT_EQ(text.text, PLAY_RU);
    EXPECT_EQ(glyphon.text, SETTINGS_RU);
    // The sample file has no English text for 'quit', as the next test shows, so this is the
    // Russian section's own entry and not a fallback to English.
    EXPECT_EQ(vitrine.text, "Exit");
    EXPECT_TRUE(log.Records().empty());

    // Only when they start: a later language change waits for a reload.
    Language::SetLanguage("English");
    world.Step(0.02);
    EXPECT_EQ(text.text, PLAY_RU);
}

TEST_F(LabelsTest, AMissingOrEmptyTextIsReportedAndTheLabelKeepsItsText) {
    // One line for every kind of label: the same text, level and context.
    Language::SetLanguage("English");
    // Three cases with no usable text. 'quit' exists for Russian but not for English, and the
    // error shows that no other language is tried in its place.
    auto& missing = AddLabel<LocalizedText, platform::Text>("Quit Button", "quit");
    auto& empty = AddLabel<LocalizedGlyphon, platform::DistanceFieldText>("Sign", "empty");
    auto& absent = AddLabel<LocalizedGlyphonVitrine, platform::DistanceFieldText>("Title", "nope");
    world.Step(0.02);
    EXPECT_EQ(missing.text, "placeholder");
    EXPECT_EQ(empty.text, "placeholder");
    EXPECT_EQ(absent.text, "placeholder");
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Couldn't find 'English/quit' in language_data.json file! (Quit Button)",
                  "Couldn't find 'English/empty' in language_data.json file! (Sign)",
                  "Couldn't find 'English/nope' in language_data.json file! (Title)"}));
    ASSERT_EQ(log.Records().size(), 3U);
    // The messages have the same form for every kind of label, so the context type is what tells
    // the kinds apart. The records follow the order in which the labels were added.
    EXPECT_EQ(log.Records()[0].contextType, "LocalizedText");
    EXPECT_EQ(log.Records()[1].contextType, "LocalizedGlyphon");
    EXPECT_EQ(log.Records()[2].contextType, "LocalizedGlyphonVitrine");
}

TEST_F(LabelsTest, ABrokenLanguageFileIsOneErrorPerLabelAndTheGameGoesOn) {
    // The text is 24 bytes long and stops before both closing braces. Parsing therefore fails at
    // byte 24, counted from 0, which is column 25, counted from 1.
    Ship("{\"Russian\": {\"play\": \"x\"");
    auto& label = AddLabel<LocalizedText, platform::Text>("Play Button", "play");
    world.Step(0.02);
    // The second frame shows that the label asks for its text once, at its start, and does not
    // repeat the error every frame.
    world.Step(0.02);
    EXPECT_EQ(label.text, "placeholder");
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0],
              "The language file '" + ShippedFile().string() +
                  "' is not valid JSON: line 1, column 25 (byte 24): the text ends before the "
                  "JSON value is complete");
    EXPECT_EQ(log.Records()[0].contextName, "Play Button");
}

// A text label is what LocalizedText fills, so its absence is reported; the
// distance-field labels may do nothing, and without one they say nothing.
TEST_F(LabelsTest, ATextLabelWithoutItsTextComponentIsReported) {
    world.CreateEntity("Bare").AddComponent<LocalizedText>().key = "play";
    world.CreateEntity("Bare Sign").AddComponent<LocalizedGlyphonVitrine>().key = "play";
    // A lookup of 'nope' would be reported, as in the missing-text test. No record here means that
    // a distance-field label without its component stays silent even for a key that has no text.
    world.CreateEntity("Bare Glyphon").AddComponent<LocalizedGlyphon>().key = "nope";
    world.Step(0.02);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"LocalizedText on 'Bare' has no text label to show 'play'."}));
    EXPECT_EQ(log.Records().size(), 1U);
}

// A scene as content would build it: the language start-up, a localized label
// and the picker with its label and two buttons.
class PickerTest : public LanguageFixture {
  protected:
    PickerTest() {
        RegisterLocalizationTypes();
        Ship(SampleLanguageFile());
        ProvideLanguages({L::English, L::Russian, L::German});
        // Marks the first start as done, so LanguageConfiguration only publishes the active
        // languages and leaves the language set by LoadShowing() alone.
        preferences.SetInt("config", 1);
        world.AddScene("Options", [this](platform::World& w) {
            // Runs on each load of the scene, not when the scene is added, so a change in this
            // count is how the tests detect a reload.
            ++builds;
            platform::Entity& config = w.CreateEntity("Language Configuration");
            config.AddComponent<LanguageConfiguration>();

            platform::Entity& play = w.CreateEntity("Play Button");
            play.AddComponent<platform::Text>().text = "Play?";
            play.AddComponent<LocalizedText>().key = "play";

            platform::Entity& picker = w.CreateEntity("Language Options");
            // The picker is added before its label and buttons exist, so nothing it does on being
            // added may depend on them.
            auto& options = picker.AddComponent<DemoScene_LanguageOptions>();
            platform::Entity& name = w.CreateEntity("Language Text");
            // The picker looks for a child named 'Language Text', so both the name and this parent
            // link are needed. Without them it logs an error and shows no name.
            name.GetTransform().SetParent(&picker.GetTransform());
            name.AddComponent<platform::Text>();
            for (const char* side : {"Left", "Right"}) {
                platform::Entity& button = w.CreateEntity(std::string(side) + " Button");
                button.GetTransform().SetParent(&picker.GetTransform());
                // The call is stored by method name, 'LeftButtonPressed' or 'RightButtonPressed'.
                // Renaming those methods means changing this string too, and the compiler will not
                // point it out.
                button.AddComponent<platform::Button>().onClick.AddPersistentCall(
                    options, std::string(side) + "ButtonPressed");
            }
        });
    }

    // The asset name is the one LanguageConfiguration loads. A test that wants other languages has
    // to call this before the scene is loaded, because the list is read when the scene is created.
    void ProvideLanguages(std::vector<DeviceLanguage> languages) {
        auto asset = std::make_shared<ActiveLanguagesSet>();
        asset->activeLanguagesList = std::move(languages);
        platform::Assets::Register("Active Languages", asset);
    }

    // The language is set before the load and the Step comes last, because picker and label read
    // the language when that Step starts them.
    void LoadShowing(const std::string& language) {
        Language::SetLanguage(language);
        world.LoadScene("Options");
        world.Step(0.02);
    }
    // Looked up on every call because a reload builds a new picker; a reference kept from before
    // the reload would point at the old one.
    DemoScene_LanguageOptions& Picker() { return *world.FindFirst<DemoScene_LanguageOptions>(); }
    // The text of the label at `path`, or a marker (and a failure) when there is none.
    std::string LabelAt(std::string_view path) {
        platform::Entity* entity = world.Find(path);
        const platform::Text* label =
            entity != nullptr ? entity->GetComponent<platform::Text>() : nullptr;
        if (label == nullptr) {
            ADD_FAILURE() << "no label at " << path;
            return "<no label>";
        }
        return label->text;
    }
    std::string Shown() { return LabelAt("Language Options/Language Text"); }
    std::string PlayLabel() { return LabelAt("Play Button"); }
    // Needs the 'Options' scene to be loaded, since the button is found by its path below the
    // picker and used directly.
    void Press(const char* side) {
        world.Find(std::string("Language Options/") + side + " Button")
            ->GetComponent<platform::Button>()
            ->Click();
    }

    platform::World world;
    int builds = 0;
};

TEST_F(PickerTest, ButtonsCycleWithWrapAroundAndReloadTheScene) {
    struct Case {
        const char* showing;
        const char* side;
        const char* then;
    };
    // With English at 0, Russian at 1 and German at 2, left from 0 wraps to 2 and right from 2
    // wraps to 0. Plain wrapping would take left from -1 to -2 modulo 3 = 1, which is Russian, so
    // an unknown language needs a case of its own.
    const Case cases[] = {
        {"English", "Left", "German"},   {"English", "Right", "Russian"},
        {"German", "Right", "English"},  {"Russian", "Left", "English"},
        {"Klingon", "Left", "German"},    // not among them (index -1): left goes to the last
        {"Klingon", "Right", "English"},  // and right to the first
    };
    for (const Case& c : cases) {
        LoadShowing(c.showing);
        // The stored name is shown as it is, even 'Klingon', which is not in the list.
        EXPECT_EQ(Shown(), c.showing);
        const int buildsBefore = builds;
        Press(c.side);
        EXPECT_EQ(Language::GetLanguage(), c.then) << c.showing << " " << c.side;
        world.Step(0.02);  // the reload happens at the end of the frame
        EXPECT_EQ(builds, buildsBefore + 1);
        EXPECT_EQ(Shown(), c.then);
        // The names follow the order of the asset, and there are still three after the reload: a
        // second start must not append to the first one's list.
        EXPECT_EQ(Picker().Languages(), (std::vector<std::string>{"English", "Russian", "German"}));
    }
}

TEST_F(PickerTest, TheReloadShowsEveryLabelInTheNewLanguage) {
    LoadShowing("English");
    EXPECT_EQ(PlayLabel(), "Play");
    EXPECT_EQ(Picker().Index(), 0);
    Press("Right");
    world.Step(0.02);
    world.Step(0.02);
    EXPECT_EQ(PlayLabel(), PLAY_RU);
    EXPECT_EQ(Picker().Index(), 1);
    EXPECT_EQ(Shown(), "Russian");

    // German has no text for "play": the label keeps the text the scene gave it.
    Press("Right");
    world.Step(0.02);
    world.Step(0.02);
    EXPECT_EQ(PlayLabel(), "Play?");
    // This is the only error of the whole test, so the English and Russian loads before it
    // reported nothing.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "Couldn't find 'German/play' in language_data.json file! (Play Button)"});
}

// Runs an action once, inside a frame (where a scene load waits for the frame's end).
struct InFrame : platform::Component {
    std::function<void()> action;
    void OnUpdate() override {
        if (!action) return;
        // The action is moved out before the call, so it can't run again on the next frame and may
        // itself set a new one. A moved-from std::function is left in an unspecified state, hence
        // the explicit null.
        const std::function<void()> once = std::move(action);
        action = nullptr;
        once();
    }
};

// Left shows the new name at once; Right leaves it to the reload.
TEST_F(PickerTest, LeftWritesTheNameBeforeTheReloadAndRightDoesNot) {
    struct Case {
        const char* side;
        const char* beforeReload;
        const char* afterReload;
    };
    for (const Case& c : {Case{"Left", "German", "German"}, Case{"Right", "English", "Russian"}}) {
        SCOPED_TRACE(c.side);
        // Each pass starts again from English, index 0: the first pass ends in German, from where
        // Right would lead back to English instead of on to Russian.
        LoadShowing("English");
        std::string seen;
        // The probe makes the press happen during a frame, so there is a moment between the press
        // and the reload in which the old label can be read. The action holds `c` and `seen` by
        // reference and therefore has to run within this pass, which the next Step sees to.
        world.CreateEntity("Probe").AddComponent<InFrame>().action = [&] {
            Press(c.side);
            seen = Shown();
        };
        world.Step(0.02);  // pressed, then the reload at the frame's end
        EXPECT_EQ(seen, c.beforeReload);
        world.Step(0.02);  // the new scene's picker starts
        EXPECT_EQ(Shown(), c.afterReload);
    }
}

// The first start inside a scene: every creation step of the scene runs before
// any start step, so a label in the same scene (made before the language
// configuration, even) already shows the language chosen at the first start.
TEST_F(PickerTest, ALabelInTheFirstStartSceneShowsTheFirstStartChoice) {
    // Takes back the mark set by the fixture, so that this load counts as a first start.
    preferences.SetInt("config", 0);
    world.AddScene("First", [](platform::World& w) {
        platform::Entity& play = w.CreateEntity("Play Button");
        play.AddComponent<platform::Text>().text = "Play?";
        play.AddComponent<LocalizedText>().key = "play";
        auto& config =
            w.CreateEntity("Language Configuration").AddComponent<LanguageConfiguration>();
        // Both fields must be set before the creation step reads them. With automatic selection
        // off, the device language plays no part and 'Russian' is taken as given.
        config.automaticallySelect = false;
        config.defaultLanguage = "Russian";
    });
    world.LoadScene("First");
    world.Step(0.02);
    EXPECT_EQ(PlayLabel(), PLAY_RU);
    EXPECT_EQ(Language::GetLanguage(), "Russian");
    EXPECT_EQ(preferences.GetInt("config"), 1);
    EXPECT_EQ(log.Texts(LogLevel::Info),
              std::vector<std::string>{"Default language is successfully set to Russian."});
}

TEST_F(PickerTest, WithNoActiveLanguageTheButtonsChangeNothing) {
    // Replaces the three languages registered by the fixture.
    ProvideLanguages({});
    LoadShowing("English");
    // The index is -1, as for an unknown language, but here there is no first or last entry to go
    // to. Both buttons have to stop before they change the language or ask for a reload.
    EXPECT_EQ(Picker().Index(), -1);
    const int buildsBefore = builds;
    Press("Left");
    Press("Right");
    world.Step(0.02);
    EXPECT_EQ(Language::GetLanguage(), "English");
    EXPECT_EQ(Shown(), "English");
    EXPECT_EQ(builds, buildsBefore);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PickerTest, APickerWithoutItsLabelStillPicks) {
    platform::Entity& lone = world.CreateEntity("Lone Picker");
    auto& picker = lone.AddComponent<DemoScene_LanguageOptions>();
    Language::SetLanguage("Russian");
    // There is no LanguageConfiguration here to publish a list, so it goes straight into the
    // shared store, ahead of the Step that starts the picker.
    Language::SetActiveLanguagesList(
        std::make_shared<Language::LanguageList>(Language::LanguageList{L::English, L::Russian}));
    world.Step(0.02);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"DemoScene_LanguageOptions on 'Lone Picker' has no child "
                                       "'Language Text' with a text label; the language name is "
                                       "not shown."});
    // Left is the button that writes the name at once, so it is the one that has to cope with the
    // absent label. From Russian at index 1 it goes to English at 0.
    picker.LeftButtonPressed();
    EXPECT_EQ(Language::GetLanguage(), "English");
}

}  // namespace
}  // namespace localization
