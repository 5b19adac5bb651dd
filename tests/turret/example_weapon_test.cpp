/*
 * Tests the example weapon's reload, its effects and its launched bullets, then the ways a 3D or
 * 2D bullet ends: near its target, by the ray ahead, by a collision or far from the camera. Each
 * bullet test shuts out the other endings through zero speed, an empty layer mask, a missing
 * collider or no target, so that a single cause is left. Once a bullet may have exploded it is
 * followed by its object id, because the reference is no longer usable. Distances and frame counts
 * follow from the 0.02 s frame of the shared scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/turret/example_scene.h"

namespace turret::testing {
namespace {

using platform::EffectKind;
using platform::Vector3;

class ExampleWeaponTest : public ExampleScene {};

TEST_F(ExampleWeaponTest, ReadyOnceMoreThanTheShotFrequencyHasPassed) {
    struct Case {
        float frequency;
        int readyAtStep;  // frame step after creation (and after a shot)
    };
    // The step that finds the time passed sets the flag without adding time:
    // with 0 the first step adds 0.02 and the second sets it.
    for (const Case c : {Case{0.0f, 2}, Case{0.05f, 4}, Case{0.06f, 5}}) {
        Gun gun = MakeWeapon({0.0f, 0.0f, 0.0f}, c.frequency);
        // The second round shows that a shot clears both the flag and the counter, so the wait is
        // as long as after creation.
        for (int round = 0; round < 2; ++round) {
            int step = 0;
            while (!gun.weapon->WeaponReady() && step < 20) {
                Step();
                ++step;
            }
            EXPECT_EQ(step, c.readyAtStep) << c.frequency << " round " << round;
            gun.weapon->Shoot(nullptr, {0.0f, 0.0f, 1.0f}, {});
            EXPECT_FALSE(gun.weapon->WeaponReady());
            EXPECT_EQ(gun.weapon->TimeCounter(), 0.0f);
        }
        world.DestroyNow(gun.weapon->GetEntity());
    }
}

TEST_F(ExampleWeaponTest, InitialisationPutsStoppedParticlesAndAnUnlitLightOnTheMuzzle) {
    Gun gun = MakeWeapon({1.0f, 2.0f, 3.0f});
    const auto* particles = gun.weapon->ParticlesInstance().TryGet();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->GetTransform().Parent(), gun.muzzle);
    // The instances sit exactly on the muzzle and follow it as children, and both stay off until a
    // shot starts them.
    EXPECT_EQ(particles->GetTransform().LocalPosition(), Vector3::Zero());
    EXPECT_FALSE(particles->IsPlaying());
    const auto* light = gun.weapon->LightInstance().TryGet();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetTransform().Parent(), gun.muzzle);
    EXPECT_FALSE(light->IsOn());
    EXPECT_EQ(&gun.weapon->ShotAudioSource()->GetEntity(), &gun.muzzle->GetEntity());
    EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

TEST_F(ExampleWeaponTest, AShotLaunchesABulletFromTheMuzzleWithSoundParticlesAndFlash) {
    Gun gun = MakeWeapon({1.0f, 2.0f, 3.0f});
    Step(10);  // 0.2 s: the bullet's name shows the time
    Enemy& enemy = MakeEnemy({1.0f, 2.0f, 30.0f});
    // Drops whatever was recorded during setup, so the counts below belong to this one shot.
    Effects().Clear();
    gun.weapon->Shoot(enemy.GetEntity(), {0.0f, 0.0f, 2.0f}, {0.5f, 0.0f, 0.0f});
    const auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1U);
    const ExampleBullet3D& b = *bullets[0];
    EXPECT_EQ(b.GetEntity().Name(), "Bullet 00.20");
    EXPECT_EQ(b.GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(b.Speed(), 10.0f);  // the direction is normalised first
    EXPECT_EQ(b.Target(), &enemy.GetTransform());
    EXPECT_EQ(b.LocalHitOffset(), Vector3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(Effects().Count(EffectKind::AudioOneShot), 1U);
    EXPECT_EQ(Effects().Count(EffectKind::ParticlePlay), 1U);
    EXPECT_EQ(Effects().Count(EffectKind::LightOn), 1U);
    // The flash lasts 0.1 s: still on at 0.08 s and off by 0.12 s.
    Step(4);  // 0.08 s
    EXPECT_TRUE(gun.weapon->LightInstance()->IsOn());
    Step(2);
    EXPECT_FALSE(gun.weapon->LightInstance()->IsOn());
}

// Each shot flashes with a task of its own: for a second shot within 0.1 s the
// first task's switch-off ends the second flash early.
TEST_F(ExampleWeaponTest, TheFirstFlashEndsASecondOneStartedWithinItsTenthOfASecond) {
    Gun gun = MakeWeapon({0.0f, 0.0f, 0.0f});
    const platform::Light& light = *gun.weapon->LightInstance();
    gun.weapon->Shoot(nullptr, {0.0f, 0.0f, 1.0f}, {});
    Step(3);  // 0.06 s
    ASSERT_TRUE(light.IsOn());
    gun.weapon->Shoot(nullptr, {0.0f, 0.0f, 1.0f}, {});
    EXPECT_TRUE(light.IsOn());
    Step(3);  // 0.12 s: the first flash is over, and with it the light, 0.06 s into the second
    EXPECT_FALSE(light.IsOn());
    Step(3);  // 0.18 s: the second task's switch-off finds it off already
    EXPECT_FALSE(light.IsOn());
}

TEST_F(ExampleWeaponTest, AShotAtAPointLeavesTheMuzzleAlongTheDirection) {
    Gun gun = MakeWeapon({0.0f, 0.0f, 0.0f});
    // The point does not lie along the direction on purpose: the bullet follows the direction and
    // gets no target to home in on.
    gun.weapon->Shoot(Vector3{50.0f, 50.0f, 50.0f}, Vector3{1.0f, 0.0f, 0.0f}, Vector3::Zero());
    const auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1U);
    EXPECT_FALSE(bullets[0]->Target());
    EXPECT_NEAR(bullets[0]->GetTransform().Forward().x, 1.0f, 1e-6f);
}

TEST_F(ExampleWeaponTest, MissingPartsAreToldOnceAndShotsStillFly) {
    Gun gun = MakeWeapon({0.0f, 0.0f, 0.0f}, 0.0f, /*particles=*/false, /*muzzle=*/false);
    EXPECT_EQ(log.Texts(platform::LogLevel::Error),
              (std::vector<std::string>{std::string(ExampleWeapon::NO_SHOOT_POINT) + "Weapon",
                                        std::string(ExampleWeapon::NO_PARTICLES) + "Weapon"}));
    // Moved after initialisation: without a muzzle the weapon fires from its own transform, read
    // at the time of the shot.
    gun.weapon->GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    gun.weapon->Shoot(nullptr, {0.0f, 0.0f, 1.0f}, {});
    ASSERT_EQ(Bullets().size(), 1U);
    EXPECT_EQ(Bullets()[0]->GetTransform().Position(), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(Effects().Count(EffectKind::ParticlePlay), 0U);
    // Still the two messages from initialisation; the shot itself adds none.
    EXPECT_EQ(log.Texts(platform::LogLevel::Error).size(), 2U);
}

// ---- bullets ----

class ExampleBulletTest : public ExampleScene {};

TEST_F(ExampleBulletTest, ExplodesByProximityBelowASquaredDistanceOf0Point2) {
    struct Case {
        float sqrDistance;
        bool explodes;
    };
    // The limit is strict: 0.19 is below it and explodes, 0.2 is not. The bullet does not fly, so
    // the distance along z is the one set here.
    for (const Case c : {Case{0.19f, true}, Case{0.2f, false}}) {
        // No collider: the enemy is hurt through the target only.
        platform::Entity& e = world.CreateEntity("Target");
        e.GetTransform().SetPosition({0.0f, 5.0f, std::sqrt(c.sqrDistance)});
        Enemy& enemy = e.AddComponent<Enemy>();
        ExampleBullet3D& b = Launch({0.0f, 5.0f, 0.0f}, 0.0f, &enemy.GetTransform());
        const platform::ObjectId id = b.GetEntity().Id();
        Step();
        EXPECT_EQ(!platform::Object::IsAlive(id), c.explodes) << c.sqrDistance;
        // An explosion by proximity hurts the target directly, for the default damage of 1.
        EXPECT_FLOAT_EQ(enemy.life, c.explodes ? 99.0f : 100.0f) << c.sqrDistance;
        world.DestroyNow(e);
        if (platform::Object::IsAlive(id)) world.DestroyNow(b.GetEntity());
        Step();
    }
}

TEST_F(ExampleBulletTest, ATargetDestroyedInFlightLeavesTheBulletFlyingStraightOn) {
    Enemy& enemy = MakeEnemy({3.0f, 0.0f, 10.0f});
    ExampleBullet3D& b = Launch({0.0f, 0.0f, 0.0f}, 5.0f, &enemy.GetTransform());
    Step(2);
    // The target lies off to the side, so after two frames the bullet has turned from +z towards
    // it. This heading is what it has to keep.
    const Vector3 heading = b.GetTransform().Forward();
    world.Destroy(enemy.GetEntity());
    // Destroy takes effect at the end of a frame, so this step completes it and the movement is
    // measured over the next one.
    Step();
    const Vector3 before = b.GetTransform().Position();
    Step();
    const Vector3 moved = b.GetTransform().Position() - before;
    // 5 units/s x 0.02 s = 0.1 unit in a frame, along the unchanged heading.
    EXPECT_NEAR(moved.x, heading.x * 0.1f, 1e-5f);
    EXPECT_NEAR(moved.z, heading.z * 0.1f, 1e-5f);
    EXPECT_LT((b.GetTransform().Forward() - heading).SqrMagnitude(), 1e-8f);
}

TEST_F(ExampleBulletTest, AShotAtAPointNeverExplodesByProximityAndDiesFarFromTheCamera) {
    ExampleBullet3D& b = Launch({0.0f, 0.0f, 0.0f}, 200.0f);
    const platform::ObjectId id = b.GetEntity().Id();
    // 4 units a frame: beyond 100 units from the camera at (0, 2, -10) after ~23 frames.
    int frames = 0;
    while (platform::Object::IsAlive(id) && frames < 100) {
        Step();
        ++frames;
    }
    // After 22 frames z is 88, about 98 units from the camera; after 23 it is 92, about 102, which
    // passes the limit of 100. The bullet goes without an explosion, so no particles play.
    EXPECT_EQ(frames, 23);
    EXPECT_EQ(Effects().Count(EffectKind::ParticlePlay), 0U);
}

TEST_F(ExampleBulletTest, TheRayAheadHurtsTheEnemyItMeetsAndExplodesTheBullet) {
    Enemy& enemy = MakeEnemy({0.0f, 0.0f, 0.65f}, 100.0f, 1.0f);  // near face at z = 0.15
    ExampleBullet3D& b = Launch({0.0f, 0.0f, 0.0f}, 0.0f, nullptr, {}, 0.1f);  // ray of 0.2
    const platform::ObjectId id = b.GetEntity().Id();
    Effects().Clear();
    Step();
    EXPECT_FLOAT_EQ(enemy.life, 99.0f);
    EXPECT_FALSE(platform::Object::IsAlive(id));
    EXPECT_EQ(Effects().Count(EffectKind::ParticlePlay), 1U);  // the explosion
    // The freed explosion faces back along the bullet's way: away from the enemy.
    const auto explosions = world.FindAll<platform::ParticleSystem>();
    ASSERT_EQ(explosions.size(), 1U);
    // The explosion is detached from the bullet, since as a child it would vanish with it.
    EXPECT_EQ(explosions[0]->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(explosions[0]->GetTransform().Forward().z, -1.0f, 1e-5f);
    // ... and the light flashes for 0.1 s.
    const auto lights = world.FindAll<platform::Light>();
    ASSERT_EQ(lights.size(), 1U);
    EXPECT_TRUE(lights[0]->IsOn());
    // Six frames are 0.12 s, enough for the light to be removed after its flash; the particles go
    // later and are checked after 15 more.
    Step(6);
    EXPECT_TRUE(world.FindAll<platform::Light>().empty());
    Step(15);
    EXPECT_TRUE(world.FindAll<platform::ParticleSystem>().empty());
}

TEST_F(ExampleBulletTest, ARayTooShortToReachMissesAndABulletWithoutExplosionShowsNoLight) {
    Enemy& enemy = MakeEnemy({0.0f, 0.0f, 0.75f}, 100.0f, 1.0f);  // near face at z = 0.25
    // The ray is twice the radius, 0.2, and ends short of the face at 0.25. The bullet below
    // starts at z = 0.1, which leaves 0.15, and so it hits.
    ExampleBullet3D& shortRay = Launch({0.0f, 0.0f, 0.0f}, 0.0f, nullptr, {}, 0.1f);
    Step();
    EXPECT_FLOAT_EQ(enemy.life, 100.0f);
    world.DestroyNow(shortRay.GetEntity());

    ExampleBullet3D& b = world.Copy(BulletTemplate(0.1f, /*explosion=*/false),
                                    Vector3{0.0f, 0.0f, 0.1f}, platform::Quaternion::Identity());
    b.Shoot({0.0f, 0.0f, 0.0f}, nullptr, {});  // zero velocity: forward stays (0, 0, 1)
    // Compared with the count before the step, so that lights switched on earlier do not matter.
    const std::size_t flashes = Effects().Count(EffectKind::LightOn);
    Step();
    EXPECT_FLOAT_EQ(enemy.life, 99.0f);
    EXPECT_EQ(Effects().Count(EffectKind::LightOn), flashes);
}

TEST_F(ExampleBulletTest, ABulletWithoutSphereColliderOrCameraIsToldAndKeepsFlying) {
    // With no camera there is nothing to measure the distance from, so the bullet is not removed
    // for being far away.
    world.DestroyNow(*camera);
    platform::Entity& t = world.CreateTemplate("Bare");
    t.AddComponent<ExampleBullet3D>();
    ExampleBullet3D& b =
        world.Copy(*t.GetComponent<ExampleBullet3D>(), Vector3{}, platform::Quaternion::Identity());
    b.Shoot({0.0f, 0.0f, 1000.0f}, nullptr, {});
    // One message for the missing collider and one for the missing camera, both logged before the
    // first step.
    EXPECT_EQ(log.Texts(platform::LogLevel::Error).size(), 2U);
    Step(10);
    // 1000 x 0.02 x 10 frames = 200, well past the 100 units at which a bullet would otherwise
    // disappear.
    EXPECT_NEAR(b.GetTransform().Position().z, 200.0f, 1e-2f);
}

TEST_F(ExampleBulletTest, ACollisionExplodesTheBulletFacingAlongTheContactNormal) {
    platform::Entity& wall = world.CreateEntity("Wall");
    wall.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    wall.AddComponent<platform::BoxCollider>().size = {4.0f, 4.0f, 0.5f};
    ExampleBullet3D& b = Launch({0.0f, 0.0f, 0.0f}, 0.0f, nullptr, {}, 0.1f);
    b.layerMask = platform::LayerMask::Nothing();  // only the collision can end it
    auto& body = b.GetEntity().AddComponent<platform::RigidBody>();
    body.useGravity = false;
    // The rigid body moves the bullet 0.4 a frame towards the wall's face at z = 1.75; the loop's
    // cap of 30 frames is there in case they never meet.
    body.SetVelocity({0.0f, 0.0f, 20.0f});
    const platform::ObjectId id = b.GetEntity().Id();
    for (int i = 0; i < 30 && platform::Object::IsAlive(id); ++i)
        Step();
    ASSERT_FALSE(platform::Object::IsAlive(id));
    const auto explosions = world.FindAll<platform::ParticleSystem>();
    ASSERT_EQ(explosions.size(), 1U);
    // The normal points towards the bullet: back out of the wall.
    EXPECT_NEAR(explosions[0]->GetTransform().Forward().z, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace turret::testing

#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "turret/example_bullet_2d.h"

namespace turret::testing {
namespace {

class ExampleBullet2DTest : public ExampleScene {
  protected:
    ExampleBullet2D& Launch2D(const Vector3& at, const Vector3& velocity,
                              platform::Transform* target) {
        platform::Entity& t = world.CreateTemplate("Bullet2D");
        t.AddComponent<platform::CircleCollider2D>().SetRadius(0.1f);
        // A kinematic body is not moved by gravity or forces, so the flight comes from the
        // velocity given to Shoot.
        t.AddComponent<platform::RigidBody2D>().SetBodyType(platform::RigidbodyType2D::Kinematic);
        t.AddComponent<ExampleBullet2D>();
        ExampleBullet2D& b =
            world.Copy(*t.GetComponent<ExampleBullet2D>(), at, platform::Quaternion::Identity());
        b.Shoot(velocity, target, {});
        return b;
    }
};

TEST_F(ExampleBullet2DTest, FliesUpItsUpAxisAndExplodesBelowASquaredDistanceOf0Point1) {
    struct Case {
        float sqrDistance;
        bool explodes;
    };
    // The distances are 0.3 and about 0.316. Again the limit itself does not explode.
    for (const Case c : {Case{0.09f, true}, Case{0.1f, false}}) {
        platform::Entity& e = world.CreateEntity("Target");
        e.GetTransform().SetPosition({std::sqrt(c.sqrDistance), 0.0f, 0.0f});
        Enemy& enemy = e.AddComponent<Enemy>();
        enemy.baseVelocity = 0.0f;
        ExampleBullet2D& b = Launch2D({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, &e.GetTransform());
        const platform::ObjectId id = b.GetEntity().Id();
        Step();
        EXPECT_EQ(!platform::Object::IsAlive(id), c.explodes) << c.sqrDistance;
        EXPECT_FLOAT_EQ(enemy.life, c.explodes ? 99.0f : 100.0f) << c.sqrDistance;
        // The up axis turned towards the target (+x).
        if (!c.explodes) {
            // The bullet turns towards its target even at zero speed, so the surviving case can
            // check the direction.
            EXPECT_NEAR(b.GetTransform().Up().x, 1.0f, 1e-5f);
        }
        world.DestroyNow(e);
        if (platform::Object::IsAlive(id)) world.DestroyNow(b.GetEntity());
    }
}

TEST_F(ExampleBullet2DTest, WithoutATargetItFliesStraightOnAlongItsUpAxis) {
    ExampleBullet2D& b = Launch2D({0.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}, nullptr);
    Step(5);
    // 10 units/s x 5 frames x 0.02 s = 1 unit towards -x. That y stays 0 shows that the up axis
    // was turned to the velocity and is no longer world up.
    EXPECT_NEAR(b.GetTransform().Position().x, -1.0f, 1e-4f);
    EXPECT_NEAR(b.GetTransform().Position().y, 0.0f, 1e-4f);
    EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

}  // namespace
}  // namespace turret::testing
