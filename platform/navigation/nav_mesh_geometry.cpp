#include "platform/navigation/nav_mesh_geometry.h"

#include "platform/core/transform.h"
#include "platform/core/type_info.h"

namespace platform {

void NavMeshGeometry::Describe(TypeBuilder& t) {
    t.Field("kind", &NavMeshGeometry::kind)
        .Field("size", &NavMeshGeometry::size)
        .Field("center", &NavMeshGeometry::center);
}

NavMeshSource NavMeshGeometry::ToSource() const {
    return NavMeshSource::Box(center, size, kind, GetTransform().LocalToWorldMatrix());
}

}  // namespace platform
