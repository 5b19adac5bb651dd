/*
 * Keeps a navigation agent walking by drawing a random destination at start and again in each
 * update that finds it without a path. The agent is looked up once, at creation. A draw that
 * misses the mesh sets no destination, so an agent still without a path gets another draw in the
 * next update.
 */
#include "turret/rts_unit.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh.h"

namespace turret {

void RTSUnit::Describe(platform::TypeBuilder& t) {
    t.Operation("GetNetDestination", &RTSUnit::GetNetDestination);
}

void RTSUnit::OnCreate() {
    agent_ = GetComponent<platform::NavMeshAgent>();
    if (!agent_) platform::Log::Error(NO_AGENT + GetEntity().Name(), this);
}

void RTSUnit::OnStart() {
    GetNetDestination();
}

void RTSUnit::OnUpdate() {
    // Without an agent there is nothing to walk; the unit stands.
    const platform::NavMeshAgent* agent = agent_.TryGet();
    if (agent != nullptr && !agent->HasPath()) GetNetDestination();
}

void RTSUnit::GetNetDestination() {
    platform::NavMeshAgent* agent = agent_.TryGet();
    if (agent == nullptr) return;
    platform::Random& random = GetWorld().GetRandom();
    // Drawn in this order: x, then z.
    const int x = random.Range(MIN_COORDINATE, MAX_COORDINATE);
    const int z = random.Range(MIN_COORDINATE, MAX_COORDINATE);
    const platform::Vector3 p{static_cast<float>(x), 0.0f, static_cast<float>(z)};
    // The point lies at height 0, so mesh more than 2 units above or below that level is never
    // picked.
    const auto hit = platform::NavMesh::Of(GetWorld())
                         .SamplePosition(p, SNAP_DISTANCE, platform::NavMesh::ALL_AREAS);
    if (hit) agent->SetDestination(hit->position);
}

}  // namespace turret
