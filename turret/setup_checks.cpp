// Set-ups that load and run without an error but can't do what they are for.
// Each check is conservative: it speaks only when the set-up can't work
// whatever happens at run time (input, physics, other scripts aside), and it
// leaves every case that the behaviour itself handles to the game's own log.
#include "turret/setup_checks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/setup_checks.h"
#include "platform/core/transform.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/sphere_collider.h"
#include "turret/enemy.h"
#include "turret/enemy_spawner.h"
#include "turret/example_weapon.h"
#include "turret/super_turret.h"

namespace turret {
namespace {

using platform::SetupChecks;
using platform::Vector3;

constexpr const char* NO_BULLET = "ExampleWeapon.bullet is empty: its shots launch nothing";
// Valid set-ups that are rarely meant; the turret itself stays quiet about them.
constexpr const char* NO_TARGET_TAGS =
    "SuperTurret.targetTags is empty: its areas report every collider, and no entity counts as "
    "a target in line-of-sight tests or in SeekNewTargets";
constexpr const char* ZERO_ATTACK_RADIUS =
    "SuperTurret.attackAreaRadius is 0: its attack area detects nothing";

float LargestAxis(const Vector3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// How far the shape of an enemy reaches from its centre (its collider).
float Reach(const platform::Entity& enemy) {
    const float scale = LargestAxis(enemy.GetTransform().LossyScale());
    float reach = 0.0f;
    for (const auto* c : enemy.GetComponents<platform::SphereCollider>())
        reach = std::max(reach, c->Radius() * scale);
    for (const auto* c : enemy.GetComponents<platform::CircleCollider2D>())
        reach = std::max(reach, c->Radius() * scale);
    return reach;
}

struct AreaCircle {
    Vector3 centre;
    float radius = 0.0f;
    bool plane = false;  // 2D turret: distances in the x-y plane
};

// The areas of every turret in the world that takes `tag`.
std::vector<AreaCircle> AreasFor(const platform::SetupScene& scene, const std::string& tag) {
    std::vector<AreaCircle> areas;
    for (const SuperTurret* turret : scene.FindAll<SuperTurret>()) {
        // A turret without tags has areas that report every collider.
        const auto& tags = turret->targetTags;
        if (!tags.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) continue;
        const platform::Transform& t = turret->GetTransform();
        const float scale = LargestAxis(t.LossyScale());
        const bool plane = turret->mode == Mode::game2D;
        areas.push_back({t.Position(), turret->attackAreaRadius * scale, plane});
        if (turret->hasTargetingArea)
            areas.push_back({t.Position(), turret->targetingAreaRadius * scale, plane});
    }
    return areas;
}

// Whether a walk from `start` along `step` (per second; zero stands still)
// ever comes within `reach` of the circle.
bool Meets(const AreaCircle& area, Vector3 start, Vector3 step, float reach) {
    Vector3 c = area.centre;
    if (area.plane) {
        start.z = c.z = step.z = 0.0f;
    }
    const Vector3 toCentre = c - start;
    const float along = Vector3::Dot(toCentre, step);
    const float lengthSquared = Vector3::Dot(step, step);
    const float t = lengthSquared > 0.0f && along > 0.0f ? along / lengthSquared : 0.0f;
    const Vector3 closest = start + step * t;
    return (c - closest).Magnitude() <= area.radius + reach;
}

// The enemy's walk: its right axis turned once more by its rotation (the move
// is made in its own space), at baseVelocity.
void CheckWalk(const platform::Entity& enemy, const Enemy& e, const Vector3& start,
               const platform::Quaternion& rotation, const platform::SetupScene& scene,
               const SetupChecks::Warn& warn, const std::string& who) {
    if (e.isDead || !std::isfinite(e.baseVelocity)) return;
    if (scene.FindAll<SuperTurret>().empty()) return;  // nothing here to walk into
    const std::vector<AreaCircle> areas = AreasFor(scene, enemy.Tag());
    if (areas.empty()) {
        warn(who + "has the tag '" + enemy.Tag() + "', which no turret of the scene targets");
        return;
    }
    const Vector3 right = rotation * Vector3(1, 0, 0);
    const Vector3 step = rotation * right * e.baseVelocity;
    const float reach = Reach(enemy);
    for (const AreaCircle& area : areas)
        if (Meets(area, start, step, reach)) return;
    warn(who + (e.baseVelocity == 0.0f ? "stands still outside" : "walks past") +
         " every area of the turrets that target it (it walks along its right axis at "
         "baseVelocity)");
}

}  // namespace

void RegisterTurretSetupChecks() {
    SetupChecks::Add<ExampleWeapon>("turret: weapon without a bullet",
                                    [](const ExampleWeapon& weapon, const platform::SetupScene&,
                                       const SetupChecks::Warn& warn) {
                                        if (!weapon.bullet) warn(NO_BULLET);
                                    });
    SetupChecks::Add<SuperTurret>(
        "turret: reach and target tags",
        [](const SuperTurret& turret, const platform::SetupScene&, const SetupChecks::Warn& warn) {
            if (turret.targetTags.empty()) warn(NO_TARGET_TAGS);
            if (turret.attackAreaRadius == 0.0f) warn(ZERO_ATTACK_RADIUS);
        });
    SetupChecks::Add<Enemy>(
        "turret: enemy out of every area",
        [](const Enemy& enemy, const platform::SetupScene& scene, const SetupChecks::Warn& warn) {
            const platform::Transform& t = enemy.GetTransform();
            CheckWalk(enemy.GetEntity(), enemy, t.Position(), t.Rotation(), scene, warn, "Enemy ");
        });
    // A spawner's copies start at its place, turned as the world is.
    SetupChecks::Add<EnemySpawner>(
        "turret: spawned enemy out of every area",
        [](const EnemySpawner& spawner, const platform::SetupScene& scene,
           const SetupChecks::Warn& warn) {
            const platform::Entity* original = spawner.enemyToSpawn.TryGet();
            const Enemy* enemy = original != nullptr ? original->GetComponent<Enemy>() : nullptr;
            if (enemy == nullptr) return;
            CheckWalk(*original, *enemy, spawner.GetTransform().Position(),
                      platform::Quaternion::Identity(), scene, warn,
                      "EnemySpawner.enemyToSpawn ('" + original->Name() + "') ");
        });
}

}  // namespace turret
