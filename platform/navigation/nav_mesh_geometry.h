#pragma once

#include <optional>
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
//
// With `fromCollider` set, the box is the one of the entity's static collider
// instead: a BoxCollider's centre and size, or the cube around a SphereCollider;
// `size` and `center` are then not used.
class NavMeshGeometry final : public Component {
  public:
    NavMeshSourceKind kind = NavMeshSourceKind::Walkable;
    Vector3 size{1.0f, 1.0f, 1.0f};
    Vector3 center{0.0f, 0.0f, 0.0f};
    bool fromCollider = false;

    static void Describe(TypeBuilder& t);

    // The box as it stands now, in world space; none (logged) when it should
    // come from a collider and the entity has none.
    std::optional<NavMeshSource> ToSource() const;
};

}  // namespace platform
