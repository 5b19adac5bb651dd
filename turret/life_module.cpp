#include "turret/life_module.h"

#include "platform/core/log.h"
#include "turret/example_physics.h"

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

bool LifeModule::setMaxLife(float newMaxLife, bool fillLife) {
    // A refusal, not an exception: it is logged and the life is left as it was,
    // so that no error leaves the start hook.
    if (extraLifeByDifficult.empty()) {
        platform::Log::Error(NO_DIFFICULTY_LEVELS + GetEntity().Name(), this);
        return false;
    }
    maxLife = newMaxLife;
    if (fillLife) life = maxLife;
    return true;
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
