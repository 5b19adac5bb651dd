/*
 * Changes scenes through SceneLoader, ButtonNextLevel and TriggerSceneLoader and checks which
 * scene is active afterwards. The fixture registers three nearly empty scenes and starts in the
 * first. A request made between frames takes effect at once, one made inside a frame at the end of
 * that frame. A load replaces the entities of the scene before, so the tests create their objects
 * anew after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/button.h"
#include "settings/button_next_level.h"
#include "settings/scene_loader.h"
#include "settings/trigger_scene_loader.h"
#include "tests/settings/settings_fixture.h"

namespace settings::testing {
namespace {

class SceneFlowTest : public SettingsFixture {
  protected:
    SceneFlowTest() {
        // The order fixes the build indexes used below: menu is 0, battle_3d is 1 and battle_2d is
        // 2.
        for (const char* name : {"menu", "battle_3d", "battle_2d"})
            AddScene(name, [](World& w) { w.CreateEntity("ground"); });
        Load(0);
    }
};

TEST_F(SceneFlowTest, ButtonsLoadByIndexAndByName) {
    Entity& buttons = world.CreateEntity("buttons");
    buttons.AddComponent<SceneLoader>().sceneId = 2;
    buttons.GetComponent<SceneLoader>()->LoadScene();
    EXPECT_EQ(world.ActiveScene().name, "battle_2d");

    ButtonNextLevel& next = world.CreateEntity("next").AddComponent<ButtonNextLevel>();
    next.NextLevelButton(1);
    EXPECT_EQ(world.ActiveScene().name, "battle_3d");
    // The load above replaced the scene that held the first button, so `next` must not be used any
    // more.
    ButtonNextLevel& again = world.CreateEntity("next").AddComponent<ButtonNextLevel>();
    again.NextLevelButton(std::string("menu"));
    EXPECT_EQ(world.ActiveScene().buildIndex, 0);
}

TEST_F(SceneFlowTest, ALoadRequestedInAFrameHappensAtItsEnd) {
    // Asks for the load from OnUpdate, which puts the request in the middle of a frame. It needs a
    // SceneLoader on its own entity.
    struct Presser : platform::Component {
        void OnUpdate() override { GetComponent<SceneLoader>()->LoadScene(); }
    };
    Entity& e = world.CreateEntity("presser");
    e.AddComponent<SceneLoader>().sceneId = 1;
    e.AddComponent<Presser>();
    Frames(1);
    EXPECT_EQ(world.ActiveScene().buildIndex, 1);
}

// Only the exact tag "Player" opens the gate: letter case counts.
TEST_F(SceneFlowTest, TheGateOpensForTheExactPlayerTag) {
    struct Case {
        const char* tag;
        bool loads;
    };
    for (const Case c : {Case{"Player", true}, Case{"player", false}, Case{"PLAYER", false},
                         Case{"Player ", false}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        // Returns to the menu and drops the gate and walker of the previous case. Otherwise
        // "player" would still see scene 2 from the "Player" case and fail.
        Load(0);
        Entity& gate = world.CreateEntity("gate");
        gate.AddComponent<platform::BoxCollider>().isTrigger = true;
        gate.AddComponent<TriggerSceneLoader>().SceneIndex = 2;
        Entity& walker = world.CreateEntity("walker");
        walker.SetTag(c.tag);
        // The walker starts away from the gate and spends a frame there, so the later move is an
        // entry and not an overlap from the start.
        walker.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
        walker.AddComponent<platform::SphereCollider>();
        Frames(1);
        walker.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});  // walks in
        // Two frames, 100 ms, give the contact time to be reported and the requested load time to
        // happen at the end of a frame.
        Frames(2);
        EXPECT_EQ(world.ActiveScene().buildIndex, c.loads ? 2 : 0);
    }
}

}  // namespace
}  // namespace settings::testing

namespace settings::testing {
namespace {

// Content binds one operation name with a fixed argument of either type.
TEST_F(SceneFlowTest, ContentBindsBothFormsByTheArgumentType) {
    Entity& e = world.CreateEntity("buttons");
    ButtonNextLevel& next = e.AddComponent<ButtonNextLevel>();
    platform::Button& byIndex = e.AddComponent<platform::Button>();
    // The operation is looked up by name and the int argument selects the form by index; an
    // std::string argument, as further down, selects the form by name.
    byIndex.onClick.AddPersistentCall(next, "NextLevelButton", platform::ListenerArgument::Of(2));
    byIndex.Click();
    EXPECT_EQ(world.ActiveScene().name, "battle_2d");

    Entity& again = world.CreateEntity("buttons");
    ButtonNextLevel& other = again.AddComponent<ButtonNextLevel>();
    platform::Button& byName = again.AddComponent<platform::Button>();
    byName.onClick.AddPersistentCall(other, "NextLevelButton",
                                     platform::ListenerArgument::Of(std::string("battle_3d")));
    byName.Click();
    EXPECT_EQ(world.ActiveScene().name, "battle_3d");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace settings::testing
