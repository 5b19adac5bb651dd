#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/json/json_reader.h"
#include "tests/turret/turret_test_support.h"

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

}  // namespace
}  // namespace turret::testing
