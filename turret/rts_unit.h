#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/math/quaternion.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace turret {

// Wanders over the navigation mesh: whenever its agent has no path (also while
// one is still being worked out) it picks a random point with whole x and z in
// [-25, 24], snapped to the mesh within 2 units. Without an agent on its
// entity it logs one error at creation and stands still.
class RTSUnit : public platform::Component {
  public:
    static constexpr float SNAP_DISTANCE = 2.0f;
    static constexpr int MIN_COORDINATE = -25;
    static constexpr int MAX_COORDINATE = 25;  // excluded
    static constexpr const char* NO_AGENT = "RTSUnit needs a NavMeshAgent on its entity: ";

    static void Describe(platform::TypeBuilder& t);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    // Picks a new random destination; nothing when the point is off the mesh.
    void GetNetDestination();

    const platform::Ref<platform::NavMeshAgent>& Agent() const { return agent_; }

  private:
    platform::Ref<platform::NavMeshAgent> agent_;
    // Nothing reads or writes it.
    platform::Quaternion targetRotation_;
};

}  // namespace turret
