// 2D ray casts and circle overlaps.

#include <cmath>
#include <vector>

#include "tests/physics/physics_2d_fixture.h"

namespace platform::test {
namespace {

// The scene lies along the x axis: a box from x = 2.5 to 3.5 on the default layer, and behind it a
// circle from x = 9 to 11 on layer 8. A ray from the origin towards +x meets near_ first and
// reaches far_ only when near_ is masked out, moved or gone.
class Query2DTest : public Physics2DTest {
  protected:
    void SetUp() override {
        world.GetLayers().SetName(8, "Enemy");
        near_ = &Box("near", {3, 0}, {1, 2});
        far_ = &Circle("far", {10, 0}, 1.0f);
        far_->GetEntity().SetLayer(8);
    }
    BoxCollider2D* near_ = nullptr;
    CircleCollider2D* far_ = nullptr;
};

TEST_F(Query2DTest, ARayReportsTheFirstShapeItMeets) {
    // The direction has length 2. Without normalising, the distance to the face at x = 2.5 would
    // come out as 1.25.
    const RayHit2D hit = physics().Raycast({0, 0.5f}, {2, 0}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near_);
    EXPECT_EQ(hit.transform, &near_->GetTransform());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);  // the direction is normalised
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    // The share of the maximum length: 2.5 of 20 is 0.125.
    EXPECT_NEAR(hit.fraction, 2.5f / 20.0f, 1e-6f);
}

TEST_F(Query2DTest, MasksAndLimitsChooseWhatTheRayMayHit) {
    const LayerMask enemy = world.GetLayers().GetMask({"Enemy"});
    struct Case {
        const char* name;
        float distance;
        LayerMask mask;
        const Collider2D* expected;
        float expectedDistance;
    };
    // The limit is inclusive: 2.49 misses the face at 2.5, while exactly 2.5 hits it. The ray
    // masked to the enemy layer passes through the box and meets the circle at 10 - 1 = 9.
    const Case cases[] = {
        {"everything", math::INFINITY_F, LayerMask::Everything(), near_, 2.5f},
        {"enemy layer only", math::INFINITY_F, enemy, far_, 9.0f},
        {"default layer only", math::INFINITY_F, LayerMask::Of(0), near_, 2.5f},
        {"just short of the box", 2.49f, LayerMask::Everything(), nullptr, 0.0f},
        {"just reaching the box", 2.5f, LayerMask::Everything(), near_, 2.5f},
        {"enemy, too short", 8.9f, enemy, nullptr, 0.0f},
        {"mask of no layer", math::INFINITY_F, LayerMask::Nothing(), nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RayHit2D hit = physics().Raycast({0, 0}, {1, 0}, c.distance, c.mask);
        EXPECT_EQ(hit.collider, c.expected);
        if (c.expected != nullptr) {
            EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-5f);
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(Query2DTest, ARayWithoutLimitReachesTheWholeWorld) {
    auto& remote = Circle("remote", {0, 50000}, 1.0f);
    const RayHit2D hit = physics().Raycast({0, 0}, {0, 1});
    EXPECT_EQ(hit.collider, &remote);
    // Floats near 50000 lie about 0.004 apart, hence the wider tolerance.
    EXPECT_NEAR(hit.distance, 49999.0f, 0.01f);
    // A distance divided by an infinite length is 0.
    EXPECT_EQ(hit.fraction, 0.0f);
}

TEST_F(Query2DTest, ARayStartingInsideAShapeReportsItAtDistanceZero) {
    auto& rotated = Box("rotated", {0, 5}, {2, 2});
    rotated.GetTransform().SetRotation(Quaternion::Euler(0, 0, 30));
    struct Case {
        const char* name;
        Vector2 origin;
        Vector2 direction;
        float distance;
        const Collider2D* expected;
    };
    // The boundary counts as inside even for a ray pointing away, and a ray of length 0 acts as a
    // point test.
    const Case cases[] = {
        {"inside a circle", {10.5f, 0}, {1, 0}, 5.0f, far_},
        {"inside a box, pointing out", {3, 0.9f}, {0, 1}, 5.0f, near_},
        {"inside a rotated box", {0.3f, 5.3f}, {-1, 0}, 5.0f, &rotated},
        {"on the boundary", {2.5f, 0}, {-1, 0}, 5.0f, near_},
        {"length 0 inside", {3, 0}, {1, 0}, 0.0f, near_},
        {"length 0 outside", {0, 0}, {1, 0}, 0.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RayHit2D hit = physics().Raycast(c.origin, c.direction, c.distance);
        ASSERT_EQ(hit.collider, c.expected);
        if (c.expected == nullptr) continue;
        EXPECT_EQ(hit.distance, 0.0f);
        EXPECT_EQ(hit.point.x, c.origin.x);
        EXPECT_EQ(hit.point.y, c.origin.y);
        // No face was crossed, so the normal is the reverse of the ray: direction (0, 1) gives (0,
        // -1).
        EXPECT_NEAR(hit.normal.x, -c.direction.Normalized().x, 1e-6f);
        EXPECT_NEAR(hit.normal.y, -c.direction.Normalized().y, 1e-6f);
    }
}

TEST_F(Query2DTest, ARayMeetsARotatedBoxOnItsTurnedFace) {
    auto& diamond = Box("diamond", {0, 5}, {2, 2});
    diamond.GetTransform().SetRotation(Quaternion::Euler(0, 0, 45));
    // The ray runs 0.5 above the centre. There the turned face is at x = 0.5 - 1.414 = -0.914; an
    // unturned box would be hit at -1.
    const RayHit2D hit = physics().Raycast({-5, 5.5f}, {1, 0});
    ASSERT_EQ(hit.collider, &diamond);
    // The corner points at -x, at x = -sqrt(2); at y = +0.5 the face with normal (-1, 1)/sqrt(2).
    EXPECT_NEAR(hit.point.x, -std::sqrt(2.0f) + 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-4f);
}

TEST_F(Query2DTest, AZeroDirectionHitsNothingWithoutComplaint) {
    // The origin is inside near_, yet a zero direction hits nothing, unlike the ray of length 0
    // with a proper direction.
    EXPECT_FALSE(physics().Raycast({3, 0}, {0, 0}));
    EXPECT_FALSE(physics().Raycast({0, 0}, {1e-6f, 0}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(Query2DTest, QueriesSeeMovesAndChangesMadeEarlierInTheFrame) {
    Entity& parent = Place("parent", {0, 0});
    auto& child = Circle("child", {0, 20}, 0.5f);
    child.GetTransform().SetParent(&parent.GetTransform());
    const Vector2 probe{5, 20};
    // Asked before the move, so the next query has to notice that the answer changed.
    EXPECT_FALSE(physics().OverlapCircle(probe, 0.1f));

    parent.GetTransform().SetPosition({5, 0, 0});  // moves the child's world position
    EXPECT_EQ(physics().OverlapCircle(probe, 0.1f), &child);

    MoveTo(*near_, {-30, 0});
    EXPECT_EQ(physics().Raycast({0, 0}, {1, 0}).collider, far_);

    child.SetRadius(0.05f);  // through the setter: seen at once
    // The child's centre is (5, 20): the gap of 0.3 is more than 0.05 + 0.1. With the old radius
    // of 0.5 it would still have been hit.
    EXPECT_FALSE(physics().OverlapCircle({5.3f, 20}, 0.1f));
    child.radius = 1.0f;  // direct write and a value-changed notice, as tools do
    child.OnValueChanged();
    EXPECT_EQ(physics().OverlapCircle({5.9f, 20}, 0.1f), &child);
}

TEST_F(Query2DTest, FieldsWrittenRightAfterAddingAColliderAreTheOnesItStartsWith) {
    Entity& e = Place("area", {0, 40});
    auto& area = e.AddComponent<CircleCollider2D>();
    // No notice follows these writes. The collider must still start with them rather than with its
    // defaults, so x = 2.9 lies inside.
    area.radius = 3.0f;
    area.isTrigger = true;
    EXPECT_EQ(physics().OverlapCircle({2.9f, 40}, 0.0f), &area);
    area.radius = 1.0f;  // from now on, a direct write waits for the step
    // The shape still has radius 3, because neither a setter nor a notice announced the 1.
    EXPECT_EQ(physics().OverlapCircle({2.9f, 40}, 0.0f), &area);
    Frames(1);
    EXPECT_FALSE(physics().OverlapCircle({2.9f, 40}, 0.0f));
}

TEST_F(Query2DTest, QueriesHitTriggersOnTheirLayers) {
    auto& zone = Circle("zone", {0, -10}, 1.0f, true);
    EXPECT_EQ(physics().Raycast({0, 0}, {0, -1}).collider, &zone);
    EXPECT_EQ(physics().OverlapCircle({0, -10}, 0.0f), &zone);
    EXPECT_FALSE(physics().OverlapCircle({0, -10}, 0.0f, LayerMask::Of(8)));
}

TEST_F(Query2DTest, OverlapCircleFindsEveryShapeItTouchesExactly) {
    auto& corner = Box("corner", {20, 0}, {2, 2});  // corner at (21, 1)
    auto& ring = Circle("ring", {22, 2}, 0.5f);
    // Distance from the centre (22, 2) to the box corner (21, 1); the cases try 0.001 on either
    // side.
    const float d = std::sqrt(2.0f);
    struct Case {
        const char* name;
        Vector2 center;
        float radius;
        std::vector<Collider2D*> expected;
    };
    const Case cases[] = {
        {"short of the box corner", {22, 2}, d - 0.001f, {&ring}},
        {"touching the box corner", {22, 2}, d + 0.001f, {&corner, &ring}},
        {"the centre point only", {20, 0}, 0.0f, {&corner}},
        {"nothing there", {30, 30}, 1.0f, {}},
        {"both sides of the origin", {3, 0}, 7.0f, {near_, far_}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Vectors compare in order, so this also fixes the sequence of the results: here the order
        // in which the colliders were created. The single query returns the first of them.
        EXPECT_EQ(physics().OverlapCircleEvery(c.center, c.radius), c.expected);
        EXPECT_EQ(physics().OverlapCircle(c.center, c.radius),
                  c.expected.empty() ? nullptr : c.expected.front());
    }
    // Filled beforehand to show that old entries are dropped; the return value is the new count.
    std::vector<Collider2D*> reused{far_, far_, far_};
    EXPECT_EQ(physics().OverlapCircleEvery(Circle2DQuery{{22, 2}, 0.1f}, reused), 1u);
    EXPECT_EQ(reused, (std::vector<Collider2D*>{&ring}));
}

TEST_F(Query2DTest, TheRadiusSettingIsReportedWithoutScaleWhileTheShapeIsScaled) {
    auto& c = Circle("scaled", {0, 30}, 0.5f);
    // With the x scale alone the radius would be 1, and the probe at 1.45 would miss.
    c.GetTransform().SetLocalScale({2, 3, 1});
    EXPECT_FLOAT_EQ(c.radius, 0.5f);
    EXPECT_FLOAT_EQ(c.Radius(), 0.5f);
    // The larger of the x and y scales applies: radius 1.5.
    EXPECT_EQ(physics().OverlapCircle({1.45f, 30}, 0.0f), &c);
    EXPECT_FALSE(physics().OverlapCircle({1.55f, 30}, 0.0f));
}

TEST_F(Query2DTest, AKeptHitTestsFalseOnceItsColliderIsDestroyed) {
    const RayHit2D hit = physics().Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    world.Destroy(near_->GetEntity());
    // Destroy() takes effect while frames run, unlike DestroyNow().
    Frames(2);
    // The same stored hit now tests false: it notices that its collider is gone, which a plain
    // pointer could not do.
    EXPECT_FALSE(hit);
    EXPECT_FALSE(hit.transform);
    EXPECT_THROW(hit.collider->Name(), MissingReference);
}

TEST_F(Query2DTest, DisabledAndInactiveCollidersAreNotFound) {
    far_->SetEnabled(false);
    // The origin is past the box, so only far_ could be hit.
    EXPECT_FALSE(physics().Raycast({5, 0}, {1, 0}));
    far_->SetEnabled(true);
    far_->GetEntity().SetActive(false);
    EXPECT_FALSE(physics().Raycast({5, 0}, {1, 0}));
    EXPECT_EQ(physics().ColliderCount(), 1u);
    world.DestroyNow(near_->GetEntity());
    EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}));
    EXPECT_EQ(physics().ColliderCount(), 0u);
}

}  // namespace
}  // namespace platform::test
