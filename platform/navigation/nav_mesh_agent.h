#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/math/vector3.h"
#include "platform/navigation/nav_mesh_path.h"

namespace platform {

namespace detail {
struct NavMeshAgentState;
}  // namespace detail

// Walks its entity over the world's navigation mesh (NavMesh::Of) to a
// destination.
//
// SetDestination plans the path at once, so HasPath is true right after a
// successful call. Each frame the agent moves `speed` x frame time along the
// path (turning its corners within the frame, no acceleration), its entity's
// position set on the mesh surface, until it is within `stoppingDistance` of
// the end; then it has arrived: the path is dropped and HasPath is false again.
// An unreachable destination gives a path to the reachable point nearest to
// it. A move of the entity by anything else, or a rebuild of the mesh, makes
// the agent find its place on the mesh again and re-plan to the destination.
//
// Everything runs on the main thread in the agent's per-frame step; the same
// mesh, start and destinations give the same positions frame by frame.
class NavMeshAgent final : public Component {
  public:
    // Units per second along the path.
    float speed = 3.5f;
    // How near the end of the path the agent stops, in units.
    float stoppingDistance = 0.0f;
    // Whether the agent turns its entity to face where it walks, at most
    // `angularSpeed` degrees per second about the world's up axis.
    bool updateRotation = true;
    float angularSpeed = 120.0f;

    NavMeshAgent();
    ~NavMeshAgent() override;

    static void Describe(TypeBuilder& t);

    // Plans a path from where the agent stands to `target`, snapped onto the
    // mesh within NavMesh::QueryExtents; true when one was found (complete or
    // partial). False, with the path dropped, when the target is not near the
    // mesh (not logged: a normal outcome) or the agent is not on the mesh
    // (logged once until it is again). False with an error logged and the path
    // kept when the target is not finite or the agent is not active and
    // enabled. Setting the destination it already walks to keeps the path.
    bool SetDestination(const Vector3& target);
    // The destination last set (as given; kept after arrival), or the agent's
    // position while none was set.
    Vector3 Destination() const;
    // A path is known and the agent has not yet arrived.
    bool HasPath() const;
    // Whether the last path ends short of the destination, which is out of reach.
    bool IsPathPartial() const;
    // Length of the path still to walk; 0 without a path.
    float RemainingDistance() const;
    // The corner the agent walks to now; its position without a path.
    Vector3 SteeringTarget() const;
    // The agent's velocity over the last step (units per second).
    Vector3 Velocity() const;
    // The corners still ahead: the agent's position, the turns, the end.
    void GetPath(NavMeshPath& path) const;
    // Drops the path; the agent stays where it is.
    void ResetPath();
    // Puts the agent at the point of the mesh nearest to `position` (its entity
    // goes there too) and drops its path. False, with nothing changed, when no
    // mesh is near.
    bool Warp(const Vector3& position);
    // The agent stands on a polygon of the mesh.
    bool IsOnNavMesh() const;

    // One step of `deltaTime` seconds (the per-frame step calls it with the
    // frame time).
    void Step(float deltaTime);

    void OnUpdate() override;
    void OnDisable() override;

  private:
    std::unique_ptr<detail::NavMeshAgentState> state_;
};

}  // namespace platform
