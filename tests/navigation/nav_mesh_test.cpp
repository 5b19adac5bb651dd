/*
 * Tests how a NavMesh is built from geometry and how it answers queries. Sources come from a code
 * list, from components on entities and from subscribers, and are merged in one build. Changes
 * only mark the mesh as outdated; the next query builds it again, which is why many tests change
 * something and then simply ask. SamplePosition and CalculatePath are checked for results, limits
 * and failures, and the shared log sink shows which failures are reported and which stay silent.
 */
#include "platform/navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/json/json_record.h"
#include "platform/math/functions.h"
#include "platform/navigation/nav_mesh_geometry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "scenes/navigation_scenes.h"

namespace platform {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Unlike the agent's fixture this one loads no scene, so each test begins with an empty world and
// adds its own geometry.
class NavMeshTest : public ::testing::Test {
  protected:
    World world;
    NavMesh& mesh = NavMesh::Of(world);
    CaptureLogSink log;
};

TEST_F(NavMeshTest, GroundFromCodeIsWalkableAndTheWallIsNot) {
    scenes::Courtyard(mesh);
    ASSERT_GT(mesh.PolygonCount(), 0);
    // A tile is 64 / 6, about 10.7 units wide, so 50 units need 5 tiles along each side.
    EXPECT_GT(mesh.TileCount(), 1);  // 50 units at 64 cells of 1/6 is several tiles

    struct Case {
        const char* name;
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 expected;
    };
    // The mesh keeps an agent radius (0.5) from the wall, whose faces are at
    // x = +-1, so its border lies at x = +-1.5.
    const Case cases[] = {
        {"above the ground", {3.0f, 1.0f, 4.0f}, 2.0f, true, {3.0f, 0.0f, 4.0f}},
        {"on the ground", {-20.0f, 0.0f, 20.0f}, 0.01f, true, {-20.0f, 0.0f, 20.0f}},
        {"in the wall, reaching its side", {0.5f, 0.0f, 2.0f}, 2.0f, true, {1.5f, 0.0f, 2.0f}},
        {"in the wall, too short", {0.5f, 0.0f, 2.0f}, 0.9f, false, {}},
        {"beyond the ground's edge", {27.0f, 0.0f, 0.0f}, 2.0f, false, {}},
        {"far above", {0.0f, 10.0f, 10.0f}, 2.0f, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NavMeshHit> hit = mesh.SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found);
        if (!hit) continue;
        EXPECT_NEAR(hit->position.x, c.expected.x, 0.1f);
        EXPECT_NEAR(hit->position.y, c.expected.y, 0.01f);
        EXPECT_NEAR(hit->position.z, c.expected.z, 0.1f);
        // The distance is the straight line in three dimensions, height included: the first case
        // is 1 unit above its hit.
        EXPECT_NEAR(hit->distance, Vector3::Distance(c.point, hit->position), 1e-4f);
        EXPECT_LE(hit->distance, c.maxDistance);
    }
    // Every polygon is in the walkable area: a mask without it finds nothing.
    EXPECT_TRUE(mesh.SamplePosition({3.0f, 1.0f, 4.0f}, 2.0f, 1 << NavMesh::WALKABLE_AREA));
    EXPECT_FALSE(mesh.SamplePosition({3.0f, 1.0f, 4.0f}, 2.0f, 0));
    EXPECT_FALSE(mesh.SamplePosition({3.0f, 1.0f, 4.0f}, 2.0f, 1 << 3));
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(NavMeshTest, SamplePositionRefusesBadInputWithOneError) {
    scenes::Courtyard(mesh);
    struct Case {
        Vector3 point;
        float maxDistance;
        const char* error;
    };
    // The third point is finite but beyond the accepted range, and no search distance makes up for
    // that. The last two rows use a good point, so the distance alone causes the refusal.
    const Case cases[] = {
        {{NaN, 0.0f, 0.0f},
         1.0f,
         "NavMesh.SamplePosition: the point is not finite; nothing is found."},
        {{0.0f, INF, 0.0f},
         1.0f,
         "NavMesh.SamplePosition: the point is not finite; nothing is found."},
        {{0.0f, 0.0f, -1e30f},
         3e38f,
         "NavMesh.SamplePosition: the point lies more than 1E+08 units out; nothing is found."},
        {{3.0f, 0.0f, 3.0f},
         -1.0f,
         "NavMesh.SamplePosition: maxDistance must be finite and 0 or more (got -1); nothing is "
         "found."},
        {{3.0f, 0.0f, 3.0f},
         NaN,
         "NavMesh.SamplePosition: maxDistance must be finite and 0 or more (got NaN); nothing is "
         "found."},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison also proves that exactly one message was
        // written.
        log.Clear();
        EXPECT_FALSE(mesh.SamplePosition(c.point, c.maxDistance).has_value());
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.error});
    }
}

TEST_F(NavMeshTest, FarPointsAndHugeDistancesStayCheap) {
    scenes::Courtyard(mesh);
    // A search box millions of tiles across: only the mesh's own tiles are
    // looked at, so this answers at once.
    const std::optional<NavMeshHit> edge = mesh.SamplePosition({1e6f, 0.0f, 0.0f}, 1e7f);
    ASSERT_TRUE(edge.has_value());
    // The ground ends at x = 25 and the mesh an agent radius of 0.5 before it.
    EXPECT_NEAR(edge->position.x, 24.5f, 0.2f);
    // 1e8 is the limit itself and still accepted. The square of 3e38 does not fit in a float, so
    // the huge reach must not spoil the distance comparison.
    EXPECT_TRUE(mesh.SamplePosition({0.0f, 0.0f, 1e8f}, 3e38f).has_value());
    NavMeshPath path;
    // An end that is finite but far off simply has no path. No message is expected, in contrast to
    // SamplePosition with a point that far out.
    EXPECT_FALSE(mesh.CalculatePath({1e30f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, path));
    EXPECT_FALSE(mesh.CalculatePath({-10.0f, 0.0f, 0.0f}, {0.0f, -1e30f, 10.0f}, path));
    EXPECT_TRUE(log.Records().empty());

    // A level too large for the grid is refused; the mesh it had stays.
    const int polygons = mesh.PolygonCount();
    mesh.AddSource(NavMeshSource::Box({0.0f, 0.0f, 0.0f}, {1e30f, 0.0f, 1e30f}));
    // Asking for the count sets off the pending build. It fails, and the earlier polygons are
    // still there to be counted.
    EXPECT_EQ(mesh.PolygonCount(), polygons);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "NavMesh.Build: the level needs more tiles than a mesh holds; raise "
                               "tileSize or cellSize; the previous navigation mesh stays."});
    EXPECT_TRUE(mesh.SamplePosition({3.0f, 0.0f, 3.0f}, 0.1f).has_value());
}

TEST_F(NavMeshTest, NoGeometryGivesAnEmptyMeshThatFindsNothing) {
    // The first query builds the mesh without an explicit Build. An empty level is a valid result
    // and not an error, so the log stays empty.
    EXPECT_FALSE(mesh.SamplePosition({0.0f, 0.0f, 0.0f}, 5.0f).has_value());
    EXPECT_TRUE(mesh.IsBuilt());
    EXPECT_EQ(mesh.PolygonCount(), 0);
    NavMeshPath path;
    EXPECT_FALSE(mesh.CalculatePath({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(log.Records().empty());
}

// The wall stands between start and end, so the straight line of 12 units is blocked and the
// corners have to lead round one end of it.
TEST_F(NavMeshTest, PathGoesAroundTheWall) {
    scenes::Courtyard(mesh);
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 4u);  // start, past one end of the wall, end
    EXPECT_NEAR(Vector3::Distance(path.corners.front(), {-6.0f, 0.0f, 0.0f}), 0.0f, 0.05f);
    EXPECT_NEAR(Vector3::Distance(path.corners.back(), {6.0f, 0.0f, 0.0f}), 0.0f, 0.05f);
    // Every leg keeps clear of the wall: sample along each one.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        // 21 points per leg, both ends included. Checking the corners alone would miss a leg that
        // cuts through the wall.
        for (int s = 0; s <= 20; ++s) {
            const Vector3 p =
                Vector3::Lerp(path.corners[i - 1], path.corners[i], static_cast<float>(s) / 20.0f);
            // An agent radius (0.5), less what contour simplification cuts.
            EXPECT_GT(scenes::DistanceToWall(p), 0.4f) << p;
        }
    }
    // Round the wall's end at z = 6 (+ radius): at least the two diagonals.
    const float around = 2.0f * std::sqrt(6.0f * 6.0f + 6.5f * 6.5f) - 0.5f;
    EXPECT_GT(path.Length(), around);
    EXPECT_LT(path.Length(), around + 3.0f);
}

TEST_F(NavMeshTest, DestinationOutOfReachGivesAPartialPathToTheNearestReachablePoint) {
    // Two plates 4 units apart: no way from one to the other.
    mesh.SetSources({NavMeshSource::Box({-5.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 6.0f}),
                     NavMeshSource::Box({5.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 6.0f})});
    NavMeshPath path;
    // The call succeeds for a partial path too, so a caller has to read the status to know whether
    // the end was reached.
    ASSERT_TRUE(mesh.CalculatePath({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    // The left plate's mesh ends an agent radius inside its edge at x = -2.
    EXPECT_NEAR(path.corners.back().x, -2.5f, 0.2f);
    EXPECT_NEAR(path.corners.back().z, 0.0f, 0.2f);

    log.Clear();
    // The path object still holds the partial result. A refused call has to reset its status and
    // corners, or the caller would walk an old path.
    EXPECT_FALSE(mesh.CalculatePath({NaN, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{
                  "NavMesh.CalculatePath: the start or the end is not finite; no path."});
}

TEST_F(NavMeshTest, SlopesAndStepsWithinTheAgentsLimitsAreClimbed) {
    // Ground at y = 0 for x < 0, then a ramp or a step up to a landing.
    struct Case {
        const char* name;
        float rampDegrees;  // 0: a step instead of a ramp
        float height;
        bool reached;
    };
    // The rows bracket the limits: the allowed slope lies between 30 and 60 degrees and the
    // allowed step between 0.3 and 0.6.
    const Case cases[] = {
        {"ramp of 30 degrees", 30.0f, 0.0f, true},
        {"ramp of 60 degrees", 60.0f, 0.0f, false},
        {"step of 0.3", 0.0f, 0.3f, true},
        {"step of 0.6", 0.0f, 0.6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NavMeshSource> sources{
            NavMeshSource::Box({-5.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 4.0f})};
        float top = c.height;
        float landingStart = 0.0f;
        if (c.rampDegrees > 0.0f) {
            // The ramp is 3 units long on the ground, so it rises 3 * tan(30), about 1.73, or 3 *
            // tan(60), about 5.2.
            top = 3.0f * std::tan(c.rampDegrees * math::DEG2RAD);
            landingStart = 3.0f;
            // Two triangles form the ramp, wound clockwise seen from above so that they face up.
            sources.push_back(NavMeshSource::Mesh(
                {{0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 2.0f}, {3.0f, top, 2.0f}, {3.0f, top, -2.0f}},
                {0, 1, 2, 0, 2, 3}));
        }
        // The box is centred at half its height, which puts its upper face level with the end of
        // the ramp. For a step it begins at x = 0, right against the ground plate.
        sources.push_back(
            NavMeshSource::Box({landingStart + 5.0f, top * 0.5f, 0.0f}, {10.0f, top, 4.0f}));
        mesh.SetSources(std::move(sources));
        NavMeshPath path;
        // Both outcomes return a path; a landing out of reach shows only in the status.
        ASSERT_TRUE(
            mesh.CalculatePath({-5.0f, 0.0f, 0.0f}, {landingStart + 5.0f, top, 0.0f}, path));
        EXPECT_EQ(path.status,
                  c.reached ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial);
        if (c.reached) {
            EXPECT_NEAR(path.corners.back().y, top, 0.15f);
        }
    }
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(NavMeshTest, EverySourceKindReachesTheMesh) {
    // The short reach of 0.3 keeps a neighbouring plate from answering for a missing one. Each
    // call is a query and so also triggers a pending rebuild.
    const auto walkableAt = [&](const Vector3& p) {
        return mesh.SamplePosition(p, 0.3f).has_value();
    };
    // A mesh plate around (20, 0, 20), clockwise seen from above, and the same
    // plate wound the other way round at (-20, 0, -20): that one faces down.
    const std::vector<Vector3> quad{
        {-3.0f, 0.0f, -3.0f}, {-3.0f, 0.0f, 3.0f}, {3.0f, 0.0f, 3.0f}, {3.0f, 0.0f, -3.0f}};
    // The same vertices serve both plates; the matrix places them, and the index order decides
    // which way they face.
    mesh.AddSource(NavMeshSource::Mesh(quad, {0, 1, 2, 0, 2, 3}, NavMeshSourceKind::Walkable,
                                       Matrix4::Translate({20.0f, 0.0f, 20.0f})));
    mesh.AddSource(NavMeshSource::Mesh(quad, {0, 2, 1, 0, 3, 2}, NavMeshSourceKind::Walkable,
                                       Matrix4::Translate({-20.0f, 0.0f, -20.0f})));

    // A content box on a turned entity: a 10 x 2 plate turned 90 degrees
    // about y, so it runs along z around (-20, 0, 20).
    Entity& plate = world.CreateEntity("plate");
    plate.GetTransform().SetPosition({-20.0f, 0.0f, 20.0f});
    // After the turn the plate covers x from -21 to -19 and z from 15 to 25. The checks at (-20,
    // 23) and (-23, 20) tell the turned plate from an unturned one.
    plate.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    NavMeshGeometry& geometry = plate.AddComponent<NavMeshGeometry>();
    geometry.size = {10.0f, 0.0f, 2.0f};
    // A disabled one is left out.
    Entity& hidden = world.CreateEntity("hidden");
    hidden.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    // Without the switch below, this would put a walkable plate at the origin, where the test
    // expects nothing.
    hidden.AddComponent<NavMeshGeometry>().size = {4.0f, 0.0f, 4.0f};
    hidden.GetComponent<NavMeshGeometry>()->SetEnabled(false);

    // A provider, as static colliders would be.
    float providedX = 20.0f;
    ScopedConnection provider =
        mesh.CollectingSources().Subscribe([&providedX](std::vector<NavMeshSource>& sources) {
            sources.push_back(NavMeshSource::Box({providedX, 0.0f, -20.0f}, {4.0f, 0.0f, 4.0f}));
        });
    ASSERT_TRUE(mesh.Build());

    EXPECT_TRUE(walkableAt({20.0f, 0.0f, 20.0f}));
    // The plate wound the other way faces down, and a surface facing down is not walkable.
    EXPECT_FALSE(walkableAt({-20.0f, 0.0f, -20.0f}));
    EXPECT_TRUE(walkableAt({-20.0f, 0.0f, 23.0f}));
    EXPECT_FALSE(walkableAt({-23.0f, 0.0f, 20.0f}));
    EXPECT_FALSE(walkableAt({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(walkableAt({20.0f, 0.0f, -20.0f}));

    // A changed code list is taken up by the next query.
    const int polygons = mesh.PolygonCount();
    // Empties the code list only. The component's plate and the provider's plate are collected
    // again, so the mesh gets smaller but not empty.
    mesh.SetSources({});
    EXPECT_LT(mesh.PolygonCount(), polygons);
    EXPECT_FALSE(walkableAt({20.0f, 0.0f, 20.0f}));
    EXPECT_TRUE(walkableAt({20.0f, 0.0f, -20.0f}));
    // The provider's geometry moves; it asks for a rebuild.
    providedX = 10.0f;
    // The mesh cannot know that the provider's value changed: the old place still answers until a
    // rebuild is requested.
    EXPECT_TRUE(walkableAt({20.0f, 0.0f, -20.0f}));
    mesh.RequestRebuild();
    EXPECT_FALSE(walkableAt({20.0f, 0.0f, -20.0f}));
    EXPECT_TRUE(walkableAt({10.0f, 0.0f, -20.0f}));
    // After the disconnect the next collection no longer calls the lambda, so its plate
    // disappears.
    provider.Disconnect();
    mesh.RequestRebuild();
    EXPECT_FALSE(walkableAt({10.0f, 0.0f, -20.0f}));
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(NavMeshTest, StaticCollidersMarkedByContentShapeTheMesh) {
    Entity& ground = world.CreateEntity("ground");
    BoxCollider& floor = ground.AddComponent<BoxCollider>();
    floor.size = {20.0f, 0.0f, 20.0f};
    // The shape comes from the collider on the same entity and the kind stays at its default,
    // which is walkable.
    ground.AddComponent<NavMeshGeometry>().fromCollider = true;
    Entity& rock = world.CreateEntity("rock");
    rock.GetTransform().SetPosition({5.0f, 0.0f, 5.0f});
    rock.AddComponent<SphereCollider>().radius = 1.0f;
    NavMeshGeometry& rockGeometry = rock.AddComponent<NavMeshGeometry>();
    rockGeometry.fromCollider = true;
    // An obstacle blocks the floor around it. The gap is about the rock's radius plus the agent's,
    // 1 + 0.5, so a reach of 0.5 from its centre finds nothing.
    rockGeometry.kind = NavMeshSourceKind::Obstacle;
    Entity& bare = world.CreateEntity("bare");
    // Has no collider to take a shape from; it costs one message but does not stop the build.
    bare.AddComponent<NavMeshGeometry>().fromCollider = true;

    ASSERT_TRUE(mesh.Build());
    EXPECT_TRUE(mesh.SamplePosition({-5.0f, 0.0f, -5.0f}, 0.01f).has_value());
    EXPECT_FALSE(mesh.SamplePosition({5.0f, 0.0f, 5.0f}, 0.5f).has_value());   // under the rock
    EXPECT_FALSE(mesh.SamplePosition({12.0f, 0.0f, 0.0f}, 1.0f).has_value());  // off the floor
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{
                  "NavMeshGeometry: 'fromCollider' is set but the entity has no box or "
                  "sphere collider; it is left out of the navigation mesh."});
}

TEST_F(NavMeshTest, BadSourcesAreLoggedAndLeftOutWhileTheRestIsBuilt) {
    Entity& broken = world.CreateEntity("broken");
    // This entity exists before the code list is set, yet its source is reported as number 3: the
    // code list is numbered first, 0 to 2, and components follow.
    broken.AddComponent<NavMeshGeometry>().size = {-1.0f, 0.0f, 1.0f};
    // The first mesh has one vertex but uses the indices 0, 1 and 2. The ground comes last, which
    // shows that a bad source does not end the collection.
    mesh.SetSources({NavMeshSource::Mesh({{0.0f, 0.0f, 0.0f}}, {0, 1, 2}),
                     NavMeshSource::Box({NaN, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), scenes::Ground()});
    // Build still returns true, since leaving out a source is not a failure of the whole build.
    ASSERT_TRUE(mesh.Build());
    EXPECT_TRUE(mesh.SamplePosition({0.0f, 0.0f, 0.0f}, 0.1f).has_value());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "NavMesh.Build: source 0: a triangle index is outside the vertex "
                               "list (1); it is left out of the navigation mesh.",
                               "NavMesh.Build: source 1: the center must be finite; it is left "
                               "out of the navigation mesh.",
                               "NavMesh.Build: source 3: the size must have finite components of "
                               "0 or more; it is left out of the navigation mesh."}));
    const NavMeshGeometry* geometry = broken.GetComponent<NavMeshGeometry>();
    ASSERT_NE(geometry, nullptr);
    // The message carries the component's id, so a bad size can be traced to the entity that holds
    // it.
    EXPECT_EQ(log.Records().back().contextId, geometry->InstanceId());
}

TEST_F(NavMeshTest, SettingsFromContentAndTheirProblems) {
    scenes::Courtyard(mesh);
    const int polygons = mesh.PolygonCount();
    // Kept to show later that the new settings led to a new build.
    const std::uint64_t version = mesh.BuildVersion();

    const JsonParseResult project =
        JsonReader::Parse(R"({"navigation": {"agentRadius": 1.0, "cellSize": 0.25}})");
    ASSERT_TRUE(project);
    // Takes the parsed section of a larger document. Fields that are absent keep their value, as
    // the agent height of 2 shows.
    ASSERT_TRUE(mesh.LoadSettings(project.Document()["navigation"]));
    EXPECT_EQ(mesh.Settings().agentRadius, 1.0f);
    EXPECT_EQ(mesh.Settings().cellSize, 0.25f);
    EXPECT_EQ(mesh.Settings().agentHeight, 2.0f);
    // The wall's border moves out with the radius, give or take one cell of
    // the coarser grid.
    const std::optional<NavMeshHit> hit = mesh.SamplePosition({0.5f, 0.0f, 2.0f}, 3.0f);
    ASSERT_TRUE(hit.has_value());
    // The wall's face at x = 1 plus the radius of 1 gives 2, and a cell of 0.25 allows up to 2.25.
    EXPECT_GE(hit->position.x, 2.0f - 0.01f);
    EXPECT_LE(hit->position.x, 2.25f + 0.01f);
    EXPECT_GT(mesh.BuildVersion(), version);
    EXPECT_NE(mesh.PolygonCount(), polygons);

    struct Case {
        const char* json;
        const char* error;
    };
    // The cases run with the cell size of 0.25 loaded above, so a radius of 40 exceeds 127 * 0.25
    // = 31.75. The last two rows are a wrong type and JSON that breaks off; their null error means
    // that only the start of the message is checked.
    const Case cases[] = {
        {R"({"cellSize": -1})",
         "NavMeshBuildSettings: cellSize must be a finite value above 0 (got -1); the navigation "
         "mesh settings are unchanged."},
        {R"({"agentMaxSlope": 90})",
         "NavMeshBuildSettings: agentMaxSlope must be in [0, 90) degrees (got 90); the navigation "
         "mesh settings are unchanged."},
        {R"({"agentRadius": 40})",
         "NavMeshBuildSettings: agentRadius must be at most 127 times cellSize (got 40); the "
         "navigation mesh settings are unchanged."},
        {R"({"agentHeight": 1e9})",
         "NavMeshBuildSettings: agentHeight must be at most 255 times cellHeight (got 1E+09); "
         "the navigation mesh settings are unchanged."},
        {R"({"tileSize": 8})",
         "NavMeshBuildSettings: tileSize must be in [16, 1024] (got 8); the navigation mesh "
         "settings are unchanged."},
        {R"({"agentRadius": "wide"})", nullptr},
        {R"({"agentRadius": )", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        log.Clear();
        const NavMeshBuildSettings before = mesh.Settings();
        EXPECT_FALSE(mesh.LoadSettings(c.json));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        if (c.error != nullptr) {
            EXPECT_EQ(log.Texts().front(), c.error);
        } else {
            // rfind from position 0 returns 0 only when the text begins with this prefix.
            EXPECT_EQ(log.Texts().front().rfind("NavMesh.LoadSettings: line 1", 0), 0u)
                << log.Texts().front();
        }
        // A refused load must change nothing. Comparing the JSON form covers the settings in one
        // go, without naming the fields here.
        EXPECT_EQ(ToJson(mesh.Settings()), ToJson(before));
    }
}

TEST_F(NavMeshTest, ASceneLoadBuildsFromTheScenesGeometry) {
    world.AddScene("yard", [](World& w) {
        Entity& ground = w.CreateEntity("ground");
        ground.AddComponent<NavMeshGeometry>().size = {20.0f, 0.0f, 20.0f};
        // Content order does not matter: the wall comes after an entity that
        // queries nothing during creation.
        Entity& wall = w.CreateEntity("wall");
        // The box is 2 high, so a centre at y = 1 stands it on the ground.
        wall.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        NavMeshGeometry& box = wall.AddComponent<NavMeshGeometry>();
        box.kind = NavMeshSourceKind::Obstacle;
        box.size = {2.0f, 2.0f, 2.0f};
    });
    world.AddScene("void", [](World& w) { w.CreateEntity("nothing"); });

    world.LoadScene("yard");
    // Read before any query, to tell a build made by the load from one made by the queries below.
    const std::uint64_t afterYard = mesh.BuildVersion();
    EXPECT_GE(afterYard, 1u);
    EXPECT_TRUE(mesh.SamplePosition({5.0f, 0.0f, 5.0f}, 0.1f).has_value());
    EXPECT_FALSE(mesh.SamplePosition({0.0f, 0.0f, 0.0f}, 0.1f).has_value());
    EXPECT_EQ(mesh.BuildVersion(), afterYard);  // the queries built nothing more

    // Loading another scene replaces the first one's entities, so their geometry must vanish from
    // the mesh without a rebuild being requested.
    world.LoadScene("void");
    EXPECT_GT(mesh.BuildVersion(), afterYard);
    EXPECT_FALSE(mesh.SamplePosition({5.0f, 0.0f, 5.0f}, 1.0f).has_value());
}

TEST_F(NavMeshTest, TheSameGeometryGivesTheSameMesh) {
    scenes::PillarField(mesh, 5);
    World other;
    NavMesh& twin = NavMesh::Of(other);
    // The twin gets its scene in a second world, so nothing is shared between the two builds.
    scenes::PillarField(twin, 5);
    ASSERT_EQ(mesh.PolygonCount(), twin.PolygonCount());
    NavMeshPath a;
    NavMeshPath b;
    ASSERT_TRUE(mesh.CalculatePath({-12.0f, 0.0f, -11.0f}, {11.0f, 0.0f, 12.5f}, a));
    ASSERT_TRUE(twin.CalculatePath({-12.0f, 0.0f, -11.0f}, {11.0f, 0.0f, 12.5f}, b));
    ASSERT_EQ(a.corners.size(), b.corners.size());
    for (std::size_t i = 0; i < a.corners.size(); ++i) {
        // The components are compared as plain floats because the == of Vector3 would let tiny
        // differences pass.
        EXPECT_EQ(a.corners[i].x, b.corners[i].x);
        EXPECT_EQ(a.corners[i].y, b.corners[i].y);
        EXPECT_EQ(a.corners[i].z, b.corners[i].z);
    }
}

}  // namespace
}  // namespace platform
