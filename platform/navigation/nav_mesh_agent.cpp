// Agent movement along a path corridor.
//
// The agent keeps the polygons from its own polygon to the target's (Detour's
// path corridor). Each step asks the corridor for the next few corners of the
// straight path through those polygons, walks towards the first one, and lets
// the corridor follow the new position over the surface (which also gives its
// height on the mesh). Reaching a corner within the step goes on towards the
// next, so a fast agent turns a corner in the middle of a frame instead of
// overshooting it. The end is only known once it is among the corners looked
// at; the stopping distance is measured along the path from there.
#include "platform/navigation/nav_mesh_agent.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"
#include "platform/math/quaternion.h"
#include "platform/navigation/detail/nav_mesh_agent_state.h"
#include "platform/navigation/detail/nav_mesh_data.h"
#include "platform/navigation/nav_mesh.h"

namespace platform {
namespace {

constexpr std::string_view AGENT_INACTIVE =
    "NavMeshAgent.SetDestination: the agent is not active and enabled; no path.";
constexpr std::string_view AGENT_OFF_MESH =
    "NavMeshAgent.SetDestination: the agent is not on the navigation mesh; no path.";
constexpr std::string_view AGENT_TARGET_NOT_FINITE =
    "NavMeshAgent.SetDestination: the destination is not finite; the path is unchanged.";
constexpr std::string_view AGENT_WARP_NOT_FINITE =
    "NavMeshAgent.Warp: the position is not finite; the agent stays where it is.";

// Corners looked at per walked leg: the one walked to and a few beyond, so that
// the end (and the stopping distance) is seen before the agent reaches it.
constexpr int STEER_CORNERS = 4;
// Corners one step may turn; a step longer than that stops at the last.
constexpr int MAX_STEP_LEGS = 8;
// Squared cosine of the angle within which the agent counts as facing its way
// (about 0.08 degrees).
constexpr float FACING_COS_SQR = 0.999998f;
// Within this of the stopping point the agent has arrived.
constexpr float ARRIVAL_TOLERANCE = 1e-3f;

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool SamePoint(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

float Distance(const float* a, const float* b) {
    return std::sqrt(dtVdistSqr(a, b));
}

}  // namespace

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<detail::NavMeshAgentState>()) {
    state_->corridor.init(detail::MAX_PATH_POLYS);
}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::Describe(TypeBuilder& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed);
}

namespace {

// Finds the agent's polygon from `position`; false (the agent off the mesh)
// when no polygon is within the query extents.
bool Place(detail::NavMeshAgentState& state, const detail::NavMeshData& data, const NavMesh& mesh,
           const Vector3& position) {
    float point[3];
    float extents[3];
    float nearest[3];
    detail::ToDetour(position, point);
    detail::ToDetour(mesh.QueryExtents(), extents);
    const dtPolyRef ref =
        IsFinite(position) ? detail::FindNearestPoly(data, point, extents, data.allAreas, nearest)
                           : 0;
    state.meshVersion = mesh.BuildVersion();
    state.placed = ref != 0;
    if (state.placed) {
        state.corridor.reset(ref, nearest);
        state.reportedOffMesh = false;
    }
    return state.placed;
}

// Plans the corridor from the agent's polygon to `target`; false when the
// target is not near the mesh or no path leaves the agent's polygon.
bool Plan(detail::NavMeshAgentState& state, const detail::NavMeshData& data, const NavMesh& mesh,
          const Vector3& target) {
    state.hasPath = false;
    state.partial = false;
    float point[3];
    float extents[3];
    float end[3];
    detail::ToDetour(target, point);
    detail::ToDetour(mesh.QueryExtents(), extents);
    dtNavMeshQuery& query = *data.query;
    const dtPolyRef endRef = detail::FindNearestPoly(data, point, extents, data.allAreas, end);
    if (endRef == 0) return false;
    dtPolyRef polys[detail::MAX_PATH_POLYS];
    int count = 0;
    if (dtStatusFailed(query.findPath(state.corridor.getFirstPoly(), endRef,
                                      state.corridor.getPos(), end, &data.allAreas, polys, &count,
                                      detail::MAX_PATH_POLYS)) ||
        count == 0)
        return false;
    state.partial = polys[count - 1] != endRef;
    if (state.partial) query.closestPointOnPoly(polys[count - 1], end, end, nullptr);
    state.corridor.setCorridor(end, polys, count);
    state.hasPath = true;
    return true;
}

}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
    detail::NavMeshAgentState& state = *state_;
    if (!IsFinite(target)) {
        Log::Error(AGENT_TARGET_NOT_FINITE, this);
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Error(AGENT_INACTIVE, this);
        return false;
    }
    NavMesh& mesh = NavMesh::Of(GetWorld());
    const detail::NavMeshData* data = detail::DataOf(mesh);
    const Vector3 position = GetTransform().Position();
    const bool current = state.placed && state.meshVersion == mesh.BuildVersion() &&
                         SamePoint(position, state.lastPosition);
    // Agents are often sent to the same place every frame: keep that path.
    if (current && state.hasPath && SamePoint(target, state.destination)) return true;
    state.destination = target;
    state.hasDestination = true;
    state.hasPath = false;
    if (data == nullptr || (!current && !Place(state, *data, mesh, position))) {
        if (!state.reportedOffMesh) Log::Error(AGENT_OFF_MESH, this);
        state.reportedOffMesh = true;
        return false;
    }
    state.lastPosition = position;
    return Plan(state, *data, mesh, target);
}

Vector3 NavMeshAgent::Destination() const {
    return state_->hasDestination ? state_->destination : GetTransform().Position();
}

bool NavMeshAgent::HasPath() const {
    return state_->hasPath;
}

bool NavMeshAgent::IsPathPartial() const {
    return state_->hasPath && state_->partial;
}

void NavMeshAgent::GetPath(NavMeshPath& path) const {
    path.corners.clear();
    path.status = NavMeshPathStatus::Invalid;
    const detail::NavMeshAgentState& state = *state_;
    if (!state.hasPath) return;
    const NavMesh* mesh = GetWorld().FindService<NavMesh>();
    const detail::NavMeshData* data = mesh != nullptr ? detail::BuiltDataOf(*mesh) : nullptr;
    path.corners.push_back(detail::FromDetour(state.corridor.getPos()));
    if (data == nullptr || mesh->BuildVersion() != state.meshVersion) {
        // The mesh changed under the path; the next step re-plans it.
        path.corners.push_back(detail::FromDetour(state.corridor.getTarget()));
    } else {
        // The corridor writes the flags and polygons of every corner.
        float corners[detail::MAX_PATH_POLYS * 3];
        unsigned char flags[detail::MAX_PATH_POLYS];
        dtPolyRef refs[detail::MAX_PATH_POLYS];
        const int count = state_->corridor.findCorners(corners, flags, refs, detail::MAX_PATH_POLYS,
                                                       data->query.get(), &data->allAreas);
        for (int i = 0; i < count; ++i)
            path.corners.push_back(detail::FromDetour(&corners[i * 3]));
    }
    path.status = state.partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

float NavMeshAgent::RemainingDistance() const {
    if (!state_->hasPath) return 0.0f;
    NavMeshPath path;
    GetPath(path);
    return path.Length();
}

Vector3 NavMeshAgent::SteeringTarget() const {
    if (!state_->hasPath) return GetTransform().Position();
    NavMeshPath path;
    GetPath(path);
    return path.corners.size() > 1 ? path.corners[1] : path.corners.front();
}

Vector3 NavMeshAgent::Velocity() const {
    return state_->velocity;
}

void NavMeshAgent::ResetPath() {
    state_->hasPath = false;
    state_->partial = false;
    state_->velocity = Vector3::Zero();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!IsFinite(position)) {
        Log::Error(AGENT_WARP_NOT_FINITE, this);
        return false;
    }
    NavMesh& mesh = NavMesh::Of(GetWorld());
    const detail::NavMeshData* data = detail::DataOf(mesh);
    if (data == nullptr) return false;
    float point[3];
    float extents[3];
    float nearest[3];
    detail::ToDetour(position, point);
    detail::ToDetour(mesh.QueryExtents(), extents);
    if (detail::FindNearestPoly(*data, point, extents, data->allAreas, nearest) == 0) return false;
    ResetPath();
    Place(*state_, *data, mesh, position);
    Transform& transform = GetTransform();
    transform.SetPosition(detail::FromDetour(state_->corridor.getPos()));
    state_->lastPosition = transform.Position();
    return true;
}

bool NavMeshAgent::IsOnNavMesh() const {
    const NavMesh* mesh = GetWorld().FindService<NavMesh>();
    return state_->placed && mesh != nullptr && mesh->BuildVersion() == state_->meshVersion;
}

void NavMeshAgent::Step(float deltaTime) {
    detail::NavMeshAgentState& state = *state_;
    state.velocity = Vector3::Zero();
    if (!state.hasPath) return;
    if (!(std::isfinite(deltaTime) && deltaTime > 0.0f)) deltaTime = 0.0f;

    NavMesh& mesh = NavMesh::Of(GetWorld());
    const detail::NavMeshData* data = detail::DataOf(mesh);
    if (data == nullptr) {
        ResetPath();
        return;
    }
    Transform& transform = GetTransform();
    const Vector3 position = transform.Position();
    if (state.meshVersion != mesh.BuildVersion() || !SamePoint(position, state.lastPosition)) {
        // Moved by something else, or the mesh was rebuilt: start over from here.
        if (!Place(state, *data, mesh, position) || !Plan(state, *data, mesh, state.destination)) {
            ResetPath();
            return;
        }
        state.lastPosition = position;
    }

    float walk = speed * deltaTime;
    if (!(std::isfinite(speed) && speed >= 0.0f)) {
        if (!state.reportedSpeed) {
            Log::Error("NavMeshAgent: speed must be finite and 0 or more (got " +
                           math::FloatToText(speed) + "); the agent stands still.",
                       this);
        }
        state.reportedSpeed = true;
        walk = 0.0f;
    } else {
        state.reportedSpeed = false;
    }
    float stopAt = stoppingDistance;
    if (!(std::isfinite(stopAt) && stopAt >= 0.0f)) {
        if (!state.reportedStopping) {
            Log::Error("NavMeshAgent: stoppingDistance must be finite and 0 or more (got " +
                           math::FloatToText(stoppingDistance) + "); 0 is used.",
                       this);
        }
        state.reportedStopping = true;
        stopAt = 0.0f;
    } else {
        state.reportedStopping = false;
    }

    dtNavMeshQuery* query = data->query.get();
    const dtQueryFilter* filter = &data->allAreas;
    float start[3];
    dtVcopy(start, state.corridor.getPos());
    bool arrived = false;
    for (int leg = 0; leg < MAX_STEP_LEGS; ++leg) {
        float corners[STEER_CORNERS * 3];
        unsigned char flags[STEER_CORNERS];
        dtPolyRef refs[STEER_CORNERS];
        const int count =
            state.corridor.findCorners(corners, flags, refs, STEER_CORNERS, query, filter);
        const float* here = state.corridor.getPos();
        if (count == 0) {
            arrived = true;
            break;
        }
        float toCorner = Distance(here, corners);
        bool stopsHere = false;
        if ((flags[count - 1] & DT_STRAIGHTPATH_END) != 0) {
            float remaining = toCorner;
            for (int i = 1; i < count; ++i)
                remaining += Distance(&corners[(i - 1) * 3], &corners[i * 3]);
            const float allowed = remaining - stopAt;
            if (allowed <= ARRIVAL_TOLERANCE) {
                arrived = true;
                break;
            }
            if (allowed <= walk) {
                walk = allowed;
                stopsHere = allowed < toCorner;
            }
        }
        if (walk <= 0.0f) break;
        float next[3];
        if (walk >= toCorner) {
            dtVcopy(next, corners);
        } else {
            dtVlerp(next, here, corners, walk / toCorner);
        }
        state.corridor.movePosition(next, query, filter);
        if (walk < toCorner) {
            arrived = stopsHere;
            break;
        }
        walk -= toCorner;
    }

    const Vector3 moved = detail::FromDetour(state.corridor.getPos());
    if (!SamePoint(moved, position)) transform.SetPosition(moved);
    state.lastPosition = transform.Position();
    if (deltaTime > 0.0f) state.velocity = (moved - detail::FromDetour(start)) / deltaTime;
    if (arrived) state.hasPath = false;

    const Vector3 flat{state.velocity.x, 0.0f, state.velocity.z};
    const float flatSqr = flat.SqrMagnitude();
    if (updateRotation && flatSqr > 1e-10f && std::isfinite(angularSpeed)) {
        const Quaternion rotation = transform.Rotation();
        // Walking straight on, the agent already faces its way: most steps
        // end here.
        const Vector3 forward = rotation * Vector3::Forward();
        const float along = Vector3::Dot(forward, flat);
        if (!(along > 0.0f && along * along >= FACING_COS_SQR * flatSqr * forward.SqrMagnitude())) {
            transform.SetRotation(Quaternion::RotateTowards(
                rotation, Quaternion::LookRotation(flat), angularSpeed * deltaTime));
        }
    }
}

void NavMeshAgent::OnUpdate() {
    Step(GetWorld().GetTime().DeltaTime());
}

void NavMeshAgent::OnDisable() {
    ResetPath();
    state_->placed = false;
}

}  // namespace platform
