/*
 * Turns a geometry component into a box source for the navigation mesh. ToSource reads the
 * transform and any collider afresh at the call, so its result is a snapshot that later changes to
 * the entity do not reach.
 */
#include "platform/navigation/nav_mesh_geometry.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_info.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace platform {

void NavMeshGeometry::Describe(TypeBuilder& t) {
    t.Field("kind", &NavMeshGeometry::kind)
        .Field("size", &NavMeshGeometry::size)
        .Field("center", &NavMeshGeometry::center)
        .Field("fromCollider", &NavMeshGeometry::fromCollider);
}

std::optional<NavMeshSource> NavMeshGeometry::ToSource() const {
    const Matrix4 localToWorld = GetTransform().LocalToWorldMatrix();
    if (!fromCollider) return NavMeshSource::Box(center, size, kind, localToWorld);
    // The box collider is looked up first, so it wins when the entity has both kinds.
    if (const BoxCollider* box = GetComponent<BoxCollider>())
        return NavMeshSource::Box(box->center, box->size, kind, localToWorld);
    if (const SphereCollider* sphere = GetComponent<SphereCollider>()) {
        // The cube's side is the diameter: a radius of 0.5 gives a side of 1.
        const float side = 2.0f * sphere->Radius();
        return NavMeshSource::Box(sphere->center, {side, side, side}, kind, localToWorld);
    }
    Log::Error(
        "NavMeshGeometry: 'fromCollider' is set but the entity has no box or sphere collider; it "
        "is left out of the navigation mesh.",
        this);
    return std::nullopt;
}

}  // namespace platform
