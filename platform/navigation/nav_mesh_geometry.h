#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/math/vector3.h"
#include "platform/navigation/nav_mesh_source.h"

namespace platform {

// Marks static level geometry placed by content as input of the navigation
// mesh: a box of `size` centred on `center`, both in the entity's own space (so
// the box follows the entity's position, rotation and scale). The navigation
// mesh collects the enabled ones on active entities when it is built; moving
// one afterwards changes nothing until the next build (NavMesh::Build or a
// scene load). A zero height makes a flat plate, the usual ground.
class NavMeshGeometry final : public Component {
  public:
    NavMeshSourceKind kind = NavMeshSourceKind::Walkable;
    Vector3 size{1.0f, 1.0f, 1.0f};
    Vector3 center{0.0f, 0.0f, 0.0f};

    static void Describe(TypeBuilder& t);

    // The box as it stands now, in world space.
    NavMeshSource ToSource() const;
};

}  // namespace platform
