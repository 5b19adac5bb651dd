// Target choice and the readiness test.

#include <cmath>
#include <string_view>

#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "turret/super_turret.h"
#include "turret/turret_debug.h"
#include "turret/turret_physics.h"

namespace turret {

using platform::Entity;
using platform::Mathf;
using platform::Ref;
using platform::Vector3;

namespace {

constexpr std::string_view STATUS_DEAD = "ENEMY DEAD OR NULL";
constexpr std::string_view STATUS_ANGLE = "IVALID ANGLE";
constexpr std::string_view STATUS_DISTANCE = "IVALID DISTANCE";
constexpr std::string_view STATUS_OCCLUDED = "TARGET OCCLUDED";

}  // namespace

void SuperTurret::ChooseNewTarget() {
    // A better-ranked candidate replaces the current target (never a manual one).
    if (target_ && target_ != manualTarget && bestCandidateTarget &&
        bestCandidateTarget != target_) {
        const Ref<Entity> candidate = bestCandidateTarget;
        if (IsTargetReady(candidate)) {
            SetTarget(candidate);
            readyToShoot_ = true;
            return;
        }
    }
    if (!targetsInAttackArea_.empty()) {
        const Ref<Entity> best = GetTheBestTarget(targetsInAttackArea_);
        if (best) {
            SetTarget(best);
            readyToShoot_ = true;
            return;
        }
    }
    // A followed target is taken only when nothing is held, or to move off a
    // held target that is not the designer's manual one.
    if (targetingArea && !targetsInTargetingArea_.empty() &&
        (!target_ || (manualTarget && target_ != manualTarget))) {
        const Ref<Entity> best = GetTheBestTarget(targetsInTargetingArea_);
        if (best) {
            readyToShoot_ = false;
            SetTarget(best);
        }
    }
}

Ref<Entity> SuperTurret::GetTheBestTarget(TargetList& targets) {
    CleanList(targets);
    if (manualTarget) {
        const Ref<Entity> manual = manualTarget;
        const bool listed = std::find(targets.begin(), targets.end(), manual) != targets.end();
        if (listed && IsTargetReady(manual)) return manual;
    }
    if (const AbstractTargetPriority* priority = targetPriority.TryGet())
        return priority->GetTarget(targets, readyTest_, bestCandidateTarget);
    // By index: the readiness test never changes the lists, but it may change the target.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Ref<Entity> candidate = targets[i];
        if (IsTargetReady(candidate)) return candidate;
    }
    return nullptr;
}

bool SuperTurret::IsTargetReady(const Ref<Entity>& newTarget) {
    const Entity* entity = newTarget.TryGet();
    // None counts as dead: there is nothing to shoot at.
    bool dead = entity == nullptr;
    if (entity != nullptr)
        if (const AbstractEnemy* enemy = entity->GetComponent<AbstractEnemy>())
            dead = enemy->IsDead();
    std::string_view failure;
    if (dead) {
        failure = STATUS_DEAD;
    } else if (!IsTargetInShottingAngle(*entity)) {
        failure = STATUS_ANGLE;
    } else if (!IsTargetInPropperDistance(*entity)) {
        failure = STATUS_DISTANCE;
    } else if (!IsTargetVisible(*entity)) {
        failure = STATUS_OCCLUDED;
    }
    const bool ready = failure.empty();
    if (debugMode) {
        if (entity != nullptr) {
            const Vector3 from = OwnPosition();
            DrawDebugLine(from,
                          from + (entity->GetTransform().Position() - GetTransform().Position()),
                          ready ? platform::Color::Green() : platform::Color::Red());
        }
        if (ready) {
            targetStatus.clear();
            timeTargetNotReady = 0.0f;
            return true;
        }
        targetStatus = failure;
    }
    if (!ready && skipNotVisibleTargets && entity != nullptr && newTarget == target_ &&
        timeTargetNotReady >= waitingTimeIfNotVisible) {
        // Given up: any failed test counts, not only the line of sight.
        timeTargetNotReady = 0.0f;
        SetTarget(nullptr);
    } else if (ready) {
        timeTargetNotReady = 0.0f;
    }
    return ready;
}

bool SuperTurret::IsTargetInShottingAngle(const Entity& target) const {
    const platform::Transform& own = myTransform ? *myTransform : GetTransform();
    const Vector3 d =
        own.InverseTransformDirection(target.GetTransform().Position() - own.Position());
    float h = mode == Mode::game2D ? std::atan2(d.y, d.x) : std::atan2(d.z, -d.x);
    h = h * Mathf::RAD2DEG + 90.0f;
    if (h < 0.0f) h += 360.0f;
    if (!(cannonMinHAngle <= h)) return false;
    if (!(h <= cannonMaxHAngle)) return false;
    if (mode == Mode::game2D) return true;
    float v = std::atan2(std::fabs(d.z), d.y) * Mathf::RAD2DEG + 90.0f;
    if (v < 0.0f) v += 360.0f;
    return cannonMinVAngle <= v && v <= cannonMaxVAngle;
}

bool SuperTurret::IsTargetInPropperDistance(const Entity& target) const {
    const float d2 = (OwnPosition() - target.GetTransform().Position()).SqrMagnitude();
    // A negative minimum (bad input, logged at set-up) is taken as 0 rather than squared.
    const float minimum = minimumDistance > 0.0f ? minimumDistance : 0.0f;
    const float maximum = GetMaxDistance();
    return minimum * minimum < d2 && d2 <= maximum * maximum;
}

bool SuperTurret::IsTargetVisible(const Entity& newTarget) {
    if (visibilityLevel == VisibilityPrecissionLevel::None) return true;
    Vector3 offset;
    const Vector3 origin = OwnPosition();
    return VisibilityTest(origin, newTarget.GetTransform().Position() - GetTransform().Position(),
                          GetMaxDistance(), Ref<Entity>(const_cast<Entity*>(&newTarget)), offset);
}

bool SuperTurret::VisibilityTest(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 const Ref<Entity>& target, Vector3& _localHitOffset) {
    const physics::SightHit hit =
        physics::CastSightRay(GetWorld(), mode, origin, direction, maxDistance, layerMask);
    const Entity* targetEntity = target.TryGet();
    if (mode == Mode::game2D) {
        _localHitOffset = Vector3{hit.point.x - origin.x, hit.point.y - origin.y, 0.0f};
    } else if (hit.transform != nullptr && targetEntity != nullptr) {
        _localHitOffset = hit.point - targetEntity->GetTransform().Position();
    } else {
        _localHitOffset = Vector3{};
    }
    if (hit.transform == nullptr) return false;
    const bool hitsTarget =
        targetEntity != nullptr && hit.transform == &targetEntity->GetTransform();
    // Another entity with one of the target tags in the way does not block the view.
    if (!hitsTarget) return IsValidTag(hit.transform->GetEntity());
    return true;
}

}  // namespace turret
