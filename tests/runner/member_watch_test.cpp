/*
 * Checks that a text such as "Body:Arm.reach" is parsed into a watch and read from a world as
 * JSON-like text. Each read looks the entity up by path, then the component, then the member; a
 * step that fails gives an empty value and a reason. Small component types made here supply the
 * members, and a second test reads the platform's own rectangle and slider.
 */
#include "apps/runner/member_watch.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

namespace platform {
namespace {

// Has one member of each kind to be read: a number, a reference to a component, a reference to an
// entity and a computed property.
struct Arm : Component {
    float reach = 1.5f;
    Ref<Arm> partner;
    Ref<Entity> home;
    int Doubled() const { return static_cast<int>(reach * 2); }
    // The order here is the order in which the "no member" message lists them, followed by enabled
    // and active.
    static void Describe(TypeBuilder& t) {
        t.Field("reach", &Arm::reach)
            .Field("partner", &Arm::partner)
            .Field("home", &Arm::home)
            .Property("Doubled", &Arm::Doubled);
    }
};

// A property read through an interface's getter.
struct Gauge {
    virtual ~Gauge() = default;
    virtual int Level() const = 0;
};
// Gauge is the second base, so its part of a Tank does not start where the Component part does;
// reading Level must convert the pointer properly.
struct Tank : Component, Gauge {
    int Level() const override { return 7; }
    static void Describe(TypeBuilder& t) { t.Property("Level", &Gauge::Level); }
};

TEST(MemberWatchTest, ReadsFieldsPropertiesEnabledAndActiveAndSaysWhyWhenItCant) {
    TypeRegistry::Register<Arm>();
    TypeRegistry::Register<Tank>();
    World world;
    world.CreateEntity("Tank").AddComponent<Tank>();
    Entity& body = world.CreateEntity("Body");
    Entity& hand = world.CreateEntity("Hand");
    // Parenting makes the hand's path "Body/Hand".
    hand.GetTransform().SetParent(&body.GetTransform());
    Arm& left = body.AddComponent<Arm>();
    Arm& right = hand.AddComponent<Arm>();
    left.partner = Ref<Arm>(right);
    left.home = Ref<Entity>(hand);
    right.SetEnabled(false);
    hand.SetActive(false);                             // inactive entities are watched too
    world.CreateTemplate("Body").AddComponent<Arm>();  // templates are not

    // Either value or why is empty: a read gives a text or a reason, not both.
    struct Case {
        const char* watch;
        const char* value;
        const char* why;
    };
    // A component reference names entity and component, an entity reference the entity alone.
    // "rech" is near enough to reach for a suggestion, "grip" is not.
    const Case cases[] = {
        {"Body:Arm.reach", "1.5", ""},
        {"Body:Arm.Doubled", "3", ""},
        {"Tank:Tank.Level", "7", ""},
        {"Body:Arm.partner", R"({"entity":"Body/Hand","component":"Arm"})", ""},
        {"Body:Arm.home", R"({"entity":"Body/Hand"})", ""},
        {"Body/Hand:Arm.enabled", "false", ""},
        {"Body/Hand:Arm.active", "false", ""},
        {"Body:Transform.active", "true", ""},
        {"Body:Leg.reach", "", "'Body' has no component 'Leg'"},
        {"Body:Arm.grip", "",
         "'Arm' has no member 'grip'; the members are reach, partner, home, "
         "Doubled, enabled, active"},
        {"Body:Arm.rech", "",
         "'Arm' has no member 'rech'; the members are reach, partner, home, "
         "Doubled, enabled, active (did you mean 'reach'?)"},
        {"Body/Foot:Arm.reach", "", "no entity 'Body/Foot'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watch);
        auto watch = runner::MemberWatch::Parse(c.watch);
        ASSERT_TRUE(watch.has_value());
        std::string why;
        EXPECT_EQ(watch->Read(world, why), c.value);
        EXPECT_EQ(why, c.why);
    }
    // The entity, component and member must each be present and not empty.
    for (const char* bad : {"Body", "Body:Arm", ":Arm.reach", "Body:.reach", "Body:Arm."})
        EXPECT_FALSE(runner::MemberWatch::Parse(bad).has_value()) << bad;

    // A watch follows its entity to a new one of the same path.
    auto watch = runner::MemberWatch::Parse("Body:Arm.reach");
    std::string why;
    EXPECT_EQ(watch->Read(world, why), "1.5");
    world.DestroyNow(body);
    // The template "Body" still has an Arm with reach 1.5, so an empty result also shows that
    // templates are passed over.
    EXPECT_EQ(watch->Read(world, why), "");
    world.CreateEntity("Body").AddComponent<Arm>().reach = 4;
    EXPECT_EQ(watch->Read(world, why), "4");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(MemberWatchTest, ReadsRectangleFieldsAndSliderValues) {
    World world;
    Entity& panel = world.CreateEntity<UiRect>("Panel");
    UiRect::Of(panel.GetTransform())->SetSizeDelta({120, 40});
    UiRect::Of(panel.GetTransform())->SetAnchoredPosition({-3.5f, 8});
    Slider& slider = panel.AddComponent<Slider>();
    slider.SetMaxValue(4.0f);
    slider.SetValue(2.5f);
    // The pivot is not set above, so its row checks the default. Vectors read as arrays, and whole
    // numbers have no decimals.
    const std::pair<const char*, const char*> cases[] = {
        {"Panel:UiRect.anchoredPosition", "[-3.5,8]"},
        {"Panel:UiRect.sizeDelta", "[120,40]"},
        {"Panel:UiRect.pivot", "[0.5,0.5]"},
        {"Panel:Slider.value", "2.5"},
        {"Panel:Slider.maxValue", "4"},
    };
    for (const auto& [text, value] : cases) {
        auto watch = runner::MemberWatch::Parse(text);
        ASSERT_TRUE(watch.has_value()) << text;
        std::string why;
        EXPECT_EQ(watch->Read(world, why), value) << text;
        EXPECT_EQ(why, "") << text;
    }
}

}  // namespace
}  // namespace platform
