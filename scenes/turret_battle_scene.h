#pragma once
// The example turret with all its real parts, for the full-cycle tests and the
// battle benchmark (built here once for both): a SuperTurret whose base and cannon turn through
// their controllers, a deploy animation on the animation state machine, recoiling barrels, and
// ExampleWeapons whose bullets hurt Enemies. 3D always; 2D when the build has the 2D physics
// runtime.

#include <memory>
#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_builder.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "turret/enemy.h"
#include "turret/example_bullet_2d.h"
#include "turret/example_bullet_3d.h"
#include "turret/example_weapon.h"
#include "turret/kinetra_animation_controller.h"
#include "turret/super_turret.h"

namespace scenes {

inline constexpr int IGNORE_RAYCAST = 2;

// Everything but "Ignore Raycast", where the areas and the bullets live.
inline platform::LayerMask SolidLayers() {
    return {~platform::LayerMask::Of(IGNORE_RAYCAST).value};
}

// The deploy parameters and the "Base Layer" of a turret's controller: folded
// "Idle", "Unfold" (0.1 s at the deploy speed), "Deployed", "Fold" (0.1 s at
// the fold speed).
inline void AddDeployLayer(platform::AnimatorControllerBuilder& b) {
    using platform::AnimatorConditionMode;
    b.AddTrigger("deploy").AddTrigger("fold").AddFloat("deploySpeed").AddFloat("foldSpeed");
    auto base = b.AddLayer("Base Layer");
    base.AddState("Idle").Loop(true);
    base.AddState("Unfold").Length(0.1f).SpeedParameter("deploySpeed");
    base.AddState("Deployed").Loop(true);
    base.AddState("Fold").Length(0.1f).SpeedParameter("foldSpeed");
    base.AddTransition("Idle", "Unfold").When("deploy", AnimatorConditionMode::True);
    base.AddTransition("Unfold", "Deployed").ExitTime(1.0f);
    base.AddTransition("Deployed", "Fold").When("fold", AnimatorConditionMode::True);
    base.AddTransition("Fold", "Idle").ExitTime(1.0f);
}

// A turret's deploy controller with that layer alone.
inline std::unique_ptr<platform::AnimatorController> DeployController() {
    platform::AnimatorControllerBuilder b("Turret");
    AddDeployLayer(b);
    return std::move(b.Build().controller);
}

// The shared templates of one mode.
struct Assets {
    turret::Mode mode = turret::Mode::game3D;
    std::unique_ptr<platform::AnimatorController> deploy;
    turret::ExampleWeapon* weapon = nullptr;
};

inline Assets MakeAssets(platform::World& world, turret::Mode mode, float shotFrequency = 0.1f) {
    Assets a;
    a.mode = mode;
    a.deploy = DeployController();
    platform::Entity& bullet = world.CreateTemplate("Bullet");
    bullet.SetLayer(IGNORE_RAYCAST);
    turret::AbstractExampleBullet* b = nullptr;
    if (mode == turret::Mode::game2D) {
        bullet.AddComponent<platform::CircleCollider2D>().SetRadius(0.1f);
        bullet.AddComponent<platform::RigidBody2D>().SetBodyType(
            platform::RigidbodyType2D::Kinematic);
        b = &bullet.AddComponent<turret::ExampleBullet2D>();
    } else {
        bullet.AddComponent<platform::SphereCollider>().radius = 0.1f;
        b = &bullet.AddComponent<turret::ExampleBullet3D>();
    }
    if (b != nullptr) b->layerMask = SolidLayers();
    platform::Entity& particles = world.CreateTemplate("MuzzleFlash");
    auto& flash = particles.AddComponent<platform::ParticleSystem>();
    flash.playOnAwake = false;
    platform::Entity& gun = world.CreateTemplate("Gun");
    a.weapon = &gun.AddComponent<turret::ExampleWeapon>();
    a.weapon->shotFrequency = shotFrequency;
    a.weapon->shotSpeed = 30.0f;
    a.weapon->bullet = b;
    a.weapon->shootParticlesPrefab = flash;
    return a;
}

// A turret at `position`: the root with the turret and its animation, the
// base, one cannon with its muzzle and recoiling barrel. Hooks are deferred so
// that the turret's set-up sees its parts, as a loaded scene does.
inline turret::SuperTurret& MakeTurret(platform::World& world, const Assets& a,
                                       const platform::Vector3& position,
                                       float attackRadius = 10.0f) {
    const bool flat = a.mode == turret::Mode::game2D;
    world.BeginDeferHooks();
    platform::Entity& root = world.CreateEntity("Turret");
    root.GetTransform().SetPosition(position);
    platform::Entity& base = world.CreateEntity("Base");
    base.GetTransform().SetParent(&root.GetTransform(), false);
    platform::Entity& cannon = world.CreateEntity("Cannon");
    cannon.GetTransform().SetParent(&base.GetTransform(), false);
    if (!flat) cannon.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    platform::Entity& barrel = world.CreateEntity("Barrel");
    barrel.GetTransform().SetParent(&cannon.GetTransform(), false);
    platform::Entity& muzzle = world.CreateEntity("Muzzle");
    muzzle.GetTransform().SetParent(&barrel.GetTransform(), false);
    muzzle.GetTransform().SetLocalPosition(flat ? platform::Vector3{0.0f, 1.0f, 0.0f}
                                                : platform::Vector3{0.0f, 0.0f, 1.0f});

    auto& t = root.AddComponent<turret::SuperTurret>();
    t.mode = a.mode;
    t.targetTags = {"Enemy"};
    t.attackAreaRadius = attackRadius;
    t.bodyTargetingVelocity = 20.0f;
    t.cannonTargetingVelocity = 20.0f;
    t.visibilityLevel = turret::VisibilityPrecissionLevel::Simple;
    t.layerMask = SolidLayers();
    t.bodyController = base.AddComponent<turret::BodyController>();
    turret::CannonInfo info;
    info.cannonController = cannon.AddComponent<turret::CannonController>();
    info.weaponPrefab = a.weapon;
    info.shootPoint = muzzle.GetTransform();
    info.recoil = true;
    info.recoilAnchor = barrel.GetTransform();
    info.maxDistance = 0.2f;
    info.backwardsSpeed = 30.0f;
    info.forwardSpeed = 10.0f;
    t.cannons.push_back(info);

    auto& animator = root.AddComponent<platform::Animator>();
    animator.controller = a.deploy.get();
    auto& k = root.AddComponent<turret::KinetraAnimationController>();
    k.idleStateName = "Idle";
    k.deployedStateName = "Deployed";
    k.deployTriggerName = "deploy";
    k.foldTriggerName = "fold";
    k.deploySpeedParameterName = "deploySpeed";
    k.foldSpeedParameterName = "foldSpeed";
    k.animator = animator;
    t.animationController = k;
    world.EndDeferHooks();
    return t;
}

// A walking enemy with a collider of radius 0.5 and `life`.
inline turret::Enemy& MakeEnemy(platform::World& world, turret::Mode mode,
                                const platform::Vector3& at, float velocity, float life = 5.0f) {
    platform::Entity& e = world.CreateEntity("Enemy");
    e.SetTag("Enemy");
    e.GetTransform().SetPosition(at);
    if (mode == turret::Mode::game2D) {
        e.AddComponent<platform::CircleCollider2D>().SetRadius(0.5f);
    } else {
        e.AddComponent<platform::SphereCollider>().radius = 0.5f;
    }
    turret::Enemy& enemy = e.AddComponent<turret::Enemy>();
    enemy.life = life;
    enemy.baseVelocity = velocity;
    enemy.showDebugInfo = false;
    return enemy;
}

inline platform::Camera& MakeCamera(platform::World& world, const platform::Vector3& at) {
    platform::Entity& c = world.CreateEntity("Main Camera");
    c.SetTag("MainCamera");
    c.GetTransform().SetPosition(at);
    return c.AddComponent<platform::Camera>();
}

}  // namespace scenes
