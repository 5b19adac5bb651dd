// The turret against real physics: trigger areas, line-of-sight rays and the
// whole event from an enemy's arrival to the turret folding up, in 3D and 2D.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/sphere_collider.h"
#include "tests/turret/turret_test_support.h"

namespace turret::testing {
namespace {

// Moves its entity along a world velocity every frame.
struct Walker : platform::Component {
    Vector3 velocity;
    void OnUpdate() override {
        GetTransform().Translate(velocity * GetWorld().GetTime().DeltaTime(),
                                 platform::Space::World);
    }
};

// A weapon whose every shot takes `damage` from the enemy it is fired at.
struct LethalWeapon : FakeWeapon {
    using FakeWeapon::Shoot;
    float damage = 40.0f;
    static void Describe(platform::TypeBuilder& t) {
        FakeWeapon::Describe(t);
        t.Field("damage", &LethalWeapon::damage);
    }
    void Shoot(const Ref<Entity>& target, const Vector3& direction,
               const Vector3& offset) override {
        FakeWeapon::Shoot(target, direction, offset);
        if (Entity* e = target.TryGet())
            if (auto* enemy = e->GetComponent<FakeEnemy>()) {
                enemy->life -= damage;
                if (enemy->life <= 0.0f) enemy->dead = true;
            }
    }
};

class BattleSceneTest : public TurretFixture {
  protected:
    Entity& Walking3D(const Vector3& from, const Vector3& velocity, float life = 100.0f) {
        Entity& e = Enemy(from, life);
        e.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
        e.AddComponent<Walker>().velocity = velocity;
        return e;
    }
    Entity& Walking2D(const Vector3& from, const Vector3& velocity, float life = 100.0f) {
        Entity& e = Enemy(from, life);
        e.AddComponent<platform::CircleCollider2D>().SetRadius(0.5f);
        e.AddComponent<Walker>().velocity = velocity;
        return e;
    }
    Entity& Wall(const Vector3& at, const Vector3& size, const std::string& tag = "Untagged") {
        Entity& wall = world.CreateEntity("Wall");
        wall.SetTag(tag);
        wall.GetTransform().SetPosition(at);
        wall.AddComponent<platform::BoxCollider>().SetSize(size);
        return wall;
    }
    // Frames until `done` holds, stepping at most `limit`; -1 when it never does.
    int StepUntil(const std::function<bool()>& done, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Step();
        }
        return done() ? limit : -1;
    }
    // The weapon template becomes lethal.
    static void Lethal(SuperTurret& t, World& world) {
        Entity& gun = world.CreateTemplate("Lethal gun");
        LethalWeapon& weapon = gun.AddComponent<LethalWeapon>();
        for (CannonInfo& c : t.cannons)
            c.weaponPrefab = weapon;
    }
    static void Sighted(SuperTurret& t) {
        t.visibilityLevel = VisibilityPrecissionLevel::Simple;
        t.layerMask = platform::LayerMask::Of(platform::Layers::DEFAULT);
    }
};

using S = StateID;

void ExpectTypicalEvent(BattleSceneTest& test, const Rig& rig, Entity& enemy,
                        const std::function<int(const std::function<bool()>&)>& stepUntil) {
    SuperTurret& t = *rig.turret;
    // 1-2: the enemy walks into the attack area and is listed.
    ASSERT_GE(stepUntil([&] { return !t.TargetsInAttackArea().empty(); }), 0);
    EXPECT_EQ(t.TargetsInAttackArea().front(), &enemy);
    // 3: chosen, then deploying.
    ASSERT_GE(stepUntil([&] { return rig.State() == S::Deploying; }), 0);
    EXPECT_EQ(t.Target(), &enemy);
    // 4-5: deployed, attacking with the controllers on; shots until it dies.
    ASSERT_GE(stepUntil([&] { return rig.State() == S::Attacking; }), 0);
    EXPECT_TRUE(rig.body->Enabled());
    ASSERT_GE(stepUntil([&] { return enemy.GetComponent<FakeEnemy>()->dead; }), 0);
    EXPECT_EQ(rig.Weapon(0)->shots.size(), 3U);  // 100 life, 40 a shot
    // 6: dropped, lost, the parts rest, the fold, idle again.
    ASSERT_GE(stepUntil([&] { return rig.State() == S::UnDeploying; }), 0);
    EXPECT_FALSE(t.Target());
    ASSERT_GE(stepUntil([&] { return rig.State() == S::Idle; }), 0);
    EXPECT_FALSE(rig.body->Enabled());
    EXPECT_EQ(rig.animation->phase, FakeAnimation::Folded);
    (void)test;
}

TEST_F(BattleSceneTest, TypicalEventIn3D) {
    Rig rig = Build({.animation = true}, [&](SuperTurret& t) {
        Lethal(t, world);
        Sighted(t);
    });
    Entity& enemy = Walking3D({-30.0f, 0.0f, 8.0f}, {5.0f, 0.0f, 0.0f});
    Plain({-20.0f, 0.0f, 8.0f}, "Untagged")
        .AddComponent<platform::SphereCollider>();  // not reported
    ExpectTypicalEvent(*this, rig, enemy,
                       [this](const std::function<bool()>& d) { return StepUntil(d); });
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BattleSceneTest, TypicalEventIn2D) {
    Rig rig = Build({.animation = true}, [&](SuperTurret& t) {
        Lethal(t, world);
        Sighted(t);
        t.mode = Mode::game2D;
    });
    Entity& enemy = Walking2D({-30.0f, 8.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
    ExpectTypicalEvent(*this, rig, enemy,
                       [this](const std::function<bool()>& d) { return StepUntil(d); });
    EXPECT_TRUE(Errors().empty());
}

TEST_F(BattleSceneTest, WalkingThroughBothAreasFillsAndEmptiesTheLists) {
    Rig rig = Build({}, [](SuperTurret& t) { t.hasTargetingArea = true; });
    SuperTurret& t = *rig.turret;
    Entity& enemy = Walking3D({-40.0f, 0.0f, 5.0f}, {10.0f, 0.0f, 0.0f});
    using List = std::vector<Entity*>;
    ASSERT_GE(StepUntil([&] { return !t.TargetsInTargetingArea().empty(); }), 0);
    EXPECT_EQ(Names(t.TargetsInAttackArea()), List{});
    ASSERT_GE(StepUntil([&] { return !t.TargetsInAttackArea().empty(); }), 0);
    EXPECT_EQ(Names(t.TargetsInTargetingArea()), List{});
    ASSERT_GE(StepUntil([&] { return t.TargetsInAttackArea().empty(); }), 0);
    EXPECT_EQ(Names(t.TargetsInTargetingArea()), List{&enemy});
    ASSERT_GE(StepUntil([&] { return t.TargetsInTargetingArea().empty(); }), 0);
    EXPECT_GT(enemy.GetTransform().Position().x, 19.0f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(BattleSceneTest, LeaveReportIsIgnoredWhileTheFirstColliderStillOverlaps) {
    Rig rig = Build();
    SuperTurret& t = *rig.turret;
    Entity& enemy = Enemy({0.0f, 0.0f, 9.0f});
    enemy.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
    auto& outer = enemy.AddComponent<platform::SphereCollider>();
    outer.SetRadius(0.5f);
    outer.SetCenter({0.0f, 0.0f, 3.0f});  // outside the attack area
    Step(2);
    ASSERT_EQ(Names(t.TargetsInAttackArea()), std::vector<Entity*>{&enemy});
    // The outer collider left long ago; a fresh leave of it changes nothing.
    t.TargetExitHandler(enemy, *t.attackArea);
    EXPECT_EQ(Names(t.TargetsInAttackArea()), std::vector<Entity*>{&enemy});
    enemy.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    Step(2);
    EXPECT_TRUE(t.TargetsInAttackArea().empty());
}

TEST_F(BattleSceneTest, UntaggedWallOccludesButATaggedEntityInTheWayDoesNot) {
    for (VisibilityPrecissionLevel level :
         {VisibilityPrecissionLevel::Simple, VisibilityPrecissionLevel::Detailed}) {
        SCOPED_TRACE(std::string(platform::EnumToName(level)));
        Rig rig = Build({}, [level](SuperTurret& t) {
            Sighted(t);
            t.visibilityLevel = level;
            t.debugMode = true;
        });
        SuperTurret& t = *rig.turret;
        Entity& target = Enemy({0.0f, 0.0f, 8.0f});
        target.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
        EXPECT_TRUE(t.IsTargetReady(target));
        Entity& wall = Wall({0.0f, 0.0f, 6.0f}, {4.0f, 4.0f, 0.2f});
        EXPECT_FALSE(t.IsTargetReady(target));
        EXPECT_EQ(t.targetStatus, "TARGET OCCLUDED");
        // A tagged entity struck first does not block the view, whatever lies behind it.
        Entity& friendInTheWay = Enemy({0.0f, 0.0f, 4.0f});
        friendInTheWay.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
        EXPECT_TRUE(t.IsTargetReady(target));
        world.DestroyNow(friendInTheWay);
        // A wall on a layer the mask leaves out does not count.
        wall.SetLayer(5);
        EXPECT_TRUE(t.IsTargetReady(target));
        world.DestroyNow(wall);
        world.DestroyNow(target);
    }
}

TEST_F(BattleSceneTest, DetailedFiresOnlyTheCannonsWithAClearRay) {
    Rig rig = Build({.cannons = 2}, [](SuperTurret& t) {
        Sighted(t);
        t.visibilityLevel = VisibilityPrecissionLevel::Detailed;
    });
    SuperTurret& t = *rig.turret;
    Entity& target = Enemy({0.0f, 0.0f, 8.0f});
    // Wide enough for both cannons' straight rays (x = -1 and 1).
    target.AddComponent<platform::BoxCollider>().SetSize({4.0f, 2.0f, 1.0f});
    // A small wall in front of the right cannon only, clear of the centre ray.
    Wall({1.0f, 0.0f, 4.0f}, {0.5f, 0.5f, 0.2f});
    Enter(t, target);
    for (int i = 0; i < 5 && rig.State() != S::Attacking; ++i)
        Step();
    Step();
    EXPECT_FALSE(rig.Weapon(0)->shots.empty());
    EXPECT_TRUE(rig.Weapon(1)->shots.empty());
    // The offset is the ray's own: from the target's position to where it struck.
    const Vector3 offset = rig.Weapon(0)->shots.back().offset;
    EXPECT_NEAR(offset.x, -1.0f, 1e-4f);
    EXPECT_NEAR(offset.z, -0.5f, 1e-4f);
}

TEST_F(BattleSceneTest, HiddenTargetIsGivenUpAfterTheWaitingTime) {
    Rig rig = Build({}, [](SuperTurret& t) {
        Sighted(t);
        t.waitingTimeIfNotVisible = 1.0f;
    });
    SuperTurret& t = *rig.turret;
    Entity& target = Enemy({0.0f, 0.0f, 8.0f});
    target.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
    ASSERT_GE(StepUntil([&] { return rig.State() == S::Attacking; }), 0);
    Wall({0.0f, 0.0f, 6.0f}, {4.0f, 4.0f, 0.2f});
    const int frames = StepUntil([&] { return !t.Target(); });
    EXPECT_GE(frames, 49);  // 1 s at 0.02 s a frame
    EXPECT_LE(frames, 52);
}

TEST_F(BattleSceneTest, LineOfSightIn2DAndItsOffsetFromTheRayOrigin) {
    Rig rig = Build({}, [](SuperTurret& t) {
        Sighted(t);
        t.mode = Mode::game2D;
        t.debugMode = true;
    });
    SuperTurret& t = *rig.turret;
    Entity& target = Enemy({0.0f, 8.0f, 0.0f});
    target.AddComponent<platform::CircleCollider2D>().SetRadius(0.5f);
    EXPECT_TRUE(t.IsTargetReady(target));
    Vector3 offset;
    EXPECT_TRUE(t.VisibilityTest({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 10.0f, target, offset));
    // In 2D the offset runs from the ray's origin to the point struck.
    EXPECT_NEAR(offset.x, 0.0f, 1e-4f);
    EXPECT_NEAR(offset.y, 7.5f, 1e-3f);
    EXPECT_EQ(offset.z, 0.0f);

    Entity& wall = world.CreateEntity("Wall");
    wall.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    wall.AddComponent<platform::BoxCollider2D>().SetSize({4.0f, 0.2f});
    EXPECT_FALSE(t.IsTargetReady(target));
    EXPECT_EQ(t.targetStatus, "TARGET OCCLUDED");
    wall.SetTag("Enemy");  // a tagged entity in the way does not block the view
    EXPECT_TRUE(t.IsTargetReady(target));
}

TEST_F(BattleSceneTest, SeekNewTargetsIn2DUsesThePlaneDistance) {
    Rig rig = Build({}, [](SuperTurret& t) { t.mode = Mode::game2D; });
    Entity& near = Enemy({0.0f, 9.0f, 0.0f});
    Enemy({0.0f, 11.0f, 0.0f});
    rig.turret->SeekNewTargets();
    EXPECT_EQ(Names(rig.turret->TargetsInAttackArea()), std::vector<Entity*>{&near});
    EXPECT_FLOAT_EQ(rig.turret->attackArea->Radius(), 10.0f);
}

}  // namespace
}  // namespace turret::testing
