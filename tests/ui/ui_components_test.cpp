/*
 * Checks that a button click reaches listeners bound by operation name as well as those subscribed
 * from code, and that neither hears a click the button may not take. Counter and plain integers
 * tally the calls. Further tests remove a listener's target, or the button itself, around a click,
 * and the last one compares the JSON state of two label components.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/distance_field_text.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

struct Counter : Component {
    int bumps = 0;
    void Bump() { ++bumps; }
    // AddPersistentCall finds its target by this name, so the string must match the one the tests
    // pass.
    static void Describe(TypeBuilder& t) { t.Operation("Bump", &Counter::Bump); }
};

class ButtonTest : public testing::Test {
  protected:
    // The world must come first: members are initialised in order, and the references below are
    // created from it.
    World world;
    Entity& entity = world.CreateEntity("Right Button");
    Button& button = entity.AddComponent<Button>();
    Counter& counter = world.CreateEntity("picker").AddComponent<Counter>();
    int codeClicks = 0;

    void SetUp() override {
        button.onClick.AddPersistentCall(counter, "Bump");
        connection = button.onClick.Subscribe([this] { ++codeClicks; });
    }
    Connection connection;
};

TEST_F(ButtonTest, AClickRaisesContentAndCodeListeners) {
    button.Click();
    button.Click();
    EXPECT_EQ(counter.bumps, 2);
    EXPECT_EQ(codeClicks, 2);
}

TEST_F(ButtonTest, OnlyAnInteractableEnabledActiveButtonTakesClicks) {
    struct Case {
        const char* what;
        bool interactable, enabled, active;
    };
    // Each row switches off exactly one of the three conditions, so each is shown to block clicks
    // alone.
    const Case cases[] = {
        {"not interactable", false, true, true},
        {"disabled", true, false, true},
        {"inactive entity", true, true, false},
    };
    for (const Case& c : cases) {
        button.interactable = c.interactable;
        button.SetEnabled(c.enabled);
        entity.SetActive(c.active);
        EXPECT_FALSE(button.AcceptsClicks()) << c.what;
        button.Click();
        EXPECT_EQ(counter.bumps, 0) << c.what;
        EXPECT_EQ(codeClicks, 0) << c.what;
    }
    // The last row leaves the entity inactive, so all three are restored; the click then shows
    // that refusals leave no lasting effect.
    button.interactable = true;
    button.SetEnabled(true);
    entity.SetActive(true);
    button.Click();
    EXPECT_EQ(counter.bumps, 1);
}

TEST_F(ButtonTest, AListenerWhoseTargetIsGoneIsSkipped) {
    CaptureLogSink log;
    world.DestroyNow(counter.GetEntity());
    button.Click();
    EXPECT_EQ(codeClicks, 1);
}

// Loads the scene again when clicked, as a language picker does: between frames
// the load destroys the clicked button at once.
struct Reloader : Component {
    int reloads = 0;
    void Reload() {
        // Counted before the load, which destroys this component; no member may be touched after
        // it.
        ++reloads;
        GetWorld().LoadScene(0);
    }
    static void Describe(TypeBuilder& t) { t.Operation("Reload", &Reloader::Reload); }
};

TEST(ButtonLifetime, AClickThatDestroysTheButtonCallsNoFurtherListener) {
    World world;
    int afterReload = 0;
    // Lives outside the scene callback, which runs on each load and assigns a new subscription
    // here.
    Connection connection;
    world.AddScene("menu", [&](World& w) {
        Entity& entity = w.CreateEntity("Reload Button");
        auto& button = entity.AddComponent<Button>();
        auto& reloader = entity.AddComponent<Reloader>();
        auto& counter = entity.AddComponent<Counter>();
        button.onClick.AddPersistentCall(reloader, "Reload");
        button.onClick.AddPersistentCall(counter, "Bump");
        connection = button.onClick.Subscribe([&] { ++afterReload; });
    });
    world.LoadScene(0);
    // Held by a Ref, because a raw pointer would dangle after the click and could not tell that
    // the button is gone.
    Ref<Button> first(world.FindFirst<Button>());
    first->Click();  // between frames: the reload happens inside the click
    EXPECT_FALSE(first);
    EXPECT_EQ(afterReload, 0);
    Button* second = world.FindFirst<Button>();
    ASSERT_NE(second, nullptr);
    // The old counter died with its scene; the new one at 0 shows that the remaining call was not
    // passed on to its replacement.
    EXPECT_EQ(second->GetComponent<Counter>()->bumps, 0);
}

TEST(Labels, DescribeTheirDesignerValuesByName) {
    World world;
    Entity& entity = world.CreateEntity("label");
    Text& text = entity.AddComponent<Text>();
    text.text = "Play";
    EXPECT_EQ(ComponentStateJson(text),
              "{\"type\":\"Text\",\"enabled\":true,\"fields\":{\"text\":\"Play\",\"fontSize\":14,"
              "\"color\":[0,0,0,1],\"raycastTarget\":true}}");
    DistanceFieldText& sdf = world.CreateEntity("sign").AddComponent<DistanceFieldText>();
    // Non-ASCII text must come out as the same UTF-8 bytes, not as escape sequences.
    sdf.text = "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C";
    EXPECT_EQ(ComponentStateJson(sdf),
              "{\"type\":\"DistanceFieldText\",\"enabled\":true,\"fields\":{\"text\":"
              "\"\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C\",\"fontSize\":36,"
              "\"color\":[1,1,1,1]}}");
}

}  // namespace
}  // namespace platform
