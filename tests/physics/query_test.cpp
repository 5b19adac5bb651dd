/*
 * Checks ray casts and sphere overlaps against spheres and boxes set up through the fixture's
 * helpers. No test here runs a simulation step: shapes are placed, moved, relayered or disabled
 * and then queried directly, so each answer has to come from the state at the moment of the call.
 * Distances are worked out by hand from centres and radii, and collider pointers tell which shape
 * was found. For bad input the tests also count the errors in the fixture's log, which tells a
 * reported mistake from a silent miss.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/physics/physics_fixture.h"

namespace platform::test3d {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// As a ray's length this means no limit and is valid. In an origin, a direction or an overlap
// radius it is a mistake that gets logged.
constexpr float INF = std::numeric_limits<float>::infinity();

using RaycastTest = PhysicsTest;

TEST_F(RaycastTest, ReportsTheNearestSurfaceWithPointNormalDistanceColliderAndTransform) {
    SphereCollider& sphere = Sphere("sphere", {0, 0, 10}, 1.0f);
    // Spans z 19 to 21 and y -1 to 1, so the ray at y 0.9 crosses it too; the sphere has to win by
    // being nearer.
    Box("box", {0, 0, 20}, {2, 2, 2});
    // Off-centre, near the rim, where an approximate cast would drift.
    const RayHit hit = PhysicsOf().Raycast({0, 0.9f, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &sphere);
    EXPECT_EQ(hit.transform, &sphere.GetTransform());
    // Half the chord at height 0.9 in a unit sphere: sqrt(1 - 0.81) is about 0.436, so the ray
    // enters at z 9.564. The normal there is the offset from the centre, (0, 0.9, -0.436), already
    // of length 1.
    const float depth = std::sqrt(1.0f - 0.81f);
    EXPECT_NEAR(hit.distance, 10.0f - depth, 1e-5f);
    EXPECT_NEAR(hit.point.z, 10.0f - depth, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 0.9f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -depth, 1e-5f);
    EXPECT_EQ(hit.GetRigidbody(), nullptr);

    const RayHit boxHit = PhysicsOf().Raycast({0, 0, 30}, {0, 0, -2});  // normalised by the query
    ASSERT_TRUE(boxHit);
    EXPECT_EQ(boxHit.collider->GetEntity().Name(), "box");
    // The face towards the ray is at z 21, and 30 - 21 = 9. Measured in lengths of the direction
    // as passed, which is 2 long, it would be 4.5.
    EXPECT_NEAR(boxHit.distance, 9.0f, 1e-5f);
    EXPECT_TRUE(boxHit.normal == Vector3(0, 0, 1));
}

TEST_F(RaycastTest, RotatedAndScaledBoxesAndOffsetCentres) {
    BoxCollider& box = Box("box", {5, 0, 0}, {1, 1, 1});
    box.GetTransform().SetEulerAngles({0, 45, 0});
    box.GetTransform().SetLocalScale({2, 2, 2});
    // Scaled to 2 and turned by 45 degrees, the box points a vertical edge at the ray, sqrt(2)
    // from its centre, so the hit is at about 3.586. Without the turn it would be at 4.
    const RayHit hit = PhysicsOf().Raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-5f);  // the corner of a turned 2x2 square
    SphereCollider& offset = Sphere("offset", {0, 0, 0}, 0.5f);
    offset.SetCenter({0, 2, 0});
    offset.GetTransform().SetLocalScale({1, 3, 1});  // centre at y 6, radius 1.5
    const RayHit up = PhysicsOf().Raycast({0, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(up);
    EXPECT_EQ(up.collider, &offset);
    // The top is at 6 + 1.5 = 7.5, which leaves 12.5 from y 20. If only the centre were scaled,
    // the top would be at 6.5 and the distance 13.5.
    EXPECT_NEAR(up.distance, 20.0f - 7.5f, 1e-4f);
}

// Being inside a shape counts as no hit, for a solid and a trigger alike. The ray leaves the box
// at 0.5 and the inner sphere at 2, but neither exit is reported; the first surface it enters is
// the wall's, at 5 - 1 = 4.
TEST_F(RaycastTest, ARayStartingInsideAShapeSkipsItAndFindsTheNextOne) {
    Sphere("inner", {0, 0, 0}, 2.0f);
    Box("room", {0, 0, 0}, {1, 1, 1}, true);
    SphereCollider& wall = Sphere("wall", {0, 0, 5}, 1.0f);
    const RayHit hit = PhysicsOf().Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
}

TEST_F(RaycastTest, LimitsAndMasks) {
    SphereCollider& target = Sphere("target", {0, 0, 10}, 1.0f);
    // Its surface is at 4, in front of the target's at 9, so it hides the target from a ray whose
    // mask includes its layer.
    Sphere("trigger", {0, 0, 5}, 1.0f, true);
    target.GetEntity().SetLayer(8);
    auto& p = PhysicsOf();
    const LayerMask only8 = LayerMask::Of(8);
    // The trigger is hit unless the mask leaves it out.
    EXPECT_EQ(p.Raycast({0, 0, 0}, {0, 0, 1}).collider->GetEntity().Name(), "trigger");
    EXPECT_EQ(p.Raycast({0, 0, 0}, {0, 0, 1}, INF, only8).collider, &target);
    // No collider here is on layer 9, so even an unlimited ray finds nothing.
    EXPECT_FALSE(p.Raycast({0, 0, 0}, {0, 0, 1}, INF, LayerMask::Of(9)));
    // The surface is at 9: just below is a miss, at it a hit.
    EXPECT_FALSE(p.Raycast({0, 0, 0}, {0, 0, 1}, 8.999f, only8));
    EXPECT_TRUE(p.Raycast({0, 0, 0}, {0, 0, 1}, 9.0f, only8));
    // Far away, without a limit: the ray reaches the whole world.
    target.GetTransform().SetPosition({0, 0, 50000});
    const RayHit far = p.Raycast({0, 0, 0}, {0, 0, 1}, INF, only8);
    ASSERT_TRUE(far);
    // Near 50000 neighbouring floats are about 0.004 apart, so the tolerance is wider than in the
    // short casts.
    EXPECT_NEAR(far.distance, 49999.0f, 0.01f);
    // No limit still means forwards only: the target behind the origin is not found.
    EXPECT_FALSE(p.Raycast({0, 0, 0}, {0, 0, -1}, INF, only8));
}

TEST_F(RaycastTest, SeesMovesAndLayerChangesMadeEarlierInTheFrame) {
    SphereCollider& s = Sphere("s", {0, 0, 10}, 1.0f);
    auto& p = PhysicsOf();
    ASSERT_TRUE(p.Raycast({0, 0, 0}, {0, 0, 1}));
    s.GetTransform().SetPosition({0, 5, 10});
    // At y 5 the sphere covers y 4 to 6, clear of the ray along y 0. A hit would mean the query
    // used the old position.
    EXPECT_FALSE(p.Raycast({0, 0, 0}, {0, 0, 1}));
    s.GetTransform().SetPosition({0, 0, 3});
    ASSERT_TRUE(p.Raycast({0, 0, 0}, {0, 0, 1}));
    s.GetEntity().SetLayer(4);  // alone, with no move
    EXPECT_FALSE(p.Raycast({0, 0, 0}, {0, 0, 1}, INF, LayerMask::Of(0)));
    const RayHit hit = p.Raycast({0, 0, 0}, {0, 0, 1}, INF, LayerMask::Of(4));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);
    // The surface moves from 3 - 1 = 2 to 3 - 2 = 1, so a changed size must reach the next query
    // as a move does.
    s.SetRadius(2.0f);
    EXPECT_NEAR(p.Raycast({0, 0, 0}, {0, 0, 1}).distance, 1.0f, 1e-5f);
}

// A query hands over only what changed since the last one: moves of an
// ancestor, of a body's entity, colliders added, disabled and enabled again,
// and a collider moved out of and back into physics, each seen at the next query.
TEST_F(RaycastTest, SeesEveryKindOfChangeBetweenQueries) {
    auto& p = PhysicsOf();
    // Neighbours that never change, 3 apart with radius 1 so that none overlap. The last check of
    // the test confirms that one of them is still found after the others' changes.
    for (int i = 0; i < 20; ++i)
        Sphere("still " + std::to_string(i), {100.0f + 3.0f * static_cast<float>(i), 0, 0}, 1.0f);
    Entity& parent = Make("parent", {0, 0, 0});
    SphereCollider& child = Sphere("child", {0, 0, 10}, 1.0f);
    child.GetTransform().SetParent(&parent.GetTransform());
    SphereCollider& carried = Sphere("carried", {0, 50, 10}, 1.0f);
    carried.GetEntity().AddComponent<RigidBody>().isKinematic = true;
    ASSERT_EQ(p.Raycast({0, 0, 0}, {0, 0, 1}).collider, &child);

    parent.GetTransform().SetPosition({0, 0, 5});  // the child moves with it
    // The child's own position was not written: 10 + 5 puts its centre at 15 and its surface at
    // 14.
    EXPECT_NEAR(p.Raycast({0, 0, 0}, {0, 0, 1}).distance, 14.0f, 1e-5f);
    // Lifts the child off the ray, so that from here on only the carried and added spheres can be
    // hit.
    parent.GetTransform().SetPosition({0, 20, 0});
    carried.GetTransform().SetPosition({0, 0, 4});  // a body's solid moves with its body
    EXPECT_EQ(p.Raycast({0, 0, 0}, {0, 0, 1}).collider, &carried);

    carried.SetEnabled(false);
    EXPECT_FALSE(p.Raycast({0, 0, 0}, {0, 0, 1}));
    SphereCollider& added = Sphere("added", {0, 0, 7}, 1.0f);
    EXPECT_EQ(p.Raycast({0, 0, 0}, {0, 0, 1}).collider, &added);
    carried.SetEnabled(true);
    // Enabled again, its surface at 3 is once more in front of the added sphere's at 6.
    EXPECT_EQ(p.Raycast({0, 0, 0}, {0, 0, 1}).collider, &carried);

    // A position that is not finite takes the collider out of the queries and logs one error; the
    // ray then reaches the sphere behind it. The next finite position brings it back without any
    // other call.
    carried.GetTransform().SetPosition({0, NaN, 4});
    EXPECT_EQ(p.Raycast({0, 0, 0}, {0, 0, 1}).collider, &added);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    carried.GetTransform().SetPosition({0, 0, 2});
    EXPECT_EQ(p.Raycast({0, 0, 0}, {0, 0, 1}).collider, &carried);
    EXPECT_EQ(p.Raycast({100, 0, -10}, {0, 0, 1}).collider->GetEntity().Name(), "still 0");
}

// Values that are not finite, other than an infinite length, and negative lengths are mistakes and
// log one error. A direction too short to normalise, a length of 0 and an empty mask are legal
// questions whose answer is no hit, so they log nothing.
TEST_F(RaycastTest, BadAndDegenerateInputGivesNoHitAndOneErrorOnlyForMistakes) {
    Sphere("s", {0, 0, 3}, 1.0f);
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        float distance;
        LayerMask mask;
        std::size_t errors;
    };
    const Case cases[] = {
        {"NaN origin", {NaN, 0, 0}, {0, 0, 1}, INF, LayerMask::Everything(), 1},
        {"infinite origin", {0, -INF, 0}, {0, 0, 1}, INF, LayerMask::Everything(), 1},
        {"NaN direction", {0, 0, 0}, {0, NaN, 1}, INF, LayerMask::Everything(), 1},
        {"infinite direction", {0, 0, 0}, {0, 0, INF}, INF, LayerMask::Everything(), 1},
        {"NaN distance", {0, 0, 0}, {0, 0, 1}, NaN, LayerMask::Everything(), 1},
        {"negative distance", {0, 0, 0}, {0, 0, 1}, -1.0f, LayerMask::Everything(), 1},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, INF, LayerMask::Everything(), 0},
        {"tiny direction", {0, 0, 0}, {0, 0, 1e-6f}, INF, LayerMask::Everything(), 0},
        {"zero length", {0, 0, 0}, {0, 0, 1}, 0.0f, LayerMask::Everything(), 0},
        {"mask 0", {0, 0, 0}, {0, 0, 1}, INF, LayerMask::Nothing(), 0},
    };
    for (const Case& c : cases) {
        // Counts are per case; without this the errors of earlier rows would add up.
        log.Clear();
        EXPECT_FALSE(PhysicsOf().Raycast(c.origin, c.direction, c.distance, c.mask)) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.name;
    }
}

using OverlapTest = PhysicsTest;

// Results come in rising InstanceId, here the order of creation, so whole vectors can be compared
// without sorting.
TEST_F(OverlapTest, FindsEveryOverlappingColliderByInstanceIdIncludingTriggers) {
    SphereCollider& a = Sphere("a", {0, 0, 0}, 1.0f);
    BoxCollider& b = Box("b", {3, 0, 0}, {2, 2, 2}, true);
    Sphere("far", {10, 0, 0}, 1.0f);
    SphereCollider& c = Sphere("c", {0, 3, 0}, 0.5f);
    // Touching counts: the box's face is at 2, c's surface at 2.5.
    const std::vector<Collider*> found = PhysicsOf().OverlapSphere({1, 0, 0}, 1.0f);
    EXPECT_EQ(found, (std::vector<Collider*>{&a, &b}));
    EXPECT_EQ(PhysicsOf().OverlapSphere({0, 1.5f, 0}, 1.0f), (std::vector<Collider*>{&a, &c}));
    // From y 1.5 the nearest surface is a's top at y 1, which is 0.5 away, so 0.499 just misses
    // it.
    EXPECT_EQ(PhysicsOf().OverlapSphere({0, 1.5f, 0}, 0.499f), (std::vector<Collider*>{}));

    c.GetEntity().SetLayer(5);       // seen at once, without a step or a move
    std::vector<Collider*> out{&b};  // cleared first
    // This overload fills the caller's vector and returns the count. Sphere a overlaps as well,
    // but the mask leaves it out.
    EXPECT_EQ(PhysicsOf().OverlapSphere({0, 1.5f, 0}, 1.0f, out, LayerMask::Of(5)), 1u);
    EXPECT_EQ(out, (std::vector<Collider*>{&c}));
    // A radius of 0 tests the point.
    EXPECT_EQ(PhysicsOf().OverlapSphere({3.9f, 0.9f, 0.9f}, 0.0f), (std::vector<Collider*>{&b}));
}

TEST_F(OverlapTest, SeesMovesOfTheFrameAndRotatedBoxes) {
    BoxCollider& box = Box("box", {0, 0, 0}, {4, 0.5f, 0.5f});
    EXPECT_TRUE(PhysicsOf().OverlapSphere({0, 1.8f, 0}, 0.1f).empty());
    box.GetTransform().Rotate({0, 0, 90});
    // Lying flat, the box ends at y 0.25. Turned, its half length of 2 points up and covers y 1.8.
    EXPECT_EQ(PhysicsOf().OverlapSphere({0, 1.8f, 0}, 0.1f).size(), 1u);
    // After the turn the box's own x axis points along world y, so the space is named to move it
    // sideways.
    box.GetTransform().Translate({5, 0, 0}, Space::World);
    EXPECT_TRUE(PhysicsOf().OverlapSphere({0, 1.8f, 0}, 0.1f).empty());
}

// Unlike a ray's length, an infinite radius is an error here. The sphere sits at the query's
// centre, so the mask 0 row comes back empty because of its mask alone.
TEST_F(OverlapTest, BadInputFindsNothingWithOneError) {
    Sphere("s", {0, 0, 0}, 1.0f);
    struct Case {
        const char* name;
        Vector3 center;
        float radius;
        LayerMask mask;
        std::size_t errors;
    };
    const Case cases[] = {
        {"NaN centre", {NaN, 0, 0}, 1.0f, LayerMask::Everything(), 1},
        {"infinite centre", {0, INF, 0}, 1.0f, LayerMask::Everything(), 1},
        {"NaN radius", {0, 0, 0}, NaN, LayerMask::Everything(), 1},
        {"infinite radius", {0, 0, 0}, INF, LayerMask::Everything(), 1},
        {"negative radius", {0, 0, 0}, -0.5f, LayerMask::Everything(), 1},
        {"mask 0", {0, 0, 0}, 1.0f, LayerMask::Nothing(), 0},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_TRUE(PhysicsOf().OverlapSphere(c.center, c.radius, c.mask).empty()) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.name;
    }
}

}  // namespace
}  // namespace platform::test3d
