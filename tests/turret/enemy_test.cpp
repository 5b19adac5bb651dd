/*
 * Checks how enemies take damage, die, walk and draw their readout, how the spawner and the
 * scene's keys react to input, and how life modules count life and remember a killing blow.
 * Enemies come from the shared scene helpers, are hurt directly or by a launched bullet, and are
 * inspected before or after a step, depending on when the effect appears. Input tests post an
 * event and then step, one event to a frame. Life modules need their fields set before the hooks
 * run and one step to start, which their own fixture takes care of.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/gui_recorder.h"
#include "platform/render/screen.h"
#include "tests/turret/example_scene.h"
#include "turret/enemy_spawn_scene.h"
#include "turret/enemy_spawner.h"
#include "turret/invalid_operation.h"
#include "turret/life_module.h"

namespace turret::testing {
namespace {

using platform::Color;
using platform::InputEventType;
using platform::KeyCode;
using platform::Vector3;

class EnemyTest : public ExampleScene {};

TEST_F(EnemyTest, DiesOnceABlowLeavesNoMoreLifeThanItTook) {
    struct Case {
        float life;
        float damage;
        int hitsToDie;
    };
    // With life 100 and damage 1 the 99th hit kills (1 <= 1); life 10 hit for
    // 5 dies at once (5 <= 5); hit for 4 it survives with 6, then dies at 2.
    for (const Case c : {Case{100.0f, 1.0f, 99}, Case{10.0f, 5.0f, 1}, Case{10.0f, 4.0f, 2}}) {
        Enemy& enemy = MakeEnemy({0.0f, 0.0f, 0.0f}, c.life);
        int hits = 0;
        // The cap of 200 ends the loop if an enemy never dies; the hit count then fails the check
        // instead of the test hanging.
        while (!enemy.isDead && hits < 200) {
            enemy.Damage(c.damage);
            ++hits;
        }
        EXPECT_EQ(hits, c.hitsToDie) << c.life << " / " << c.damage;
        EXPECT_TRUE(enemy.IsDead());
        Step();  // destroyed at the end of the frame
        EXPECT_TRUE(world.FindAll<Enemy>().empty());
    }
}

TEST_F(EnemyTest, TheExplosionCopyReplacesTheTemplateAndLosesItsParticlesAfterASecond) {
    Enemy& enemy = MakeEnemy({3.0f, 0.0f, 0.0f}, 5.0f);
    platform::Entity& boom = world.CreateTemplate("Boom");
    auto& original = boom.AddComponent<platform::ParticleSystem>();
    enemy.deadExplosion = original;
    enemy.Damage(5.0f);
    // Read before the first step, because the dead enemy is destroyed at the end of the frame and
    // its field goes with it. The reference to the copy's entity stays usable, since the copy
    // outlives the enemy.
    platform::ParticleSystem* copy = enemy.deadExplosion.TryGet();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    platform::Entity& copyEntity = copy->GetEntity();
    EXPECT_EQ(copyEntity.GetTransform().Position(), Vector3(3.0f, 0.0f, 0.0f));
    // 49 frames are 0.98 s, just short of the second; two more make 1.02 s. The particle component
    // is gone by then but its entity remains.
    Step(49);
    EXPECT_NE(copyEntity.GetComponent<platform::ParticleSystem>(), nullptr);
    Step(2);
    EXPECT_EQ(copyEntity.GetComponent<platform::ParticleSystem>(), nullptr);
    EXPECT_TRUE(platform::Object::IsAlive(copyEntity.Id()));
}

TEST_F(EnemyTest, WalksAlongItsRightAxis) {
    Enemy& enemy = MakeEnemy({0.0f, 0.0f, 0.0f});
    enemy.baseVelocity = 2.0f;
    Step(5);
    // 2 units/s x 5 frames x 0.02 s = 0.2. The enemy is not rotated, so its right axis is world
    // +x.
    EXPECT_NEAR(enemy.GetTransform().Position().x, 0.2f, 1e-5f);
}

TEST_F(EnemyTest, ACollidingBulletHurtsIt) {
    Enemy& enemy = MakeEnemy({0.0f, 0.0f, 2.0f});
    ExampleBullet3D& b = Launch({0.0f, 0.0f, 0.0f}, 0.0f, nullptr, {}, 0.1f);
    // With an empty mask the ray ahead finds nothing, and there is no target for a proximity hit,
    // so damage can come only from the collision.
    b.layerMask = platform::LayerMask::Nothing();
    b.bulletDamage = 7.0f;
    auto& body = b.GetEntity().AddComponent<platform::RigidBody>();
    body.useGravity = false;
    // The launch speed is 0 and the rigid body does the moving: 20 x 0.02 = 0.4 a frame. The
    // enemy's near face is at z = 1.5, a few frames away.
    body.SetVelocity({0.0f, 0.0f, 20.0f});
    // Stops at the first loss of life, or after 30 frames if the bullet never arrives. One hit of
    // 7 leaves 93.
    for (int i = 0; i < 30 && enemy.life == 100.0f; ++i)
        Step();
    EXPECT_FLOAT_EQ(enemy.life, 93.0f);
}

TEST_F(EnemyTest, TheReadoutShowsNameLifeAndHazardInTheHazardsColour) {
    struct Case {
        Enemy::Hazard hazard;
        const char* name;
        Color color;
    };
    for (const Case c :
         {Case{Enemy::EASY, "EASY", Color::Green()}, Case{Enemy::NORMAL, "NORMAL", Color::Yellow()},
          Case{Enemy::HARD, "HARD", Color::Red()}}) {
        Enemy& enemy = MakeEnemy({0.0f, 2.0f, 0.0f}, 33.333332f);
        enemy.hazard = c.hazard;
        Step();
        const auto& commands = world.GetService<platform::GuiRecorder>().Commands();
        ASSERT_EQ(commands.size(), 3U);
        const platform::Vector3 s =
            camera->GetComponent<platform::Camera>()->WorldToScreen({0.0f, 2.0f, 0.0f});
        // Screen points count y upwards from the bottom and GUI rectangles downwards from the top,
        // hence the height minus y.
        const float y = static_cast<float>(platform::Screen::Height()) - s.y;
        EXPECT_EQ(commands[0].text, "Enemy");
        EXPECT_EQ(commands[0].rect, platform::Rect(s.x, y, 125.0f, 65.0f));
        // The life is written with enough digits to tell the float apart, not rounded to a fixed
        // number of decimals.
        EXPECT_EQ(commands[1].text, "Life:33.333332");
        EXPECT_EQ(commands[1].rect, platform::Rect(s.x + 2.0f, y + 20.0f, 120.0f, 20.0f));
        EXPECT_EQ(commands[2].text, std::string("Hazard:") + c.name);
        EXPECT_EQ(commands[2].rect, platform::Rect(s.x + 2.0f, y + 40.0f, 120.0f, 20.0f));
        EXPECT_EQ(commands[2].color, c.color);
        // Removed at once, so that the next case again finds three commands from a single enemy.
        world.DestroyNow(enemy.GetEntity());
    }
}

TEST_F(EnemyTest, NoReadoutWhenSwitchedOffOrOutOfSight) {
    Enemy& shown = MakeEnemy({0.0f, 2.0f, 0.0f});
    // The two enemies test separate reasons: this one is in view but switched off, the other has
    // its readout on but stands behind the camera.
    shown.showDebugInfo = false;
    Enemy& behind = MakeEnemy({0.0f, 2.0f, -50.0f});  // behind the camera
    (void)behind;
    Step();
    EXPECT_TRUE(world.GetService<platform::GuiRecorder>().Commands().empty());
}

// ---- spawner and scene keys ----

TEST_F(EnemyTest, TheSpawnerCopiesOnAPressOnceTheCoolDownHasPassed) {
    platform::Entity& t = world.CreateTemplate("Walker");
    // A copy that stands still can be compared exactly with the spawner's position.
    t.AddComponent<Enemy>().baseVelocity = 0.0f;
    platform::Entity& spawnerEntity = world.CreateEntity("Spawner");
    spawnerEntity.GetTransform().SetPosition({5.0f, 0.0f, 1.0f});
    auto& spawner = spawnerEntity.AddComponent<EnemySpawner>();
    spawner.enemyToSpawn = t;
    spawner.coolDown = 0.1f;
    spawner.keyToSpawnEnemy = KeyCode::Alpha1;
    // The template carries an Enemy as well, but the search leaves templates out: the first spawn
    // gives a count of 1.
    const auto count = [&] { return world.FindAll<Enemy>().size(); };
    Step(5);  // 0.1 s
    Post(InputEventType::KeyDown, KeyCode::Alpha1);
    Step();
    EXPECT_EQ(count(), 1U);
    EXPECT_EQ(world.FindAll<Enemy>()[0]->GetTransform().Position(), Vector3(5.0f, 0.0f, 1.0f));
    Step(10);  // held: no more
    EXPECT_EQ(count(), 1U);
    // A new press needs a release first, and each of the two gets a frame of its own.
    Post(InputEventType::KeyUp, KeyCode::Alpha1);
    Step();
    Post(InputEventType::KeyDown, KeyCode::Alpha1);  // 0.24 s after the spawn
    Step();
    EXPECT_EQ(count(), 2U);
    Post(InputEventType::KeyUp, KeyCode::Alpha1);
    Step();
    Post(InputEventType::KeyDown, KeyCode::Alpha1);  // 0.04 s after the last: too early
    Step();
    EXPECT_EQ(count(), 2U);
    // The spawn set the timer back to 0 and two frames have passed since. The refused press
    // neither resets nor stops it.
    EXPECT_NEAR(spawner.ActualTime(), 0.04f, 1e-5f);  // the timer keeps running
}

TEST_F(EnemyTest, TheSceneKeysSetTheTimeScaleAndKWins) {
    world.CreateEntity("Scene").AddComponent<EnemySpawnScene>();
    Post(InputEventType::KeyDown, KeyCode::J);
    Step();
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 0.3f);
    // J is not released, so both keys are down in this frame and K's scale of 1 must prevail over
    // J's 0.3.
    Post(InputEventType::KeyDown, KeyCode::K);
    Step();
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 1.0f);
    const auto& commands = world.GetService<platform::GuiRecorder>().Commands();
    ASSERT_EQ(commands.size(), 1U);
    EXPECT_EQ(commands[0].text, "Pres 1, 2 or 3 to spawn enemies");
    EXPECT_EQ(commands[0].rect, platform::Rect(0.0f, 10.0f, 300.0f, 50.0f));
}

// ---- life modules ----

class LifeModuleTest : public ExampleScene {
  protected:
    EnemyLifeModule& Module(float maxLife, std::vector<float> levels = {1.0f}) {
        // The maximum and the difficulty levels must be in place before the module's hooks run,
        // because its start fills the life from them.
        world.BeginDeferHooks();
        platform::Entity& e = world.CreateEntity("Ogre");
        auto& m = e.AddComponent<EnemyLifeModule>();
        m.maxLife = maxLife;
        m.extraLifeByDifficult = std::move(levels);
        world.EndDeferHooks();
        Step();  // starts: life filled to maxLife
        return m;
    }
};

TEST_F(LifeModuleTest, AnEmptyDifficultyListRaisesAndChangesNothing) {
    // At start the error leaves the hook; the runtime logs it with the module.
    EnemyLifeModule& m = Module(50.0f, {});
    const std::string message = std::string(LifeModule::NO_DIFFICULTY_LEVELS) + "Ogre";
    EXPECT_EQ(log.Texts(platform::LogLevel::Error), (std::vector<std::string>{message}));
    EXPECT_EQ(log.Records()[0].contextType, "EnemyLifeModule");
    EXPECT_FLOAT_EQ(m.life, 0.0f);
    // A value that differs from both 0 and 80 shows whether the failing call below wrote anything
    // before it threw.
    m.life = 3.0f;
    try {
        // The error has to come before either field is written: afterwards life is still 3 and the
        // maximum still 50.
        m.setMaxLife(80.0f, true);
        ADD_FAILURE() << "no InvalidOperation";
    } catch (const InvalidOperation& error) {
        EXPECT_EQ(error.what(), message);
    }
    EXPECT_FLOAT_EQ(m.life, 3.0f);
    EXPECT_FLOAT_EQ(m.maxLife, 50.0f);
}

TEST_F(LifeModuleTest, StartsFullAndAddLifeHasNoCeiling) {
    EnemyLifeModule& m = Module(50.0f);
    EXPECT_FLOAT_EQ(m.getLife(), 50.0f);
    m.addLife(20.0f);
    EXPECT_FLOAT_EQ(m.getLife(), 70.0f);
    // With false the current life is left alone, so 70 stays above the new maximum of 10.
    m.setMaxLife(10.0f, false);
    EXPECT_FLOAT_EQ(m.maxLife, 10.0f);
    EXPECT_FLOAT_EQ(m.getLife(), 70.0f);
}

TEST_F(LifeModuleTest, KillingBlowsRecordTheForceAndPointUntilLifeIsBelowZero) {
    EnemyLifeModule& m = Module(10.0f);
    platform::Entity& shot = world.CreateEntity("Shot");
    auto& body = shot.AddComponent<platform::RigidBody>();
    body.mass = 2.0f;
    body.useGravity = false;
    body.SetVelocity({0.0f, 3.0f, 4.0f});
    physics::SightHit hit;
    hit.point = {1.0f, 2.0f, 3.0f};
    // 10 - 4 = 6 leaves the module alive, so no force is recorded yet; the next blow of 6 brings
    // it to exactly 0 and counts as the killing one.
    EXPECT_FLOAT_EQ(m.hurt(shot, hit, 4.0f), 6.0f);
    EXPECT_EQ(m.KillingObject().deadlyObjectForce, Vector3::Zero());
    EXPECT_FLOAT_EQ(m.hurt(shot, hit, 6.0f), 0.0f);
    // (v / |v|) x |v|^2 x m = (0, 0.6, 0.8) x 25 x 2
    EXPECT_NEAR(m.KillingObject().deadlyObjectForce.y, 30.0f, 1e-4f);
    EXPECT_NEAR(m.KillingObject().deadlyObjectForce.z, 40.0f, 1e-4f);
    EXPECT_EQ(m.KillingObject().deadlyObjectCollisionPoint, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(m.KillingObject().deadlyObjectIsBig);
    // At exactly 0 it still takes damage and records again; below 0 nothing.
    hit.point = {9.0f, 9.0f, 9.0f};
    EXPECT_FLOAT_EQ(m.hurt(shot, hit, 6.0f), -6.0f);
    EXPECT_EQ(m.KillingObject().deadlyObjectCollisionPoint, Vector3(9.0f, 9.0f, 9.0f));
    hit.point = {0.0f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(m.hurt(shot, hit, 6.0f), -6.0f);
    EXPECT_EQ(m.KillingObject().deadlyObjectCollisionPoint, Vector3(9.0f, 9.0f, 9.0f));
}

TEST_F(LifeModuleTest, AKillingBlowFromABulletWithoutBodyRecordsNoForce) {
    EnemyLifeModule& m = Module(1.0f);
    platform::Entity& shot = world.CreateEntity("Pebble");
    physics::SightHit hit;
    hit.point = {1.0f, 0.0f, 0.0f};
    // Life is not clamped at 0: 1 - 5 = -4. Without a rigid body there is no velocity or mass to
    // work with, so the force stays zero, while the hit point is still stored and nothing is
    // logged.
    EXPECT_FLOAT_EQ(m.hurt(shot, hit, 5.0f), -4.0f);
    EXPECT_EQ(m.KillingObject().deadlyObjectForce, Vector3::Zero());
    EXPECT_EQ(m.KillingObject().deadlyObjectCollisionPoint, Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

}  // namespace
}  // namespace turret::testing
