/*
 * Checks that navigation components can be built from JSON by class name and then shape a world's
 * nav mesh. A helper looks the class up in the type registry, attaches a new instance to a fresh
 * entity and reads the fields into it. Read errors gather in one context shared by all the reads,
 * so registration must come first and error counts carry over.
 */
#include "platform/navigation/navigation_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/json/json_reader.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_geometry.h"

namespace platform {
namespace {

class CollectErrors : public FieldReadContext {
  public:
    // Resolves every reference to null, which is enough here because no JSON in the test holds
    // one.
    Object* ResolveReference(const JsonNode&, const FieldCodec&) override { return nullptr; }
    void Error(const JsonNode&, std::string_view reason) override { errors.emplace_back(reason); }
    std::vector<std::string> errors;
};

// Reads `fields` into a new component of the class named `type` on a new entity.
Component& FromContent(World& world, const char* type, const char* fields,
                       FieldReadContext& context) {
    const TypeInfo* info = TypeRegistry::Find(type);
    EXPECT_NE(info, nullptr) << type;
    Entity& entity = world.CreateEntity(type);
    Component& component = entity.AttachComponent(info->create(), info->typeKey, info->hooks, info);
    const JsonParseResult parsed = JsonReader::Parse(fields);
    EXPECT_TRUE(parsed.Ok());
    ReadFields(*info, component, parsed.Document().Root(), context);
    return component;
}

TEST(NavigationTypes, ContentPlacesGeometryAndAgentsByName) {
    RegisterNavigationTypes();
    // Registering again must leave the lookups by name below working.
    RegisterNavigationTypes();
    CaptureLogSink log;
    World world;
    CollectErrors context;
    FromContent(world, "NavMeshGeometry", R"({"size": [20, 0, 20]})", context);
    auto& wall = dynamic_cast<NavMeshGeometry&>(
        FromContent(world, "NavMeshGeometry",
                    R"({"kind": "Obstacle", "size": [2, 2, 2], "center": [0, 1, 0]})", context));
    auto& agent = dynamic_cast<NavMeshAgent&>(
        FromContent(world, "NavMeshAgent",
                    R"({"speed": 6, "stoppingDistance": 0.5, "updateRotation": false})", context));
    EXPECT_TRUE(context.errors.empty());
    EXPECT_EQ(wall.kind, NavMeshSourceKind::Obstacle);
    EXPECT_EQ(agent.speed, 6.0f);
    EXPECT_EQ(agent.stoppingDistance, 0.5f);
    EXPECT_FALSE(agent.updateRotation);
    // The JSON leaves this field out, so it keeps its default.
    EXPECT_EQ(agent.angularSpeed, 120.0f);

    // No frame is run before these queries. The obstacle, 2 wide, covers -1 to 1 in x and z, so
    // (5, 0, 5) is clear of it while the origin has no walkable point within 0.1.
    NavMesh& mesh = NavMesh::Of(world);
    EXPECT_TRUE(mesh.SamplePosition({5.0f, 0.0f, 5.0f}, 0.1f).has_value());
    EXPECT_FALSE(mesh.SamplePosition({0.0f, 0.0f, 0.0f}, 0.1f).has_value());

    // A kind that does not exist is reported and leaves the field alone.
    FromContent(world, "NavMeshGeometry", R"({"kind": "Lava"})", context);
    // Exactly one, since the shared context was still empty after the valid reads.
    EXPECT_EQ(context.errors.size(), 1u);
    EXPECT_TRUE(log.Records().empty());
}

}  // namespace
}  // namespace platform
