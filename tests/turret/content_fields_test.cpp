#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/json/json_reader.h"
#include "tests/turret/turret_test_support.h"
#include "turret/example_weapon.h"
#include "turret/recoil_controller.h"

namespace turret::testing {
namespace {

// Resolves {"entity": "name"} by name, or the component of the type the field holds.
class NameContext final : public platform::FieldReadContext {
  public:
    explicit NameContext(World& world) : world_(world) {}
    platform::Object* ResolveReference(const platform::JsonNode& value,
                                       const platform::FieldCodec& codec) override {
        const auto name = value["entity"].AsString();
        Entity* e = name ? world_.Find(*name) : nullptr;
        if (e == nullptr) return nullptr;
        if (codec.ReferenceAccepts(*e)) return e;
        for (std::size_t i = 0; i < e->ComponentCount(); ++i)
            if (codec.ReferenceAccepts(e->ComponentAt(i))) return &e->ComponentAt(i);
        return nullptr;
    }
    void Error(const platform::JsonNode& where, std::string_view reason) override {
        errors.push_back(where.Path() + ": " + std::string(reason));
    }
    std::vector<std::string> errors;

  private:
    World& world_;
};

class ContentFieldsTest : public TurretFixture {};

// Content sets the designer values by their names before the set-up runs.
TEST_F(ContentFieldsTest, DesignerValuesAreReadByNameIncludingCannonsAndEnums) {
    Entity& muzzle = world.CreateEntity("muzzle");
    world.CreateEntity("barrel").AddComponent<CannonController>();
    const auto parsed = platform::JsonReader::Parse(R"({
        "targetTags": ["Enemy", "Boss"],
        "attackAreaRadius": 6.5,
        "visibilityLevel": "Detailed",
        "mode": "game2D",
        "interpolationType": "TOWARDS",
        "layerMask": 5,
        "cannons": [{"cannonController": {"entity": "barrel"}, "shootPoint": {"entity": "muzzle"},
                     "recoil": true, "maxDistance": 0.25}]
    })");
    ASSERT_TRUE(parsed.Ok());
    NameContext context(world);
    Rig rig = Build({.cannons = 0}, [&](SuperTurret& t) {
        EXPECT_TRUE(platform::ReadFields(*t.Type(), t, parsed.Document().Root(), context));
    });
    EXPECT_TRUE(context.errors.empty()) << context.errors.front();
    const SuperTurret& t = *rig.turret;
    EXPECT_EQ(t.targetTags, (std::vector<std::string>{"Enemy", "Boss"}));
    EXPECT_FLOAT_EQ(t.attackAreaRadius, 6.5f);
    EXPECT_EQ(t.visibilityLevel, VisibilityPrecissionLevel::Detailed);
    EXPECT_EQ(t.mode, Mode::game2D);
    EXPECT_EQ(t.interpolationType, InterpolationType::TOWARDS);
    ASSERT_EQ(t.cannons.size(), 1U);
    EXPECT_EQ(t.cannons[0].shootPoint, &muzzle.GetTransform());
    EXPECT_TRUE(t.cannons[0].cannonController);
    EXPECT_FLOAT_EQ(t.cannons[0].maxDistance, 0.25f);
    EXPECT_FLOAT_EQ(t.attackArea->Radius(), 6.5f);  // the set-up saw the content's radius
}

// Magnitudes no scene can mean are refused at load, naming the field and its
// range; the field keeps its default. Within the range (negative values
// included, and the bounds themselves) everything reads.
TEST_F(ContentFieldsTest, ValuesOutsideTheirValidRangeAreRefusedAtLoadAndTheDefaultIsKept) {
    struct Case {
        const char* json;
        const char* error;  // empty: read
    };
    const Case cases[] = {
        {R"({"shotSpeed": 1e30})",
         "/shotSpeed: 1e+30 is outside the valid range of shotSpeed, -100000 to 100000; it "
         "keeps 0"},
        {R"({"shotSpeed": -100001})",
         "/shotSpeed: -100001 is outside the valid range of shotSpeed, -100000 to 100000; it "
         "keeps 0"},
        {R"({"shotSpeed": 100000})", ""},
        {R"({"shotSpeed": -40, "shotFrequency": -1})", ""},
        {R"({"shotFrequency": 1e12})",
         "/shotFrequency: 999999995904 is outside the valid range of shotFrequency, -10000000 "
         "to 10000000; it keeps 0"},
    };
    NameContext context(world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        context.errors.clear();
        ExampleWeapon& weapon = world.CreateEntity("gun").AddComponent<ExampleWeapon>();
        const auto parsed = platform::JsonReader::Parse(c.json);
        ASSERT_TRUE(parsed.Ok());
        const bool ok =
            platform::ReadFields(*weapon.Type(), weapon, parsed.Document().Root(), context);
        EXPECT_EQ(ok, *c.error == '\0');
        if (*c.error == '\0') {
            EXPECT_TRUE(context.errors.empty());
        } else {
            EXPECT_EQ(context.errors, std::vector<std::string>{c.error});
            EXPECT_EQ(weapon.shotSpeed, 0.0f);
            EXPECT_EQ(weapon.shotFrequency, 0.0f);
        }
    }
    // A cannon's record is checked the same way.
    const auto parsed = platform::JsonReader::Parse(R"({"cannons": [{"maxDistance": 1e30}]})");
    context.errors.clear();
    Rig rig = Build({.cannons = 0}, [&](SuperTurret& t) {
        platform::ReadFields(*t.Type(), t, parsed.Document().Root(), context);
    });
    EXPECT_EQ(context.errors,
              std::vector<std::string>{"/cannons/0/maxDistance: 1e+30 is outside the valid range "
                                       "of maxDistance, -100000 to 100000; it keeps 0"});
}

// Set from code, a value out of range is clamped when the component starts,
// with one error; NaN is left to the transforms' guard.
TEST_F(ContentFieldsTest, ValuesSetFromCodeAreClampedIntoTheirRangeAtStart) {
    RecoilController& recoil = world.CreateEntity("anchor").AddComponent<RecoilController>();
    recoil.maxDistance = 1e30f;
    recoil.backwardVelocity = -std::numeric_limits<float>::infinity();
    recoil.forwardVelocity = 5.0f;
    recoil.SetEnabled(true);  // as a kick does; a disabled recoil uses none of them
    log.Clear();
    world.Step(0.02);
    EXPECT_FLOAT_EQ(recoil.maxDistance, 1e5f);
    EXPECT_FLOAT_EQ(recoil.backwardVelocity, -1e5f);
    EXPECT_FLOAT_EQ(recoil.forwardVelocity, 5.0f);
    EXPECT_EQ(log.Texts(platform::LogLevel::Error),
              (std::vector<std::string>{
                  "RecoilController.maxDistance is 1e+30, outside its valid range "
                  "-100000 to 100000; it is clamped to 100000",
                  "RecoilController.backwardVelocity is -infinity, outside its valid range -100000 "
                  "to 100000; it is clamped to -100000"}));
    world.Step(0.02);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);

    // Enabled again later, with a value set meanwhile: checked again.
    recoil.SetEnabled(false);
    recoil.forwardVelocity = 1e9f;
    recoil.SetEnabled(true);
    EXPECT_FLOAT_EQ(recoil.forwardVelocity, 1e5f);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 3u);
}

}  // namespace
}  // namespace turret::testing
