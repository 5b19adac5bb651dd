#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/math/vector3.h"

namespace platform {

enum class NavMeshGeometryKind : std::uint8_t {
    // Its upward faces no steeper than the agents' slope limit are ground.
    Walkable,
    // Nothing on or under it is walkable, however low it is.
    Obstacle,
};

template <>
struct EnumNames<NavMeshGeometryKind> {
    static constexpr std::array<std::pair<NavMeshGeometryKind, std::string_view>, 2> entries{{
        {NavMeshGeometryKind::Walkable, "Walkable"},
        {NavMeshGeometryKind::Obstacle, "Obstacle"},
    }};
};

// Marks static level geometry as input of the navigation mesh: a box of `size`
// centred on `center`, both in the entity's own space (so the box follows the
// entity's position, rotation and scale). The navigation mesh collects the
// enabled ones on active entities when it is built; moving one afterwards
// changes nothing until the next build (NavMesh::Build or a scene load).
// A zero height makes a flat plate, the usual ground.
class NavMeshGeometry final : public Component {
  public:
    NavMeshGeometryKind kind = NavMeshGeometryKind::Walkable;
    Vector3 size{1.0f, 1.0f, 1.0f};
    Vector3 center{0.0f, 0.0f, 0.0f};

    static void Describe(TypeBuilder& t);

    // The eight corners in world space: bit 0 of the index picks +x, bit 1 +y,
    // bit 2 +z of the box.
    std::array<Vector3, 8> WorldCorners() const;
    // Empty when the box can be used, else what is wrong with it.
    std::string Problem() const;
};

}  // namespace platform
