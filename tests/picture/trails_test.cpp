/*
 * Checks the position trails that PictureTrails records for followed entities while the world
 * steps. Each test first tells the service what to follow, then creates entities and steps the
 * world, and then reads the trails or the shapes CollectPictureContent makes from them. Mover
 * makes an entity's x equal to its number of updates, so the expected points can be read off
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/picture/picture_content.h"
#include "platform/picture/picture_trails.h"

namespace platform {
namespace {

// Moves its entity along x by one unit a frame.
struct Mover : Component {
    void OnUpdate() override {
        Transform& t = GetEntity().GetTransform();
        t.SetPosition(t.Position() + Vector3(1.0f, 0.0f, 0.0f));
    }
};

class TrailsTest : public ::testing::Test {
  protected:
    // Relies on world being declared before trails: members are built in that order, so the
    // service is fetched from a finished world.
    TrailsTest() : trails(world.GetService<PictureTrails>()) {}

    CaptureLogSink log;
    World world;
    PictureTrails& trails;
};

TEST_F(TrailsTest, FollowedEntitiesKeepTheirLastPositions) {
    trails.FollowNamePrefix("Bullet");
    trails.FollowTag("Missile");
    ASSERT_TRUE(trails.SetLength(3));
    Entity& bullet = world.CreateEntity("Bullet 7");
    bullet.AddComponent<Mover>();
    Entity& missile = world.CreateEntity("M");
    missile.SetTag("Missile");
    Entity& other = world.CreateEntity("Tank");
    other.AddComponent<Mover>();
    // Five updates take the bullet's x from 0 to 5; with a length of 3 the points 3, 4 and 5
    // remain, oldest first.
    world.Run(5, 0.02);

    const PictureTrails::Trail* trail = trails.TrailOf(bullet);
    ASSERT_NE(trail, nullptr);
    ASSERT_EQ(trail->points.size(), 3u);
    EXPECT_EQ(trail->points.front().x, 3.0f);
    EXPECT_EQ(trail->points.back().x, 5.0f);
    EXPECT_NE(trails.TrailOf(missile), nullptr);
    EXPECT_EQ(trails.TrailOf(other), nullptr);

    // Drawn as fading segments (two for each trail of three), the followed
    // entities marked as trailed.
    const PictureContent content = CollectPictureContent(world, PictureOptions{});
    int segments = 0;
    for (const PictureShape& s : content.world.Shapes())
        if (s.kind == PictureShapeKind::Line) ++segments;
    // The missile stands still, yet its repeated position is recorded on each step, so it adds two
    // segments just as the bullet does.
    EXPECT_EQ(segments, 4);
    EXPECT_EQ(content.legend.back().text, "trailed entity");

    // A shorter length keeps the newest positions.
    ASSERT_TRUE(trails.SetLength(2));
    // SetLength trims at once, without another step: 3, 4, 5 becomes 4, 5 in the trail already
    // pointed to.
    ASSERT_EQ(trail->points.size(), 2u);
    EXPECT_EQ(trail->points.front().x, 4.0f);
}

TEST_F(TrailsTest, TrailsEndWithTheirEntity) {
    trails.FollowNamePrefix("Bullet");
    Entity& bullet = world.CreateEntity("Bullet");
    bullet.AddComponent<Mover>();
    world.Run(2, 0.02);
    ASSERT_EQ(trails.Trails().size(), 1u);
    bullet.SetActive(false);
    world.Run(2, 0.02);
    EXPECT_EQ(trails.TrailOf(bullet)->points.size(), 2u);  // kept, not extended, while inactive
    world.Destroy(bullet);
    world.Step(0.02);
    EXPECT_TRUE(trails.Trails().empty());

    Entity& renamed = world.CreateEntity("Bullet 2");
    world.Step(0.02);
    ASSERT_NE(trails.TrailOf(renamed), nullptr);
    renamed.SetName("Shell");
    // The name is matched again on a step, not just when the entity is created, so renaming ends
    // the trail.
    world.Step(0.02);
    EXPECT_EQ(trails.TrailOf(renamed), nullptr);
}

TEST_F(TrailsTest, BadSettingsAreRefused) {
    trails.FollowNamePrefix("");
    trails.FollowTag("");
    // 1 and MAX_LENGTH + 1 lie just outside the two ends of the accepted range; a refused length
    // leaves the default.
    EXPECT_FALSE(trails.SetLength(1));
    EXPECT_FALSE(trails.SetLength(PictureTrails::MAX_LENGTH + 1));
    EXPECT_EQ(trails.Length(), PictureTrails::DEFAULT_LENGTH);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "PictureTrails cannot follow an empty name prefix; it is ignored.",
                  "PictureTrails cannot follow an empty tag; it is ignored.",
                  "PictureTrails length must be 2 to 10000 positions; 1 is ignored.",
                  "PictureTrails length must be 2 to 10000 positions; 10001 is ignored."}));
    // An empty prefix begins every name, so had it been accepted this entity would have a trail.
    world.CreateEntity("Anything");
    world.Step(0.02);
    EXPECT_TRUE(trails.Trails().empty());
}

}  // namespace
}  // namespace platform
