/*
 * Drives a target that walks at a constant velocity, loses life to bullets and dies with a
 * particle effect. Each update moves it by one frame's step. A collision with a bullet passes that
 * bullet's damage to Damage, which lowers life and, on the killing blow, sets isDead and calls
 * Explode to spawn the particles and destroy the entity. OnGui only reads the same life and
 * hazard, to draw them over the enemy.
 */
#include "turret/enemy.h"

#include "platform/core/counters.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/math/color.h"
#include "platform/math/functions.h"
#include "platform/math/rect.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "turret/detail/main_camera.h"
#include "turret/example_bullet_3d.h"
#include "turret/example_physics.h"
#include "turret/value_ranges.h"

namespace turret {

using platform::Color;
using platform::Rect;

void Enemy::Describe(platform::TypeBuilder& t) {
    t.Field("isDead", &Enemy::isDead).Doc("dead: turrets drop it as a target");
    t.Field("life", &Enemy::life)
        .Doc("life left; the blow that leaves no more than it takes kills")
        .Range(-ranges::AMOUNT, ranges::AMOUNT);
    t.Field("hazard", &Enemy::hazard).Doc("danger class, for the strongest-first ordering");
    t.Field("deadExplosion", &Enemy::deadExplosion)
        .Doc("particles copied where it dies, removed after a few seconds");
    t.Field("showDebugInfo", &Enemy::showDebugInfo).Doc("its life and hazard over it on screen");
    t.Field("baseVelocity", &Enemy::baseVelocity)
        .Doc("units per second along its local right axis (x), turned once more by its rotation")
        .Range(-ranges::SPEED, ranges::SPEED);
}

std::string_view Enemy::HazardName(Hazard value) {
    for (const auto& [e, name] : platform::EnumNames<Hazard>::entries)
        if (e == value) return name;
    // Reached when the value has no entry in the name table; the debug panel then shows the hazard
    // label alone.
    return "";
}

void Enemy::OnStart() {
    myTransform_ = GetTransform();
}

void Enemy::OnUpdate() {
    platform::Transform& own = GetTransform();
    // Right() already carries the entity's rotation, and the move in Self space applies it again.
    // Without a parent, a yaw of 90 degrees therefore walks a positive velocity along world -x.
    const platform::Vector3 step = own.Right() * baseVelocity * GetWorld().GetTime().DeltaTime();
    if (finite_.Passes(step, *this, "walking step")) own.Translate(step, platform::Space::Self);
}

void Enemy::Damage(float damageQuantity) {
    life -= damageQuantity;
    if (platform::Counters::Listening())
        platform::Counters::Note("hit", this, platform::math::FloatToText(damageQuantity));
    // "At most the damage", not "at most 0": the blow that leaves no more life
    // than it took is the killing one.
    if (life <= damageQuantity) {
        // Tested before isDead is set, so further blows to a dead enemy are not counted as more
        // kills.
        if (!isDead) platform::Counters::AddFor("enemies killed", this);
        isDead = true;
        Explode();
    }
}

void Enemy::OnCollisionEnter(const platform::Collision& collision) {
    const platform::Entity* other = physics::OtherEntity(collision);
    if (other == nullptr) return;
    // Objects without an ExampleBullet3D component do no damage.
    if (const ExampleBullet3D* bullet = other->GetComponent<ExampleBullet3D>())
        Damage(bullet->bulletDamage);
}

void Enemy::Explode() {
    if (const platform::ParticleSystem* original = deadExplosion.TryGet()) {
        platform::ParticleSystem& copy =
            GetWorld().Copy(*original, GetTransform().Position(), platform::Quaternion::Identity());
        // From here on the field refers to the spawned copy, not to the template.
        deadExplosion = copy;
        GetWorld().Destroy(copy, EXPLOSION_PARTICLES_LIFETIME);
    }
    GetWorld().Destroy(GetEntity());
}

void Enemy::OnGui() {
    if (!showDebugInfo) return;
    const platform::Renderer* renderer = GetComponent<platform::Renderer>();
    if (renderer == nullptr || !renderer->IsVisible()) return;
    const platform::Camera* camera = detail::MainCamera(GetWorld());
    if (camera == nullptr) return;
    const platform::Vector3 s = camera->WorldToScreen(GetTransform().Position());
    // Screen points count y from the bottom and the GUI from the top: at height 1080, a point at
    // 1000 is drawn at 80.
    const float y = static_cast<float>(platform::Screen::Height()) - s.y;
    platform::Gui::Box(Rect(s.x, y, 125.0f, 65.0f), GetEntity().Name());
    platform::Gui::TextField(Rect(s.x + 2.0f, y + 20.0f, 120.0f, 20.0f),
                             LIFE_LABEL + platform::math::FloatToText(life));
    // The box and the life line are already drawn, so this colour leaves them alone.
    switch (hazard) {
        case HARD:
            platform::Gui::SetColor(Color::Red());
            break;
        case NORMAL:
            platform::Gui::SetColor(Color::Yellow());
            break;
        case EASY:
        default:
            platform::Gui::SetColor(Color::Green());
            break;
    }
    platform::Gui::TextField(Rect(s.x + 2.0f, y + 40.0f, 120.0f, 20.0f),
                             std::string(HAZARD_LABEL) + std::string(HazardName(hazard)));
}

}  // namespace turret
