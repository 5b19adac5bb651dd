#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace level {

// A character that wanders between `moveSpots` on the navigation mesh: it walks
// to a randomly chosen spot (the agent's destination is set again every frame)
// with the animation bool "move" set, and once it stands closer than 0.05 to
// the spot it shows "idle", waits `startWaitTime` seconds and picks the next
// spot at random (possibly the same one). The first stop after start lasts a
// single frame, as the wait starts at 0.
//
// The agent and the animation state machine are taken from its entity at
// start. Without spots, agent or animation state machine it logs CANT_WANDER
// once and stands still; a spot that no longer exists holds it where it is
// until it does again.
class Controller : public platform::Component {
  public:
    static constexpr const char* IDLE_PARAMETER = "idle";
    static constexpr const char* MOVE_PARAMETER = "move";
    static constexpr float ARRIVAL_DISTANCE = 0.05f;
    static constexpr const char* CANT_WANDER =
        "Controller needs move spots, a NavMeshAgent and an Animator on its entity; it stands "
        "still: ";

    std::vector<platform::Ref<platform::Transform>> moveSpots;

    static void Describe(platform::TypeBuilder& t);

    void OnStart() override;
    void OnUpdate() override;

    int RandomSpot() const { return randomSpot; }
    float WaitTime() const { return waitTime; }
    float StartWaitTime() const { return startWaitTime; }

  private:
    int PickSpot();

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::NavMeshAgent> agent;
    int randomSpot = 0;
    float waitTime = 0.0f;
    float startWaitTime = 1.0f;

    bool standsStill_ = false;
};

}  // namespace level
