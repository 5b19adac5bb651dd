/*
 * Sets up a world with a main camera and gives tests short ways to build bullets, enemies and
 * weapons and to step time in frames of 0.02 s. Templates are created first and live objects
 * copied from them, so a search of the world finds the copies and not the templates. The world
 * owns what the helpers create; the references and pointers they return are good only until that
 * object is destroyed.
 */
#pragma once
// Building blocks for the example weapons, bullets and enemies: a main camera,
// a 3D bullet template, a weapon on a muzzle, and enemies with colliders.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/audio_clip.h"
#include "platform/render/camera.h"
#include "platform/render/effects_recorder.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "turret/enemy.h"
#include "turret/example_bullet_3d.h"
#include "turret/example_weapon.h"

namespace turret::testing {

class ExampleScene : public ::testing::Test {
  protected:
    static constexpr double DT = 0.02;

    platform::World world;
    platform::CaptureLogSink log;
    platform::AudioClip shotClip{"Shot", 0.5f};
    // Owned by the world. A test that destroys the camera must not use this pointer afterwards.
    platform::Entity* camera = nullptr;

    ExampleScene() {
        camera = &world.CreateEntity("Main Camera");
        camera->SetTag("MainCamera");
        // Expected values in the tests depend on this position: the screen point of the readout
        // and the distance at which a bullet disappears.
        camera->GetTransform().SetPosition({0.0f, 2.0f, -10.0f});
        camera->AddComponent<platform::Camera>();
    }

    void Step(int frames = 1) { world.Run(frames, DT); }

    platform::EffectsRecorder& Effects() { return world.GetService<platform::EffectsRecorder>(); }

    void Post(platform::InputEventType type, platform::KeyCode key) {
        platform::InputEvent e;
        // Addressed to the frame about to run, so a Step has to follow before the key counts.
        e.frame = static_cast<std::int64_t>(world.GetTime().FrameCount()) + 1;
        e.type = type;
        e.key = key;
        world.GetService<platform::InputSystem>().Post(e);
    }

    // A bullet template: a sphere collider of radius `radius`, an explosion
    // child (inactive until it is freed) and a light child.
    ExampleBullet3D& BulletTemplate(float radius = 0.1f, bool explosion = true) {
        platform::Entity& t = world.CreateTemplate("Bullet");
        t.AddComponent<platform::SphereCollider>().radius = radius;
        auto& b = t.AddComponent<ExampleBullet3D>();
        b.layerMask = platform::LayerMask::Everything();
        if (explosion) {
            platform::Entity& boom = world.CreateEntity("Explosion");
            boom.GetTransform().SetParent(&t.GetTransform());
            auto& particles = boom.AddComponent<platform::ParticleSystem>();
            // Nothing plays by itself, so a ParticlePlay that a test counts was started by the
            // code under test.
            particles.playOnAwake = false;
            b.bulletExplosion = particles;
            boom.SetActive(false);
        }
        platform::Entity& flash = world.CreateEntity("Flash");
        flash.GetTransform().SetParent(&t.GetTransform());
        flash.AddComponent<platform::Light>();
        // The light is attached even without an explosion, which lets a test show that such a
        // bullet does not flash.
        b.bulletLight = flash;
        return b;
    }

    // A live bullet launched at `speed` along +z from `at`.
    ExampleBullet3D& Launch(const platform::Vector3& at, float speed,
                            platform::Transform* target = nullptr,
                            const platform::Vector3& offset = {}, float radius = 0.1f) {
        ExampleBullet3D& b =
            world.Copy(BulletTemplate(radius), at, platform::Quaternion::Identity());
        b.Shoot({0.0f, 0.0f, speed}, target, offset);
        return b;
    }

    // An enemy with a box collider of `size` and a renderer.
    Enemy& MakeEnemy(const platform::Vector3& at, float life = 100.0f, float size = 1.0f) {
        platform::Entity& e = world.CreateEntity("Enemy");
        e.SetTag("Enemy");
        e.GetTransform().SetPosition(at);
        e.AddComponent<platform::BoxCollider>().size = {size, size, size};
        e.AddComponent<platform::Renderer>();
        Enemy& enemy = e.AddComponent<Enemy>();
        // Set after the component is added and before the first step. The zero velocity keeps the
        // enemy in place, with its near face at z - size / 2.
        enemy.life = life;
        enemy.baseVelocity = 0.0f;
        return enemy;
    }

    // The muzzle is returned even when the weapon was not given it as its shoot point.
    struct Gun {
        ExampleWeapon* weapon;
        platform::Transform* muzzle;
    };
    // A weapon whose muzzle sits at `at`, with particles, a light and a sound.
    Gun MakeWeapon(const platform::Vector3& at, float shotFrequency = 0.0f, bool particles = true,
                   bool muzzle = true) {
        platform::Entity& holder = world.CreateEntity("Weapon");
        platform::Entity& tip = world.CreateEntity("Muzzle");
        // The tip is not a child of the holder, which stays at the origin, so a bullet that starts
        // at `at` must have used the muzzle.
        tip.GetTransform().SetPosition(at);
        auto& w = holder.AddComponent<ExampleWeapon>();
        w.shotFrequency = shotFrequency;
        w.shotSpeed = 10.0f;
        w.shotSound = shotClip;
        w.bullet = BulletTemplate();
        if (particles) {
            platform::Entity& p = world.CreateTemplate("MuzzleParticles");
            w.shootParticlesPrefab = p.AddComponent<platform::ParticleSystem>();
        }
        platform::Entity& l = world.CreateTemplate("MuzzleLight");
        w.shootLightPrefab = l.AddComponent<platform::Light>();
        if (muzzle) w.shootPoint = tip.GetTransform();
        // Comes last because it makes the particle and light instances from the fields above and
        // reports missing parts straight away, without a step.
        w.ManualInitialization();
        return {&w, &tip.GetTransform()};
    }

    std::vector<ExampleBullet3D*> Bullets() { return world.FindAll<ExampleBullet3D>(); }
};

}  // namespace turret::testing
