#include "platform/navigation/nav_mesh_geometry.h"

#include <cmath>
#include <string>

#include "platform/core/transform.h"
#include "platform/core/type_info.h"

namespace platform {

void NavMeshGeometry::Describe(TypeBuilder& t) {
    t.Field("kind", &NavMeshGeometry::kind)
        .Field("size", &NavMeshGeometry::size)
        .Field("center", &NavMeshGeometry::center);
}

std::array<Vector3, 8> NavMeshGeometry::WorldCorners() const {
    const Transform& transform = GetTransform();
    const Vector3 half = size * 0.5f;
    std::array<Vector3, 8> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector3 local{center.x + ((i & 1u) != 0 ? half.x : -half.x),
                            center.y + ((i & 2u) != 0 ? half.y : -half.y),
                            center.z + ((i & 4u) != 0 ? half.z : -half.z)};
        corners[i] = transform.TransformPoint(local);
    }
    return corners;
}

std::string NavMeshGeometry::Problem() const {
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(size[axis]) || size[axis] < 0.0f) {
            return "NavMeshGeometry: size must have finite components of 0 or more; the box is "
                   "left out of the navigation mesh.";
        }
        if (!std::isfinite(center[axis])) {
            return "NavMeshGeometry: center must be finite; the box is left out of the "
                   "navigation mesh.";
        }
    }
    return {};
}

}  // namespace platform
