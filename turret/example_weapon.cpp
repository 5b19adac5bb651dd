/*
 * Fires copies of a bullet template from a muzzle and times the wait between shots.
 * ManualInitialization builds the lasting effects once, namely particles, light and audio source,
 * and Shoot then replays them for each shot. Shoot also clears the ready flag and the time
 * counter, and OnUpdate counts up again until it can set the flag. The effects are reached through
 * references that are tested before use, so a shot still works when some of them are absent.
 */
#include "turret/example_weapon.h"

#include "platform/core/counters.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "turret/value_ranges.h"

namespace turret {

using platform::Quaternion;
using platform::Vector3;

namespace {
// A copy of a template's component, placed on `parent` at its origin.
template <class T>
T& CopyOnto(platform::World& world, const T& original, platform::Transform& parent) {
    // The copy is made at the parent's position but with no rotation, so after parenting, its
    // local position and rotation are both reset to line it up with the parent.
    T& copy = world.Copy(original, parent.Position(), Quaternion::Identity());
    platform::Transform& t = copy.GetTransform();
    t.SetParent(&parent);
    t.SetLocalPosition(Vector3::Zero());
    t.SetLocalRotation(Quaternion::Identity());
    return copy;
}
}  // namespace

void ExampleWeapon::Describe(platform::TypeBuilder& t) {
    AbstractWeapon::Describe(t);
    t.Field("shotSound", &ExampleWeapon::shotSound).Doc("played at each shot");
    t.Field("shotFrequency", &ExampleWeapon::shotFrequency)
        .Doc("seconds between shots: ready again once more than this has passed")
        .Range(-ranges::SECONDS, ranges::SECONDS);
    t.Field("bullet", &ExampleWeapon::bullet)
        .Doc("copied at the muzzle for each shot; without one a shot launches nothing");
    t.Field("shotSpeed", &ExampleWeapon::shotSpeed)
        .Doc("the bullet's speed along the cannon's firing axis")
        .Range(-ranges::SPEED, ranges::SPEED);
    t.Field("shootParticlesPrefab", &ExampleWeapon::shootParticlesPrefab)
        .Doc("muzzle particles, copied onto the muzzle once");
    t.Field("shootLightPrefab", &ExampleWeapon::shootLightPrefab)
        .Doc("a light copied onto the muzzle, flashed for 0.1 s at each shot");
}

platform::Transform& ExampleWeapon::Muzzle() const {
    platform::Transform* muzzle = shootPoint.TryGet();
    return muzzle != nullptr ? *muzzle : GetTransform();
}

void ExampleWeapon::ManualInitialization() {
    const std::string& name = GetEntity().Name();
    if (!shootPoint) platform::Log::Error(NO_SHOOT_POINT + name, this);
    platform::Transform& muzzle = Muzzle();
    if (const platform::ParticleSystem* prefab = shootParticlesPrefab.TryGet()) {
        platform::ParticleSystem& particles = CopyOnto(GetWorld(), *prefab, muzzle);
        // Silenced until Shoot calls Play on this same instance.
        particles.Stop();
        particlesInstance_ = particles;
    } else {
        platform::Log::Error(NO_PARTICLES + name, this);
    }
    if (const platform::Light* prefab = shootLightPrefab.TryGet()) {
        platform::Light& light = CopyOnto(GetWorld(), *prefab, muzzle);
        // Starts switched off; LightFlash turns it on for each shot. A missing light template is
        // not logged, unlike the other parts.
        light.SetEnabled(false);
        lightInstance_ = light;
    }
    if (!bullet) platform::Log::Error(NO_BULLET + name, this);
    // The source sits on the muzzle's entity, which is the weapon's own when there is no shoot
    // point.
    shotAudioSource_ = muzzle.GetEntity().AddComponent<platform::AudioSource>();
}

void ExampleWeapon::OnUpdate() {
    // The comparison is strict. With a frequency of 0.5 and frames of 0.2 seconds, the counter
    // reads 0.2, 0.4 and 0.6 after a shot, and the fourth update sets the weapon ready.
    if (timeCounter_ > shotFrequency && !WeaponReady()) {
        SetWeaponReady(true);
    } else {
        timeCounter_ += GetWorld().GetTime().DeltaTime();
    }
}

void ExampleWeapon::Shoot(const platform::Ref<platform::Entity>& target, const Vector3& _direction,
                          const Vector3& _localOffset) {
    SetWeaponReady(false);
    platform::Counters::AddFor("shots fired", this);
    platform::Ref<platform::Transform> aim;
    // If the target no longer resolves, the aim stays empty and the bullet is launched without a
    // target.
    if (platform::Entity* e = target.TryGet()) aim = e->GetTransform();
    if (const AbstractExampleBullet* prefab = bullet.TryGet()) {
        AbstractExampleBullet& b =
            GetWorld().Copy(*prefab, Muzzle().Position(), Quaternion::Identity());
        // Normalizing makes the speed independent of the length of the direction: (0, 0, 4) at a
        // shot speed of 20 gives (0, 0, 20).
        b.Shoot(_direction.Normalized() * shotSpeed, aim, _localOffset);
    }
    if (shotSound && shotAudioSource_) shotAudioSource_->PlayOneShot(shotSound);
    if (platform::ParticleSystem* particles = particlesInstance_.TryGet()) particles->Play();
    StartTask(LightFlash());
    timeCounter_ = 0.0f;
}

void ExampleWeapon::Shoot(const Vector3& /*_position*/, const Vector3& _direction,
                          const Vector3& _localOffset) {
    // The empty entity reference selects the other overload, so both kinds of shot share one path.
    Shoot(platform::Ref<platform::Entity>(), _direction, _localOffset);
}

platform::Task ExampleWeapon::LightFlash() {
    if (shootLightPrefab) {
        if (platform::Light* light = lightInstance_.TryGet()) light->SetEnabled(true);
        co_await platform::Seconds{LIGHT_FLASH};
        // Looked up afresh after the wait, because the light may have been destroyed while the
        // task was suspended.
        if (platform::Light* light = lightInstance_.TryGet()) light->SetEnabled(false);
    }
    co_await platform::Seconds{0.0f};
}

}  // namespace turret
