#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/reflection.h"
#include "platform/math/vector3.h"
#include "turret/turret_physics.h"

namespace turret {

// A health component: life, its maximum (also the starting life, filled when
// it starts) and the facts of the blow that killed its owner.
//
// `extraLifeByDifficult` holds one entry per difficulty level; only its length
// counts, and it must not be empty: setMaxLife then raises InvalidOperation
// and changes nothing.
class LifeModule : public platform::Component {
  public:
    static constexpr const char* NO_DIFFICULTY_LEVELS =
        "All enemies must have extra life by each difficult level: ";

    // The blow that killed the owner.
    struct DeadInfo {
        bool deadlyObjectIsBig = false;
        platform::Vector3 deadlyObjectForce;
        platform::Vector3 deadlyObjectCollisionPoint;

        static void Describe(platform::TypeBuilder& t) {
            t.Field("deadlyObjectIsBig", &DeadInfo::deadlyObjectIsBig);
            t.Field("deadlyObjectForce", &DeadInfo::deadlyObjectForce);
            t.Field("deadlyObjectCollisionPoint", &DeadInfo::deadlyObjectCollisionPoint);
        }
    };

    float life = 0.0f;
    float maxLife = 0.0f;
    std::vector<float> extraLifeByDifficult;

    static void Describe(platform::TypeBuilder& t);

    void OnCreate() override;
    void OnStart() override;

    // Sets the maximum (and, with fillLife, the life). Raises InvalidOperation,
    // nothing changed, while extraLifeByDifficult is empty.
    virtual void setMaxLife(float newMaxLife, bool fillLife);
    // Applies a blow from `bullet` that struck at `hit`; returns the life left.
    virtual float hurt(platform::Entity& bullet, const physics::SightHit& hit, float damage) = 0;
    // No upper bound: maxLife is not enforced.
    void addLife(float lifeQuantity) { life += lifeQuantity; }
    float getLife() const { return life; }

    const DeadInfo& KillingObject() const { return killingObject_; }
    void SetKillingObject(const DeadInfo& value) { killingObject_ = value; }

  protected:
    DeadInfo killingObject_;
};

// The enemies' life module: a blow that leaves life at 0 or below records its
// force (from the bullet's rigid body) and point; an owner already below 0
// takes no more damage.
class EnemyLifeModule : public LifeModule {
  public:
    static void Describe(platform::TypeBuilder& t) { LifeModule::Describe(t); }

    float hurt(platform::Entity& bullet, const physics::SightHit& hit, float damage) override;
};

}  // namespace turret
