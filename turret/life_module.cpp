#include "turret/life_module.h"

#include "turret/example_physics.h"
#include "turret/invalid_operation.h"

namespace turret {

void LifeModule::Describe(platform::TypeBuilder& t) {
    t.Field("life", &LifeModule::life);
    t.Field("maxLife", &LifeModule::maxLife);
    t.Field("extraLifeByDifficult", &LifeModule::extraLifeByDifficult);
}

void LifeModule::OnCreate() {
    killingObject_ = DeadInfo{};
}

void LifeModule::OnStart() {
    setMaxLife(maxLife, true);
}

void LifeModule::setMaxLife(float newMaxLife, bool fillLife) {
    // Raised from the start hook, the runtime logs it with this component.
    if (extraLifeByDifficult.empty())
        throw InvalidOperation(NO_DIFFICULTY_LEVELS + GetEntity().Name());
    maxLife = newMaxLife;
    if (fillLife) life = maxLife;
}

float EnemyLifeModule::hurt(platform::Entity& bullet, const physics::SightHit& hit, float damage) {
    if (life < 0.0f) return life;
    life -= damage;
    if (life > 0.0f) return life;
    // A bullet without a rigid body brings no force: it is recorded as zero.
    platform::Vector3 v;
    float mass = 0.0f;
    physics::RigidbodyMotion(bullet, v, mass);
    killingObject_.deadlyObjectForce = v.Normalized() * v.SqrMagnitude() * mass;
    killingObject_.deadlyObjectIsBig = false;
    killingObject_.deadlyObjectCollisionPoint = hit.point;
    return life;
}

}  // namespace turret
