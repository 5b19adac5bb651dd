/*
 * Places 3D colliders in a world, collects the picture content from above and checks the outlines
 * left once height is dropped. World x stays x, and world z becomes the y of the recorded points.
 * Legend colours separate solid colliders from triggers, and the legend itself is checked for the
 * layers that drew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/picture/picture_content.h"
#include "tests/picture/collider_layer_fixture.h"

namespace platform {
namespace {

class ColliderLayer3DTest : public ColliderLayerFixture {
  protected:
    // Fixes the plane for this file and hides the base overload that takes one.
    PictureContent Collect() { return ColliderLayerFixture::Collect(PicturePlane::TopDownXZ); }
};

TEST_F(ColliderLayer3DTest, SpheresAndBoxesShowTheirShadowsToScale) {
    Entity& ball = world.CreateEntity("Ball");
    ball.GetTransform().SetPosition({4.0f, 1.0f, 2.0f});
    ball.GetTransform().SetLocalScale({1.0f, 3.0f, 2.0f});
    SphereCollider& sphere = ball.AddComponent<SphereCollider>();
    sphere.radius = 0.5f;
    sphere.center = {0.0f, 0.0f, 1.0f};  // scaled: 2 units along z
    Entity& wall = world.CreateEntity("Wall");
    wall.GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    wall.AddComponent<BoxCollider>().size = {4.0f, 1.0f, 2.0f};  // turned: 2 along x, 4 along z
    Entity& area = world.CreateEntity("Area");
    area.AddComponent<SphereCollider>().isTrigger = true;

    const PictureContent content = Collect();
    const auto circles = Outlines(content, PictureShapeKind::Circle, Of("colliders"));
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->points[0].x, 4.0f, 1e-4f);
    // This y is world z: 2 + 1 * 2 = 4, while the ball's height of 1 plays no part.
    EXPECT_NEAR(circles[0]->points[0].y, 4.0f, 1e-4f);
    // The largest scale is 3 on y, the axis the view drops, and it still counts: 0.5 * 3 = 1.5.
    EXPECT_NEAR(circles[0]->radius, 1.5f, 1e-4f);  // by the largest scale

    const auto boxes = Outlines(content, PictureShapeKind::Polygon, Of("colliders"));
    ASSERT_EQ(boxes.size(), 1u);
    Vector2 min(1e9f, 1e9f), max(-1e9f, -1e9f);
    for (const Vector2& p : boxes[0]->points) {
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    EXPECT_NEAR(min.x, -1.0f, 1e-4f);
    EXPECT_NEAR(max.x, 1.0f, 1e-4f);
    EXPECT_NEAR(min.y, -2.0f, 1e-4f);
    EXPECT_NEAR(max.y, 2.0f, 1e-4f);

    // The area keeps its default radius, so just the presence of its circle is checked.
    EXPECT_EQ(Outlines(content, PictureShapeKind::Circle, Of("triggers")).size(), 1u);
    EXPECT_EQ(LegendTexts(content), (std::vector<std::string>{"colliders", "triggers"}));
}

TEST_F(ColliderLayer3DTest, CollidersOutOfPhysicsAreNotDrawn) {
    world.CreateEntity("Off").AddComponent<SphereCollider>().SetEnabled(false);
    Entity& hidden = world.CreateEntity("Hidden");
    hidden.AddComponent<BoxCollider>();
    // Here the entity is inactive while its collider stays enabled.
    hidden.SetActive(false);
    world.CreateEntity("Flat").AddComponent<BoxCollider>().size = {1.0f, 0.0f, 1.0f};
    world.CreateEntity("Point").AddComponent<SphereCollider>().radius = -1.0f;
    const PictureContent content = Collect();
    EXPECT_TRUE(content.world.Shapes().empty());
    // A layer that draws nothing gets no legend line either.
    EXPECT_TRUE(content.legend.empty());
}

}  // namespace
}  // namespace platform
