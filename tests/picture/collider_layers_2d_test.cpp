/*
 * Places 2D colliders in a world, collects the picture content on the XY plane and compares the
 * recorded outlines with sizes worked out by hand. Shapes are told apart by their layer's legend
 * colour, so solid colliders and triggers can be checked separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/picture/picture_content.h"
#include "tests/picture/collider_layer_fixture.h"

namespace platform {
namespace {

class ColliderLayer2DTest : public ColliderLayerFixture {
  protected:
    // Hides the base overload that takes a plane, so the tests here collect on XY without naming
    // it.
    PictureContent Collect() { return ColliderLayerFixture::Collect(PicturePlane::PlaneXY); }
};

TEST_F(ColliderLayer2DTest, CirclesAndBoxesInTheXYPlane) {
    Entity& ball = world.CreateEntity("Ball");
    ball.GetTransform().SetPosition({3.0f, -1.0f, 0.0f});
    ball.GetTransform().SetLocalScale({2.0f, 0.5f, 1.0f});
    CircleCollider2D& circle = ball.AddComponent<CircleCollider2D>();
    circle.radius = 1.0f;
    circle.offset = {0.5f, 0.0f};  // scaled: 1 unit along x
    Entity& crate = world.CreateEntity("Crate");
    crate.GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    BoxCollider2D& box = crate.AddComponent<BoxCollider2D>();
    box.size = {4.0f, 2.0f};  // turned: 2 along x, 4 along y
    box.isTrigger = true;

    const PictureContent content = Collect();
    const auto circles = Outlines(content, PictureShapeKind::Circle, Of("2D colliders"));
    ASSERT_EQ(circles.size(), 1u);
    // The offset is scaled before it is added: 3 + 0.5 * 2 = 4.
    EXPECT_NEAR(circles[0]->points[0].x, 4.0f, 1e-4f);
    EXPECT_NEAR(circles[0]->points[0].y, -1.0f, 1e-4f);
    EXPECT_NEAR(circles[0]->radius, 2.0f, 1e-4f);  // by the larger scale

    const auto boxes = Outlines(content, PictureShapeKind::Polygon, Of("2D triggers"));
    ASSERT_EQ(boxes.size(), 1u);
    // The bounds start inside out, so the first corner replaces both.
    Vector2 min(1e9f, 1e9f), max(-1e9f, -1e9f);
    for (const Vector2& p : boxes[0]->points) {
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    // Half of the turned 2 by 4 box lies on each side of the origin.
    EXPECT_NEAR(min.x, -1.0f, 1e-4f);
    EXPECT_NEAR(max.x, 1.0f, 1e-4f);
    EXPECT_NEAR(min.y, -2.0f, 1e-4f);
    EXPECT_NEAR(max.y, 2.0f, 1e-4f);
}

TEST_F(ColliderLayer2DTest, CollidersOutOfPhysicsAreNotDrawn) {
    world.CreateEntity("Off").AddComponent<CircleCollider2D>().SetEnabled(false);
    world.CreateEntity("Flat").AddComponent<BoxCollider2D>().size = {1.0f, 0.0f};
    world.CreateEntity("Point").AddComponent<CircleCollider2D>().radius = 0.0f;
    const PictureContent content = Collect();
    // Entity marks are off in the fixture, so a shape here could come from a collider.
    EXPECT_TRUE(content.world.Shapes().empty());
}

}  // namespace
}  // namespace platform
