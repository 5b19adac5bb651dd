#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "turret/abstract_enemy.h"
#include "turret/detail/finite_check.h"

template <>
struct platform::EnumNames<turret::AbstractEnemy::Hazard> {
    using E = turret::AbstractEnemy::Hazard;
    static constexpr std::array<std::pair<E, std::string_view>, 3> entries{{
        {E::EASY, "EASY"},
        {E::NORMAL, "NORMAL"},
        {E::HARD, "HARD"},
    }};
};

namespace turret {

// The example enemy: walks along its right axis, loses life to bullets and
// dies, with an explosion, once a blow leaves it with no more life than the
// blow took (so with life 100 and damage 1 it dies at the 99th hit). While
// `showDebugInfo` is set and its renderer is visible, it shows its name, life
// and hazard on screen.
class Enemy : public AbstractEnemy {
  public:
    static constexpr const char* LIFE_LABEL = "Life:";
    static constexpr const char* HAZARD_LABEL = "Hazard:";
    static constexpr float EXPLOSION_PARTICLES_LIFETIME = 1.0f;

    bool isDead = false;
    float life = 100.0f;
    Hazard hazard = EASY;
    // The template of the death explosion; the copy takes its place at death.
    platform::Ref<platform::ParticleSystem> deadExplosion;
    bool showDebugInfo = true;
    float baseVelocity = 1.0f;

    static void Describe(platform::TypeBuilder& t);

    void OnStart() override;
    void OnUpdate() override;
    void OnGui() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    bool IsDead() const override { return isDead; }
    float GetLife() const override { return life; }
    int GetHazard() const override { return static_cast<int>(hazard); }

    void Damage(float damageQuantity);
    // The death effect: the explosion's copy at the enemy's place, then the
    // enemy's entity is destroyed (at the end of the frame).
    void Explode();

    static std::string_view HazardName(Hazard hazard);

  private:
    platform::Ref<platform::Transform> myTransform_;
    detail::FiniteCheck finite_;
};

}  // namespace turret
