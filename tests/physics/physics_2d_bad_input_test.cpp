// Bad input to 2D physics: no crash, a defined result, one logged error where a
// designer made the mistake.

#include <limits>
#include <string>
#include <vector>

#include "tests/physics/physics_2d_fixture.h"

namespace platform::test {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

class BadInput2DTest : public Physics2DTest {};

TEST_F(BadInput2DTest, RaysAndCirclesThatAreNotNumbersAreRefusedWithOneError) {
    Circle("target", {3, 0}, 1.0f);
    const std::string badRay =
        "Physics2D.Raycast: the origin and the direction must be finite; the ray hits nothing.";
    const std::string badDistance =
        "Physics2D.Raycast: the distance must not be negative or NaN; the ray hits nothing.";
    struct RayCase {
        const char* name;
        Raycast2DQuery query;
        std::string error;
    };
    // The first four rows leave the distance at its default, so only the origin or the direction
    // can be at fault.
    const RayCase rays[] = {
        {"NaN origin", {{NaN, 0}, {1, 0}}, badRay},
        {"infinite origin", {{-INF, 0}, {1, 0}}, badRay},
        {"NaN direction", {{0, 0}, {1, NaN}}, badRay},
        {"infinite direction", {{0, 0}, {INF, 0}}, badRay},
        {"NaN distance", {{0, 0}, {1, 0}, NaN}, badDistance},
        {"negative distance", {{0, 0}, {1, 0}, -1.0f}, badDistance},
    };
    for (const RayCase& c : rays) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_FALSE(physics().Raycast(c.query));
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error});
    }

    const std::string badCenter =
        "Physics2D.OverlapCircle: the centre must be finite; nothing overlaps.";
    const std::string badRadius =
        "Physics2D.OverlapCircle: the radius must be finite and not negative; nothing overlaps.";
    struct CircleCase {
        const char* name;
        Circle2DQuery query;
        std::string error;
    };
    const CircleCase circles[] = {
        {"NaN centre", {{3, NaN}, 1.0f}, badCenter},
        {"negative radius", {{3, 0}, -0.5f}, badRadius},
        {"NaN radius", {{3, 0}, NaN}, badRadius},
        {"infinite radius", {{3, 0}, INF}, badRadius},
    };
    for (const CircleCase& c : circles) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // Starts with one null entry, so an empty vector afterwards proves that the refused query
        // clears old results rather than merely adding none.
        std::vector<Collider2D*> out{nullptr};
        EXPECT_EQ(physics().OverlapCircleEvery(c.query, out), 0u);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(physics().OverlapCircle(c.query), nullptr);
        // Two equal errors are expected because both forms of the query were called, and each logs
        // its own refusal.
        EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{c.error, c.error}));
    }
}

TEST_F(BadInput2DTest, ABadShapeIsLoggedOnceAndLeavesPhysicsUntilMended) {
    const std::string badRadius =
        "CircleCollider2D radius must be a finite number above 0; the collider takes no part in "
        "physics until it is mended.";
    const std::string badSize =
        "BoxCollider2D size must be finite and above 0 on both sides; the collider takes no part "
        "in physics until it is mended.";
    auto& circle = Circle("circle", {0, 0}, 1.0f, true);
    auto& box = Box("box", {0, 5}, {1, 1});
    Listen(circle, "C");
    // The visitor spans x from 0.4 to 0.6: inside the circle of radius 1, yet clear of the origin,
    // so the point queries at the origin below can find only the circle.
    Circle("visitor", {0.5f, 0}, 0.1f);
    Frames(1);
    ASSERT_EQ(journal.size(), 1u);

    // Each pass adds one leave and one enter, so three radii after the first enter make the 1 + 3
    // * 2 = 7 journal lines compared at the end.
    for (float radius : {0.0f, -1.0f, NaN}) {
        SCOPED_TRACE(radius);
        log.Clear();
        circle.SetRadius(radius);
        // No frame has run since the radius changed, so the query itself must take the change in.
        // The two frames that follow must not log the error again.
        EXPECT_NE(physics().OverlapCircle({0, 0}, 0.0f), &circle);
        Frames(2);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{badRadius});
        // NaN is unequal to itself, so the second half of the condition is what accepts a kept NaN
        // radius.
        EXPECT_TRUE(circle.radius == radius || (radius != radius && circle.radius != circle.radius))
            << "the designer's value is kept as it is";
        circle.SetRadius(1.0f);
        EXPECT_EQ(physics().OverlapCircle({0, 0}, 0.0f), &circle);
        // Lets the new enter reach the journal before the next pass takes the circle out again.
        Frames(1);
    }
    // Out of physics, the pair ended; back in, it began again.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"C enter visitor", "C leave visitor", "C enter visitor",
                                        "C leave visitor", "C enter visitor", "C leave visitor",
                                        "C enter visitor"}));

    log.Clear();
    box.SetSize({1, -1});
    // The ray starts above the circle and points up, so only the box, which spans y from 4.5 to
    // 5.5 when its size is good, can be in its way.
    EXPECT_FALSE(physics().Raycast({0, 3}, {0, 1}));
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{badSize});
    box.SetSize({1, 1});
    EXPECT_TRUE(physics().Raycast({0, 3}, {0, 1}));
}

TEST_F(BadInput2DTest, ATransformThatIsNotFiniteTakesItsColliderOutUntilMended) {
    const std::string badPose =
        "The collider's transform is not finite; the collider takes no part in physics until it "
        "is mended.";
    auto& c = Circle("c", {0, 0}, 1.0f);
    MoveTo(c, {NaN, 0});
    // The wide radius of 5 shows that the collider is gone altogether and not left at its last
    // good place around the origin.
    EXPECT_FALSE(physics().OverlapCircle({0, 0}, 5.0f));
    Frames(2);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{badPose});
    MoveTo(c, {1, 0});
    // Centred at x = 1 with radius 1, the circle reaches back to the origin, so finding it shows
    // that it came back at the new place.
    EXPECT_EQ(physics().OverlapCircle({0, 0}, 0.5f), &c);
    // The log has not been cleared since the bad move, so a count of 1 also shows that the
    // recovery logged nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(BadInput2DTest, ABodyWithABadPoseOrMassKeepsTheWorldRunning) {
    const std::string badMass =
        "RigidBody2D mass must be a finite number above 0; a mass of 1 is used.";
    const std::string badPose =
        "The rigid body's transform is not finite; the body takes no part in physics until it is "
        "mended.";
    auto& c = Circle("c", {0, 0}, 0.5f);
    auto& body = c.GetEntity().AddComponent<RigidBody2D>();
    // Written straight to the field, so the error can come only when the frame below reads the
    // mass. The body keeps this mass for the rest of the test, and the later checks show that its
    // error is not repeated.
    body.mass = -2.0f;
    Frames(1);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{badMass});

    log.Clear();
    MoveTo(c, {0, NaN});
    Frames(3);
    // Body and collider share the bad transform, but only the body's message is expected, once
    // over three frames.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{badPose});
    EXPECT_FALSE(physics().OverlapCircle({0, 0}, 5.0f));

    log.Clear();
    body.SetVelocity({NaN, 0});
    body.SetAngularVelocity(INF);
    // Each setter reports its bad value at the call, without waiting for a frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    MoveTo(c, {0, 0});
    // Mending the place is enough for a query to find the collider again, with no frame between,
    // even though both velocity setters were given bad values.
    EXPECT_TRUE(physics().OverlapCircle({0, 0}, 0.1f));
}

TEST_F(BadInput2DTest, StepsAndGravityThatAreNotNumbersAreRefused) {
    auto& c = Circle("c", {0, 0}, 0.5f);
    c.GetEntity().AddComponent<RigidBody2D>();
    // Each of the three refused steps logs one error, and y must stay exactly 0 because none of
    // them may let gravity move the body.
    for (float seconds : {NaN, -0.1f, INF})
        physics().Step(seconds);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(c.GetTransform().Position().y, 0.0f);
    physics().SetGravity({0, NaN});
    // A refused vector leaves the earlier gravity in force, here -9.81.
    EXPECT_EQ(physics().Gravity().y, -9.81f);
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

TEST_F(BadInput2DTest, AZeroScaleIsNoErrorButLeavesNothingToHit) {
    auto& c = Circle("c", {0, 0}, 0.5f);
    // Zero in x and y shrinks the circle to nothing, which counts as a valid state: queries miss
    // it, and restoring the scale brings it back without an error in the log.
    c.GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(physics().OverlapCircle({0, 0}, 1.0f));
    c.GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_TRUE(physics().OverlapCircle({0, 0}, 1.0f));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(BadInput2DTest, AnUnknownLayerNameMakesAMaskThatHitsNothing) {
    Circle("c", {3, 0}, 0.5f);
    const LayerMask mask = world.GetLayers().GetMask({"NoSuchLayer"});
    // The circle spans x from 2.5 to 3.5, right on the ray's path, so the miss is down to the
    // mask. An infinite distance is allowed, unlike NaN or a negative one, so the single error
    // belongs to the unknown layer name.
    EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, INF, mask));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace platform::test
