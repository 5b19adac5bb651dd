// The broadphase tree stays shallow however its colliders come: a scene listed
// in order (which one-by-one insertion turns into a deep tree) and colliders
// that keep moving without any body (so that Bullet's own step, and its upkeep
// of the tree, never runs). The queries find the same colliders either way.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/bullet/bullet_world.h"
#include "tests/physics/physics_fixture.h"

namespace platform::test3d {
namespace {

int Depth(Physics& physics) {
    const btDbvtBroadphase& tree = physics.Backend().Broadphase();
    return std::max(btDbvt::maxdepth(tree.m_sets[0].m_root),
                    btDbvt::maxdepth(tree.m_sets[1].m_root));
}

using BroadphaseUpkeepTest = PhysicsTest;

TEST_F(BroadphaseUpkeepTest, ACollidersListedInOrderAndMovingForeverKeepAShallowTree) {
    constexpr int SIDE = 64;
    std::vector<Transform*> moving;
    for (int i = 0; i < SIDE * SIDE; ++i) {
        Entity& e = world.CreateEntity("c");
        e.GetTransform().SetPosition(
            {2.0f * static_cast<float>(i % SIDE), 0.0f, 2.0f * static_cast<float>(i / SIDE)});
        e.AddComponent<SphereCollider>().radius = 0.5f;
        moving.push_back(&e.GetTransform());
    }
    Frames(1);
    const int limit = static_cast<int>(3.0 * std::log2(SIDE * SIDE));
    EXPECT_LE(Depth(PhysicsOf()), limit);
    for (int frame = 0; frame < 60; ++frame) {
        for (std::size_t i = 0; i < moving.size(); i += 3) {
            Vector3 p = moving[i]->Position();
            p.x += (frame % 20 < 10) ? 0.3f : -0.3f;
            moving[i]->SetPosition(p);
        }
        Frames(1);
    }
    EXPECT_LE(Depth(PhysicsOf()), limit);
    // A collider in the middle of the grid is found where it stands.
    const Vector3 probe =
        moving[static_cast<std::size_t>(SIDE * (SIDE / 2) + SIDE / 2 + 1)]->Position();
    EXPECT_EQ(PhysicsOf().OverlapSphere(probe, 0.1f).size(), 1u);
}

}  // namespace
}  // namespace platform::test3d
