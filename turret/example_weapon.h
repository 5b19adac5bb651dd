#pragma once

#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/task.h"
#include "platform/render/audio_clip.h"
#include "platform/render/audio_source.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "turret/abstract_example_bullet.h"
#include "turret/abstract_weapon.h"

namespace turret {

// The example cannon weapon: each shot copies `bullet` at the muzzle and
// launches it at `shotSpeed`, plays the shot sound, the muzzle particles and a
// 0.1-second light flash. It is ready once more than `shotFrequency` seconds
// have passed since its last shot (or its creation); the frame that finds the
// time passed sets it ready without adding time.
//
// Missing parts are told once, at initialisation: without `shootPoint` the
// weapon's own transform is the muzzle; without `shootParticlesPrefab` shots
// show no particles; without `bullet` a shot launches nothing.
class ExampleWeapon : public AbstractWeapon {
  public:
    static constexpr float LIGHT_FLASH = 0.1f;
    static constexpr const char* NO_PARTICLES =
        "ExampleWeapon has no shootParticlesPrefab; its shots show no particles: ";
    static constexpr const char* NO_SHOOT_POINT =
        "ExampleWeapon has no shootPoint; it fires from its own place: ";
    static constexpr const char* NO_BULLET = "ExampleWeapon has no bullet to fire: ";

    platform::Ref<platform::AudioClip> shotSound;
    float shotFrequency = 0.0f;
    platform::Ref<AbstractExampleBullet> bullet;
    float shotSpeed = 0.0f;
    platform::Ref<platform::ParticleSystem> shootParticlesPrefab;
    platform::Ref<platform::Light> shootLightPrefab;

    static void Describe(platform::TypeBuilder& t);

    void OnUpdate() override;

    void ManualInitialization() override;
    void Shoot(const platform::Ref<platform::Entity>& target, const platform::Vector3& _direction,
               const platform::Vector3& _localOffset) override;
    // `_position` is not used: the bullet leaves the muzzle along `_direction`.
    void Shoot(const platform::Vector3& _position, const platform::Vector3& _direction,
               const platform::Vector3& _localOffset) override;

    // Switches the flash light on for 0.1 seconds (when there is one), then
    // waits one more resumption and ends.
    platform::Task LightFlash();

    float TimeCounter() const { return timeCounter_; }
    const platform::Ref<platform::ParticleSystem>& ParticlesInstance() const {
        return particlesInstance_;
    }
    const platform::Ref<platform::Light>& LightInstance() const { return lightInstance_; }
    const platform::Ref<platform::AudioSource>& ShotAudioSource() const { return shotAudioSource_; }

  private:
    platform::Transform& Muzzle() const;

    float timeCounter_ = 0.0f;
    platform::Ref<platform::ParticleSystem> particlesInstance_;
    platform::Ref<platform::Light> lightInstance_;
    platform::Ref<platform::AudioSource> shotAudioSource_;
};

}  // namespace turret
