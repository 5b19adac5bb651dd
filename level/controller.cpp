/*
 * Runs a walk-and-wait loop in which randomSpot is the current target and waitTime the remaining
 * wait. OnStart finds the agent and animator and picks the first spot, or sets standsStill_, which
 * ends every later update at once. OnUpdate then walks until the spot is within reach and counts
 * down there.
 */
#include "level/controller.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace level {

void Controller::Describe(platform::TypeBuilder& t) {
    t.Field("moveSpots", &Controller::moveSpots)
        .Field("randomSpot", &Controller::randomSpot)
        .Field("waitTime", &Controller::waitTime)
        .Field("startWaitTime", &Controller::startWaitTime);
}

int Controller::PickSpot() {
    return GetWorld().GetRandom().Range(0, static_cast<int>(moveSpots.size()));
}

void Controller::OnStart() {
    agent = GetComponent<platform::NavMeshAgent>();
    animator = GetComponent<platform::Animator>();
    if (moveSpots.empty() || !agent || !animator) {
        standsStill_ = true;
        platform::Log::Error(CANT_WANDER + GetEntity().Name(), this);
        return;
    }
    randomSpot = PickSpot();
}

void Controller::OnUpdate() {
    if (standsStill_) return;
    platform::NavMeshAgent* walker = agent.TryGet();
    platform::Animator* animation = animator.TryGet();
    // Checked every frame because moveSpots is public and can shrink after the index was picked.
    if (walker == nullptr || animation == nullptr || randomSpot < 0 ||
        static_cast<std::size_t>(randomSpot) >= moveSpots.size())
        return;
    const platform::Transform* spot = moveSpots[static_cast<std::size_t>(randomSpot)].TryGet();
    if (spot == nullptr) return;

    animation->SetBool(IDLE_PARAMETER, false);
    animation->SetBool(MOVE_PARAMETER, true);
    const platform::Vector3 target = spot->Position();
    walker->SetDestination(target);
    if (platform::Vector3::Distance(GetTransform().Position(), target) >= ARRIVAL_DISTANCE) return;

    // At the spot: what counts is what the frame ends with.
    animation->SetBool(IDLE_PARAMETER, true);
    animation->SetBool(MOVE_PARAMETER, false);
    // The wait is refilled on leaving, ready for the next stop: with startWaitTime 1 and frames of
    // 0.25 s, four frames count down and the fifth picks a spot.
    if (waitTime <= 0.0f) {
        randomSpot = PickSpot();
        waitTime = startWaitTime;
    } else {
        waitTime -= GetWorld().GetTime().DeltaTime();
    }
}

}  // namespace level
