// The two target lists: what the areas report, the scene-wide search, and
// the list helpers that target choice uses.

#include <algorithm>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "turret/super_turret.h"
#include "turret/turret_physics.h"

namespace turret {

using platform::Entity;
using platform::Ref;

namespace {

constexpr std::string_view EXIT_NOT_LISTED =
    "An enemy is exiting from attacking area but it was not in attackingarea targets lists";

bool Contains(const SuperTurret::TargetList& list, const Entity& entity) {
    const platform::ObjectId id = entity.Id();
    return std::any_of(list.begin(), list.end(),
                       [id](const Ref<Entity>& e) { return e.Id() == id && e.Exists(); });
}

}  // namespace

bool SuperTurret::AddTarget(TargetList& targetList, const Ref<Area>& targetArea, Entity& newEnemy) {
    if (!targetArea || Contains(targetList, newEnemy)) return false;
    targetList.emplace_back(newEnemy);
    return true;
}

bool SuperTurret::RemoveTarget(TargetList& targetList, const Ref<Area>& targetArea,
                               Entity& newEnemy) {
    if (!targetArea) return false;
    const platform::ObjectId id = newEnemy.Id();
    const auto found = std::find_if(targetList.begin(), targetList.end(),
                                    [id](const Ref<Entity>& e) { return e.Id() == id; });
    if (found == targetList.end()) return false;
    targetList.erase(found);
    return true;
}

void SuperTurret::TargetEnterHandler(Entity& newTarget, Area& area) {
    if (const AbstractEnemy* enemy = newTarget.GetComponent<AbstractEnemy>();
        enemy != nullptr && enemy->IsDead())
        return;
    if (targetingArea && targetingArea == &area) {
        AddTarget(targetsInTargetingArea_, targetingArea, newTarget);
    } else if (attackArea && attackArea == &area) {
        if (AddTarget(targetsInAttackArea_, attackArea, newTarget))
            RemoveTarget(targetsInTargetingArea_, targetingArea, newTarget);
        if (target_ && target_ == &newTarget) {
            // A followed target has come within reach.
            readyToShoot_ = true;
        } else if (target_ && !readyToShoot_) {
            ChooseNewTarget();
        }
    }
    // With a strategy and without waiting, every arrival re-ranks the targets.
    if (!waitUntilCurrentTargetDies && targetPriority) ChooseNewTarget();
}

void SuperTurret::TargetExitHandler(Entity& newTarget, Area& area) {
    // The entity's first collider still overlaps: another of its colliders left.
    if (MorselInsideArea(newTarget, area)) return;
    if (targetingArea && targetingArea == &area) {
        RemoveTarget(targetsInTargetingArea_, targetingArea, newTarget);
        if (target_ == &newTarget) SetTarget(nullptr);
        return;
    }
    if (!attackArea || attackArea != &area) return;
    if (!RemoveTarget(targetsInAttackArea_, attackArea, newTarget)) {
        platform::Log::Error(EXIT_NOT_LISTED, this);
        return;
    }
    AddTarget(targetsInTargetingArea_, targetingArea, newTarget);
    const bool isCurrent = target_ && target_ == &newTarget;
    if (isCurrent) readyToShoot_ = false;
    // With a strategy and a targeting area any departure drops the current
    // target, so that the next choice re-ranks.
    if ((isCurrent && !targetingArea) || (targetPriority && targetingArea)) SetTarget(nullptr);
    if (bestCandidateTarget && bestCandidateTarget == &newTarget) bestCandidateTarget = nullptr;
}

bool SuperTurret::MorselInsideArea(const Entity& target, const Area& area) const {
    const platform::LayerMask mask = platform::LayerMask::Of(target.Layer());
    return physics::FirstColliderOverlaps(target, mode, area.GetTransform().Position(),
                                          area.Radius(), mask);
}

void SuperTurret::SeekNewTargets() {
    targetsInAttackArea_.clear();
    // Without an attack area there is no reach to compare with.
    if (!attackArea) return;
    const float ar = attackArea->Radius();
    const float tr = targetingArea ? targetingArea->Radius() : 0.0f;
    const platform::Vector3 origin = OwnPosition();
    // Copies: the handlers may run content that changes the tags or the scene.
    const std::vector<std::string> tags = targetTags;
    for (const std::string& tag : tags) {
        for (Entity* entity : GetWorld().FindEntitiesWithTag(tag)) {
            const Ref<Entity> candidate(entity);
            if (!candidate || !attackArea) continue;
            const float d2 = (entity->GetTransform().Position() - origin).SqrMagnitude();
            if (d2 <= ar * ar) {
                TargetEnterHandler(*entity, *attackArea);
            } else if (targetingArea && d2 <= tr * tr) {
                TargetEnterHandler(*entity, *targetingArea);
            }
        }
    }
}

void SuperTurret::CleanList(TargetList& targets) {
    std::erase_if(targets, [](const Ref<Entity>& e) { return !e; });
}

float SuperTurret::GetMaxDistance() const {
    if (targetingArea && !readyToShoot_) return targetingArea->Radius();
    return attackArea ? attackArea->Radius() : 0.0f;
}

bool SuperTurret::IsValidTag(const Entity& newTarget) const {
    return std::find(targetTags.begin(), targetTags.end(), newTarget.Tag()) != targetTags.end();
}

}  // namespace turret
