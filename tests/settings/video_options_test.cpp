/*
 * Tests two options panels, VideoOptions and VideoOptions_, on the same slider, label and
 * switches. Opening a panel loads the stored values into the widgets and applies them; moving a
 * widget previews its value at once, saving stores it, and cancelling or closing goes back to what
 * is stored. VideoOptions sets itself up when enabled and hides objects by itself. VideoOptions_
 * starts in a frame and relies on MorselRemover_ for hiding and Menu_ for returning to the main
 * menu. Preferences meant for a panel have to be stored before Open.
 */
#include "settings/video_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kits/post_processing_effect.h"
#include "settings/menu_.h"
#include "settings/morsel_remover_.h"
#include "settings/video_options_.h"
#include "tests/settings/ui_fixture.h"

namespace settings::testing {
namespace {

using platform::PostProcessingEffect;

// Six quality levels "L0" .. "L5"; a canvas with the panel's widgets; two
// decorations, one inactive; a post-processing effect on the camera.
class PanelFixture : public UiSettingsFixture {
  protected:
    PanelFixture() {
        Levels(6);
        // Component hooks are held back until EndDeferHooks, so they run when the widgets have
        // their parents, images and markers.
        world.BeginDeferHooks();
        Canvas& canvas = MakeCanvas();
        root = &RectOf(canvas.GetEntity());
        slider = &MakeSlider(*root);
        label = &MakeLabel(*root);
        hide = &MakeSwitch(*root, {0, 0});
        // 60 units below the centre of the 600 high screen, which is why the tests tap this switch
        // at (400, 240) and the other at (400, 300).
        post = &MakeSwitch(*root, {0, -60});
        tree = &Decoration(world, "tree");
        Decoration(world, "fence", /*active=*/false);
        effect = &world.CreateEntity("camera").AddComponent<PostProcessingEffect>();
        world.EndDeferHooks();
    }

    std::vector<std::string> Infos() const { return log.Texts(LogLevel::Info); }

    // The world owns what these point to. They stay valid because the tests here load no scene,
    // which would replace the entities.
    UiRect* root = nullptr;
    Slider* slider = nullptr;
    Text* label = nullptr;
    Switch* hide = nullptr;
    Switch* post = nullptr;
    Entity* tree = nullptr;
    PostProcessingEffect* effect = nullptr;
};

class VideoOptionsTest : public PanelFixture {
  protected:
    // The panel, enabled now (as opening it does).
    VideoOptions& Open() {
        // The enable step reads the widget fields, so it is held back until they are assigned.
        // Otherwise the panel would set itself up without widgets, as the bare panel further down
        // does.
        world.BeginDeferHooks();
        VideoOptions& panel = world.CreateEntity("panel").AddComponent<VideoOptions>();
        panel.qualitySlider = slider;
        panel.qualityText = label;
        panel.hideSwitch = hide;
        panel.postProcSwitch = post;
        world.EndDeferHooks();
        return panel;
    }
};

TEST_F(VideoOptionsTest, FreshInstallShowsAndAppliesLevelTwo) {
    VideoOptions& panel = Open();
    EXPECT_EQ(panel.CurrentQual(), 2);
    EXPECT_EQ(quality().Level(), 2);
    EXPECT_EQ(label->text, "L2");
    // Six levels give slider positions 0 to 5.
    EXPECT_FLOAT_EQ(slider->MaxValue(), 5.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    EXPECT_FALSE(hide->IsOn());
    EXPECT_FALSE(post->IsOn());
    EXPECT_TRUE(tree->ActiveSelf());
    EXPECT_FALSE(effect->Enabled()) << "post-processing off when \"postProc\" is missing";
    EXPECT_TRUE(log.Records().empty());
}

// Rounding half to even; a value that rounds to the level shown does nothing.
TEST_F(VideoOptionsTest, SliderValuesRoundHalfToEvenAndOnlyChangesAreLogged) {
    // MakeSlider allows whole numbers only; with that on, the fractions below would not reach the
    // panel as given.
    slider->SetWholeNumbers(false);
    VideoOptions& panel = Open();
    struct Case {
        float value;
        int level;
    };
    for (const Case c : {Case{2.4f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{4.4f, 4}, Case{0.5f, 0},
                         Case{1.5f, 2}}) {
        slider->SetValue(c.value);
        EXPECT_EQ(panel.CurrentQual(), c.level) << c.value;
        EXPECT_EQ(quality().Level(), c.level) << c.value;
        EXPECT_EQ(label->text, "L" + std::to_string(c.level));
    }
    // From level 2, the values 2.4 and 2.5 stay at 2, 3.5 goes to 4, 4.4 stays there, 0.5 goes to
    // 0 and 1.5 to 2. That makes three changes and three records.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"4", "0", "2"}));
}

TEST_F(VideoOptionsTest, SwitchesPreviewAtOnceAndCancelRestoresEverything) {
    preferences.SetInt("videoQuality", 1);
    VideoOptions& panel = Open();
    Tap({400, 300});  // hide switch on
    EXPECT_FALSE(tree->ActiveSelf());
    Tap({400, 240});  // post-processing switch on
    EXPECT_TRUE(effect->Enabled());
    slider->SetValue(4);
    EXPECT_EQ(quality().Level(), 4);
    Tap({400, 300});  // hide switch off again
    EXPECT_TRUE(tree->ActiveSelf());
    Tap({400, 300});  // and on
    // Find returns nothing for an inactive entity. The check comes after hiding was switched off
    // and on again, since switching it off is the step that could wrongly show the fence.
    EXPECT_FALSE(world.Find("fence")) << "inactive when the panel opened: never found";

    // Only the level was stored, so it returns to 1; the two missing keys read as off, which shows
    // the tree again and disables the effect.
    panel.OnCancel();
    EXPECT_EQ(panel.CurrentQual(), 1);
    EXPECT_EQ(quality().Level(), 1);
    EXPECT_EQ(label->text, "L1");
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_FALSE(hide->IsOn());
    EXPECT_FALSE(post->IsOn());
    EXPECT_TRUE(tree->ActiveSelf());
    EXPECT_FALSE(effect->Enabled());
    EXPECT_FALSE(preferences.HasKey("hideObjects")) << "nothing stored without Save";
    EXPECT_EQ(Infos(), std::vector<std::string>{"4"}) << "Cancel's own slider move logs nothing";
}

TEST_F(VideoOptionsTest, SaveStoresAllThreeValuesAndTheNextOpeningStartsFromThem) {
    VideoOptions& panel = Open();
    slider->SetValue(5);
    Tap({400, 300});
    Tap({400, 240});
    panel.OnSave();
    EXPECT_EQ(preferences.GetInt("videoQuality", -1), 5);
    EXPECT_EQ(preferences.GetInt("hideObjects", -1), 1);
    EXPECT_EQ(preferences.GetInt("postProc", -1), 1);

    // Reopened: the set-up repeats, from the stored values; the objects hidden
    // are no longer found, and the handlers are still connected once.
    panel.SetEnabled(false);
    // Moves the level away from the saved 5, so that finding 5 again proves that reopening applied
    // it.
    quality().SetLevel(0);
    panel.SetEnabled(true);
    EXPECT_EQ(quality().Level(), 5);
    EXPECT_TRUE(hide->IsOn());
    EXPECT_TRUE(panel.ObjectsToRemove().empty());
    // If disabling left the old connections in place, each of these counts would be 2 after the
    // second opening.
    EXPECT_EQ(slider->onValueChanged.Runtime().Count(), 1u);
    EXPECT_EQ(hide->StateChanged.Runtime().Count(), 1u);
    EXPECT_EQ(post->StateChanged.Runtime().Count(), 1u);
    // Drops the record of the earlier move to 5. The single "3" then also shows that the handler
    // runs once for each change.
    log.Clear();
    slider->SetValue(3);
    EXPECT_EQ(Infos(), std::vector<std::string>{"3"});
}

// The list of levels may have been shortened since the level was stored.
TEST_F(VideoOptionsTest, AStoredLevelOutsideTheListIsClampedAndNamed) {
    preferences.SetInt("videoQuality", 9);
    VideoOptions& panel = Open();
    EXPECT_EQ(panel.CurrentQual(), 5);
    EXPECT_EQ(quality().Level(), 5);
    EXPECT_EQ(label->text, "L5");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(VideoOptionsTest, APanelWithoutWidgetsStillAppliesTheStoredValues) {
    preferences.SetInt("videoQuality", 3);
    preferences.SetInt("hideObjects", 1);
    // Nothing is deferred here, so the set-up runs inside AddComponent while all widget fields are
    // still empty.
    VideoOptions& panel = world.CreateEntity("bare").AddComponent<VideoOptions>();
    EXPECT_EQ(quality().Level(), 3);
    EXPECT_FALSE(tree->ActiveSelf());
    // Both calls reach for widgets that aren't there and must pass over them without an error.
    panel.OnCancel();
    panel.OnSave();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

class VideoOptions_Test : public PanelFixture {
  protected:
    // The menu with its panels, the remover and the options panel with its
    // hide switch bound in content; all started by one frame.
    VideoOptions_& Open() {
        world.BeginDeferHooks();
        Entity& mainPanel = world.CreateEntity("main panel");
        Entity& optionsPanel = world.CreateEntity("options panel");
        Menu_& menu = world.CreateEntity("menu").AddComponent<Menu_>();
        menu.mainMenuPan = mainPanel;
        menu.videoOptionsPan = optionsPanel;
        world.CreateEntity("remover").AddComponent<MorselRemover_>();
        VideoOptions_& panel = world.CreateEntity("panel").AddComponent<VideoOptions_>();
        panel.qualitySlider = slider;
        panel.qualityText = label;
        panel.hideSwitch = hide;
        // The hide switch reaches the panel through this call, bound by name. No fixed argument is
        // given, so the panel receives the state that the switch raises.
        hide->StateChanged.AddPersistentCall(panel, "OnHideObjectsStateChanged");
        world.EndDeferHooks();
        // Menu_, MorselRemover_ and the panel all start in this frame. The remover's search
        // happens here too, so the tree must exist and be active by then.
        Frames(1);
        menu.GoVideoOptions();
        return panel;
    }
    // Find passes over inactive entities, so a null result for the options panel means that it is
    // hidden, not destroyed.
    bool MainMenuShown() {
        return world.Find("main panel") != nullptr && world.Find("options panel") == nullptr;
    }
};

TEST_F(VideoOptions_Test, FreshInstallShowsAndAppliesLevelZero) {
    // Starts from another level, so that the 0 below has to come from the panel; with no stored
    // value this panel takes 0 where VideoOptions takes 2.
    quality().SetLevel(3);
    VideoOptions_& panel = Open();
    EXPECT_EQ(panel.CurrentQual(), 0);
    EXPECT_EQ(quality().Level(), 0);
    EXPECT_EQ(label->text, "L0");
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_FALSE(hide->IsOn());
    EXPECT_TRUE(tree->ActiveSelf());
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(VideoOptions_Test, TheBoundSwitchHidesThroughTheRemover) {
    VideoOptions_& panel = Open();
    // The tap turns the switch on, its bound call passes true to the panel, and the panel has the
    // remover hide the objects found at its start.
    Tap({400, 300});
    EXPECT_TRUE(panel.HideObjects());
    EXPECT_FALSE(tree->ActiveSelf());
    Tap({400, 300});
    EXPECT_TRUE(tree->ActiveSelf());
}

TEST_F(VideoOptions_Test, CloseRestoresTheStoredValuesAndShowsTheMainMenu) {
    preferences.SetInt("videoQuality", 1);
    VideoOptions_& panel = Open();
    slider->SetValue(4);
    Tap({400, 300});
    // Asserted, because the check after OnClose would prove nothing if the tree had never been
    // hidden.
    ASSERT_FALSE(tree->ActiveSelf());
    EXPECT_EQ(quality().Level(), 4);

    panel.OnClose();
    EXPECT_EQ(panel.CurrentQual(), 1);
    EXPECT_EQ(quality().Level(), 1);
    EXPECT_EQ(label->text, "L1");
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_FALSE(hide->IsOn());
    EXPECT_TRUE(tree->ActiveSelf());
    EXPECT_TRUE(MainMenuShown());
    EXPECT_FALSE(preferences.HasKey("hideObjects"));
    // Only the slider move to 4 is logged; opening at 1 and going back to 1 on closing add no
    // record.
    EXPECT_EQ(Infos(), std::vector<std::string>{"4"});
}

TEST_F(VideoOptions_Test, SaveStoresQualityAndHidingOnlyAndShowsTheMainMenu) {
    VideoOptions_& panel = Open();
    slider->SetValue(3);
    Tap({400, 300});
    panel.OnSave();
    EXPECT_EQ(preferences.GetInt("videoQuality", -1), 3);
    EXPECT_EQ(preferences.GetInt("hideObjects", -1), 1);
    // This panel has no post-processing switch bound and must leave that key absent, unlike the
    // save of VideoOptions.
    EXPECT_FALSE(preferences.HasKey("postProc"));
    EXPECT_TRUE(MainMenuShown());
    EXPECT_FALSE(tree->ActiveSelf()) << "the saved choice stays applied";
}

TEST_F(VideoOptions_Test, AStoredLevelOutsideTheListIsClampedAndNamed) {
    preferences.SetInt("videoQuality", 40);
    VideoOptions_& panel = Open();
    EXPECT_EQ(panel.CurrentQual(), 5);
    EXPECT_EQ(quality().Level(), 5);
    EXPECT_EQ(label->text, "L5");
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Menu_ and the panel each read the stored 40 and each clamp it to 5.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "one for Menu_'s start, one for the panel's";
}

TEST_F(VideoOptions_Test, WithoutTheSingletonsThePanelStillWorks) {
    // Neither Menu_ nor MorselRemover_ is created, and of the widgets only the slider is assigned.
    world.BeginDeferHooks();
    VideoOptions_& panel = world.CreateEntity("panel").AddComponent<VideoOptions_>();
    panel.qualitySlider = slider;
    world.EndDeferHooks();
    Frames(1);
    // Called directly, as no switch is bound. Without a remover nothing gets hidden, so the tree
    // is still active at the end.
    panel.OnHideObjectsStateChanged(true);
    slider->SetValue(2);
    panel.OnSave();
    // Closing after the save goes back to the stored values, which now hold level 2, so the level
    // doesn't change.
    panel.OnClose();
    EXPECT_EQ(quality().Level(), 2);
    EXPECT_TRUE(tree->ActiveSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace settings::testing
