/*
 * Checks that the 2D components can be created from content: a class name and JSON text go in, a
 * live component comes out. FromContent() looks the type up in the registry, attaches an instance
 * to a new entity and reads the fields into it. RegisterPhysics2DTypes() runs before that, so that
 * the names can be found.
 */
#include "platform/physics/physics_2d_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/json/json_reader.h"
#include "tests/physics/physics_2d_fixture.h"

namespace platform::test {
namespace {

// Keeps the reasons of failed reads, so a test can check that there were none. References resolve
// to null, as the fields read here hold plain values.
class CollectErrors : public FieldReadContext {
  public:
    Object* ResolveReference(const JsonNode&, const FieldCodec&) override { return nullptr; }
    void Error(const JsonNode&, std::string_view reason) override { errors.emplace_back(reason); }
    std::vector<std::string> errors;
};

class Physics2DTypesTest : public Physics2DTest {
  protected:
    // Creates the component by class name and reads its fields from content text,
    // then tells it the fields changed, as the content loader does.
    Component& FromContent(const char* typeName, const char* fields) {
        const TypeInfo* type = TypeRegistry::Find(typeName);
        EXPECT_NE(type, nullptr) << typeName;
        Entity& e = Place(typeName, {0, 0});
        // The type is known only by name at run time, so the instance, key and hooks come from its
        // TypeInfo instead of AddComponent<T>().
        Component& c = e.AttachComponent(type->create(), type->typeKey, type->hooks, type);
        const JsonParseResult parsed = JsonReader::Parse(fields);
        EXPECT_TRUE(parsed.Ok());
        EXPECT_TRUE(ReadFields(*type, c, parsed.Document().Root(), context));
        c.OnValueChanged();
        return c;
    }
    CollectErrors context;
};

TEST_F(Physics2DTypesTest, ContentCreatesTheComponentsByNameWithTheirDesignerFields) {
    // Called twice on purpose: registering again must not upset the lookups below.
    RegisterPhysics2DTypes();
    RegisterPhysics2DTypes();
    auto& circle = static_cast<CircleCollider2D&>(
        FromContent("CircleCollider2D", R"({"radius": 2.5, "offset": [1, 0], "isTrigger": true})"));
    EXPECT_EQ(circle.radius, 2.5f);
    EXPECT_EQ(circle.offset.x, 1.0f);
    EXPECT_TRUE(circle.isTrigger);
    // Offset 1 plus radius 2.5 reaches x = 3.5, so 3.4 is inside; without the offset the circle
    // would end at 2.5.
    EXPECT_EQ(physics().OverlapCircle({3.4f, 0}, 0.0f), &circle);

    auto& box = static_cast<BoxCollider2D&>(FromContent("BoxCollider2D", R"({"size": [4, 0.5]})"));
    EXPECT_EQ(box.size.x, 4.0f);
    EXPECT_EQ(box.size.y, 0.5f);

    auto& body = static_cast<RigidBody2D&>(FromContent(
        "RigidBody2D",
        R"({"bodyType": "Kinematic", "mass": 3, "gravityScale": 0, "freezeRotation": true})"));
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.mass, 3.0f);
    EXPECT_EQ(body.gravityScale, 0.0f);
    EXPECT_TRUE(body.freezeRotation);
    EXPECT_TRUE(context.errors.empty());
}

}  // namespace
}  // namespace platform::test
