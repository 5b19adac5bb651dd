// Target choice and the readiness test.

#include <cmath>
#include <string_view>

#include "platform/core/world.h"
#include "platform/math/functions.h"
#include "turret/detail/angle_band.h"
#include "turret/super_turret.h"
#include "turret/turret_debug.h"
#include "turret/turret_physics.h"

namespace turret {

using platform::Entity;
namespace math = platform::math;
using platform::Ref;
using platform::Vector3;

namespace {

// An empty text means ready, so a status added here must not be empty. Results are passed on as
// views, which stay valid because these literals outlive each call.
constexpr std::string_view STATUS_DEAD = "ENEMY DEAD OR NULL";
constexpr std::string_view STATUS_ANGLE = "IVALID ANGLE";
constexpr std::string_view STATUS_DISTANCE = "IVALID DISTANCE";
constexpr std::string_view STATUS_OCCLUDED = "TARGET OCCLUDED";

}  // namespace

// Tries three sources in order: the strategy's last pick, the attack list, then the targeting
// list. The first two mark the turret ready to shoot, the third only makes it follow. When none
// yields a ready entity, the held target stays unless a readiness test gave it up on the way.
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
        // This search can itself clear target_, since testing a held target that was unready for
        // too long drops it. The targeting list is checked afterwards, so a replacement can be
        // found in the same call.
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

// Empty references are purged first, so neither the strategy nor the loop meets them. A manual
// target that is not listed, or that fails its test, gives way to the strategy or the list order.
Ref<Entity> SuperTurret::GetTheBestTarget(TargetList& targets) {
    CleanList(targets);
    if (manualTarget) {
        const Ref<Entity> manual = manualTarget;
        const bool listed = std::find(targets.begin(), targets.end(), manual) != targets.end();
        if (listed && IsTargetReady(manual)) return manual;
    }
    // The strategy's answer is final, even when it is none. It is also handed bestCandidateTarget,
    // which a later ChooseNewTarget may try before searching any list.
    if (const AbstractTargetPriority* priority = targetPriority.TryGet())
        return priority->GetTarget(targets, readyTest_, bestCandidateTarget);
    // By index: the readiness test never changes the lists, but it may change the target.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Ref<Entity> candidate = targets[i];
        if (IsTargetReady(candidate)) return candidate;
    }
    return nullptr;
}

// More than a query: it can reset the not-ready timer, drop the held target and, in debug mode,
// write targetStatus. Testing an entity other than the held one leaves target_ alone.
bool SuperTurret::IsTargetReady(const Ref<Entity>& newTarget) {
    const Entity* entity = newTarget.TryGet();
    // None counts as dead: there is nothing to shoot at.
    bool dead = entity == nullptr;
    // An entity without an AbstractEnemy component counts as alive.
    if (entity != nullptr)
        if (const AbstractEnemy* enemy = entity->GetComponent<AbstractEnemy>())
            dead = enemy->IsDead();
    const std::string_view failure = dead ? STATUS_DEAD : FirstFailedTest(*entity);
    const bool ready = failure.empty();
    if (debugMode) {
        if (entity != nullptr) {
            const TargetGeometry g = GeometryOf(*entity);
            DrawDebugLine(g.origin, g.origin + (g.targetPosition - g.turretPosition),
                          ready ? platform::Color::Green() : platform::Color::Red());
        }
        if (ready) {
            targetStatus.clear();
            timeTargetNotReady = 0.0f;
            return true;
        }
        targetStatus = failure;
    }
    // With a wait of 5, a held target that fails at 4.9 seconds is kept and one that fails at 5.0
    // is dropped; both calls return false.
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

// The ray cast comes last, so a target outside the angles or the distance band costs no physics
// query. The order also decides which status is reported when several tests would fail.
std::string_view SuperTurret::FirstFailedTest(const Entity& target) {
    const TargetGeometry g = GeometryOf(target);
    if (!IsTargetInShottingAngle(g)) return STATUS_ANGLE;
    if (!IsTargetInPropperDistance(g)) return STATUS_DISTANCE;
    if (!IsTargetVisible(target, g)) return STATUS_OCCLUDED;
    return {};
}

SuperTurret::TargetGeometry SuperTurret::GeometryOf(const Entity& target) const {
    const platform::Transform& own = GetTransform();
    const platform::Transform* frame = myTransform.TryGet();
    if (frame == nullptr) frame = &own;
    FrameCache& cache = frameCache_;
    // The counter catches a move of the turret or of anything above it; the id catches a
    // myTransform that was switched without a move.
    if (cache.changeCount != platform::Transform::ChangeCount() || cache.frame != frame->Id()) {
        cache.changeCount = platform::Transform::ChangeCount();
        cache.frame = frame->Id();
        // What DirectionToLocal applies, kept for the tests until something moves.
        cache.inverseRotation = platform::Quaternion::Inverse(frame->Rotation());
        cache.turretPosition = own.Position();
        cache.origin = frame == &own ? cache.turretPosition : frame->Position();
    }
    // The target's position and the reach are read on every call: the reach depends on
    // readyToShoot_, which can change without any transform moving.
    return TargetGeometry{cache.inverseRotation, cache.origin, cache.turretPosition,
                          target.GetTransform().Position(), GetMaxDistance()};
}

bool SuperTurret::IsTargetInShottingAngle(const TargetGeometry& g) const {
    const Vector3 d = g.frameInverse * (g.targetPosition - g.origin);
    if (mode == Mode::game2D)
        return detail::InAngleBand(d.y, d.x, cannonMinHAngle, cannonMaxHAngle);
    // The vertical band takes the size of d.z, so a target behind is judged like one ahead: local
    // offsets (0, 1, 3) and (0, 1, -3) both give the pair 3 and 1.
    return detail::InAngleBand(d.z, -d.x, cannonMinHAngle, cannonMaxHAngle) &&
           detail::InAngleBand(std::fabs(d.z), d.y, cannonMinVAngle, cannonMaxVAngle);
}

bool SuperTurret::IsTargetInPropperDistance(const TargetGeometry& g) const {
    const float d2 = (g.origin - g.targetPosition).SqrMagnitude();
    // A negative minimum (bad input, logged at set-up) is taken as 0 rather than squared.
    const float minimum = minimumDistance > 0.0f ? minimumDistance : 0.0f;
    // With an attack radius of 10 and a targeting radius of 20, a target at 15 passes while
    // readyToShoot_ is false and fails once it is true.
    const float maximum = g.maxDistance;
    // A minimum of 2 rejects a distance of exactly 2, since 4 < 4 is false, while a maximum of 10
    // accepts exactly 10. With a maximum of 0, as without any area, nothing passes.
    return minimum * minimum < d2 && d2 <= maximum * maximum;
}

bool SuperTurret::IsTargetVisible(const Entity& newTarget, const TargetGeometry& g) {
    if (visibilityLevel == VisibilityPrecissionLevel::None) return true;
    return SightTest(g.origin, g.targetPosition - g.turretPosition, g.maxDistance, &newTarget,
                     g.targetPosition, nullptr);
}

bool SuperTurret::VisibilityTest(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 const Ref<Entity>& target, Vector3& _localHitOffset) {
    const Entity* targetEntity = target.TryGet();
    const Vector3 targetPosition =
        targetEntity != nullptr ? targetEntity->GetTransform().Position() : Vector3{};
    return SightTest(origin, direction, maxDistance, targetEntity, targetPosition,
                     &_localHitOffset);
}

bool SuperTurret::SightTest(const Vector3& origin, const Vector3& direction, float maxDistance,
                            const Entity* target, const Vector3& targetPosition,
                            Vector3* _localHitOffset) {
    if (queries_.world == nullptr) queries_.world = &GetWorld();
    const physics::SightHit hit =
        physics::CastSightRay(queries_, mode, origin, direction, maxDistance, layerMask);
    // In 2D the offset runs from the ray's origin, in 3D from the target's position, so the two
    // are not interchangeable.
    if (_localHitOffset == nullptr) {
        // The readiness test has no use for the offset.
    } else if (mode == Mode::game2D) {
        *_localHitOffset = Vector3{hit.point.x - origin.x, hit.point.y - origin.y, 0.0f};
    } else if (hit.transform != nullptr && target != nullptr) {
        *_localHitOffset = hit.point - targetPosition;
    } else {
        *_localHitOffset = Vector3{};
    }
    // A ray that hits nothing fails, so open space towards the target is not enough: something on
    // a layer in layerMask must be hit.
    if (hit.transform == nullptr) return false;
    const bool hitsTarget = target != nullptr && hit.transform == &target->GetTransform();
    // Another entity with one of the target tags in the way does not block the view.
    if (!hitsTarget) return IsValidTag(hit.transform->GetEntity());
    return true;
}

}  // namespace turret
