#include <gtest/gtest.h>

#include <string>

#include "platform/core/application.h"
#include "settings/menu.h"
#include "settings/menu_.h"
#include "tests/settings/settings_fixture.h"

namespace settings::testing {
namespace {

template <class T>
class MenuTest : public SettingsFixture {
  protected:
    // Scene 0 ("menu"): the menu with its two panels, the options panel hidden;
    // scene 1 ("level"): another copy of the same, as a reloaded menu brings.
    void MenuScenes() {
        for (const char* name : {"menu", "level"}) {
            AddScene(name, [](World& w) {
                Entity& main = w.CreateEntity("main panel");
                Entity& options = w.CreateEntity("options panel");
                options.SetActive(false);
                T& menu = w.CreateEntity("menu").AddComponent<T>();
                menu.mainMenuPan = main;
                menu.videoOptionsPan = options;
            });
        }
    }
};

using MenuTypes = ::testing::Types<Menu, Menu_>;
TYPED_TEST_SUITE(MenuTest, MenuTypes);

TYPED_TEST(MenuTest, PanelsSwitchBothWays) {
    this->MenuScenes();
    this->Load(0);
    TypeParam& menu = *TypeParam::Instance();
    Entity& main = *menu.mainMenuPan;
    Entity& options = *menu.videoOptionsPan;

    main.SetActive(false);
    menu.GoMainMenu();  // before any GoVideoOptions: only the main panel
    EXPECT_TRUE(main.ActiveSelf());
    EXPECT_FALSE(options.ActiveSelf());
    EXPECT_FALSE(menu.CurrentPanel());

    menu.GoVideoOptions();
    EXPECT_FALSE(main.ActiveSelf());
    EXPECT_TRUE(options.ActiveSelf());
    EXPECT_EQ(menu.CurrentPanel().TryGet(), &options);

    menu.GoMainMenu();
    EXPECT_TRUE(main.ActiveSelf());
    EXPECT_FALSE(options.ActiveSelf());
}

TYPED_TEST(MenuTest, TheFirstInstanceLivesOnAndItsDestroyedPanelsAreSkipped) {
    this->MenuScenes();
    this->Load(0);
    this->Frames(1);
    TypeParam* first = TypeParam::Instance();
    this->Load(1);
    this->Frames(1);
    ASSERT_EQ(TypeParam::Instance(), first);
    EXPECT_EQ(this->world.template FindAll<TypeParam>().size(), 1u);
    // Its panels went with the first scene; the level's own panels are not its.
    EXPECT_FALSE(first->mainMenuPan);
    first->GoVideoOptions();
    first->GoMainMenu();
    EXPECT_FALSE(first->CurrentPanel());
    EXPECT_EQ(this->log.Count(LogLevel::Error), 0u);
    EXPECT_NE(this->world.Find("main panel"), nullptr) << "the level's panels are left alone";
}

TYPED_TEST(MenuTest, CloseGameQuits) {
    this->MenuScenes();
    this->Load(0);
    EXPECT_FALSE(platform::Application::QuitRequested());
    TypeParam::Instance()->CloseGame();
    EXPECT_TRUE(platform::Application::QuitRequested());
}

class MenuFlowTest : public SettingsFixture {};

TEST_F(MenuFlowTest, LoadTestSceneLoadsBuildIndexOne) {
    AddScene("menu", [](World& w) { w.CreateEntity("menu").AddComponent<Menu>(); });
    AddScene("test", [](World& w) { w.CreateEntity("marker"); });
    Load(0);
    Menu::Instance()->LoadTestScene();
    EXPECT_EQ(world.ActiveScene().buildIndex, 1);
}

// Menu_ applies the stored quality level when it starts; a level beyond the
// project's list (the list was shortened) is clamped to the list with one
// warning, never indexed past it.
TEST_F(MenuFlowTest, SecondGenerationAppliesTheStoredQualityAtStart) {
    struct Case {
        bool stored;
        int value;
        int level;
        std::size_t warnings;
    };
    for (const Case c :
         {Case{false, 0, 0, 0}, Case{true, 2, 2, 0}, Case{true, 9, 3, 1}, Case{true, -4, 0, 1}}) {
        SCOPED_TRACE(c.value);
        World fresh;
        log.Clear();
        preferences.DeleteAll();
        if (c.stored) preferences.SetInt("videoQuality", c.value);
        std::vector<platform::QualityLevel> levels(4);
        for (int i = 0; i < 4; ++i)
            levels[static_cast<std::size_t>(i)].name = "L" + std::to_string(i);
        fresh.GetService<platform::QualityState>().SetLevels(levels);
        fresh.GetService<platform::QualityState>().SetLevel(1);
        fresh.CreateEntity("menu").AddComponent<Menu_>();
        EXPECT_EQ(fresh.GetService<platform::QualityState>().Level(), 1) << "not before the start";
        fresh.Run(1, FRAME);
        EXPECT_EQ(fresh.GetService<platform::QualityState>().Level(), c.level);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

}  // namespace
}  // namespace settings::testing
