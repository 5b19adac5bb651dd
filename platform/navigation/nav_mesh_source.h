#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/matrix4.h"
#include "platform/math/vector3.h"

namespace platform {

enum class NavMeshSourceKind : std::uint8_t {
    // Its upward faces no steeper than the agents' slope limit are ground.
    Walkable,
    // Nothing on or under it is walkable, however low it is.
    Obstacle,
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<NavMeshSourceKind> {
    static constexpr std::array<std::pair<NavMeshSourceKind, std::string_view>, 2> entries{{
        {NavMeshSourceKind::Walkable, "Walkable"},
        {NavMeshSourceKind::Obstacle, "Obstacle"},
    }};
};

// One piece of static level geometry that the navigation mesh is built from:
// a box or a triangle mesh in its own space, placed in the world by
// `localToWorld`. Anything can supply them (code, the NavMeshGeometry
// component, static colliders that content marks walkable); the mesh reads
// them only while it builds, so a source is a value, never a reference to its
// owner.
struct NavMeshSource {
    enum class Shape : std::uint8_t { Box, Mesh };

    Shape shape = Shape::Box;
    NavMeshSourceKind kind = NavMeshSourceKind::Walkable;
    Matrix4 localToWorld;
    // Box: a box of `size` centred on `center`. A zero height makes a flat
    // plate, the usual ground.
    Vector3 center{0.0f, 0.0f, 0.0f};
    Vector3 size{1.0f, 1.0f, 1.0f};
    // Mesh: three indices into `vertices` per triangle. A triangle faces the
    // side from which its corners run clockwise (the renderer's front face);
    // only walkable triangles facing up are ground.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    static NavMeshSource Box(const Vector3& center, const Vector3& size,
                             NavMeshSourceKind kind = NavMeshSourceKind::Walkable,
                             const Matrix4& localToWorld = Matrix4::Identity());
    static NavMeshSource Mesh(std::vector<Vector3> vertices, std::vector<int> triangles,
                              NavMeshSourceKind kind = NavMeshSourceKind::Walkable,
                              const Matrix4& localToWorld = Matrix4::Identity());

    // The box's eight corners in world space: bit 0 of the index picks +x,
    // bit 1 +y, bit 2 +z.
    std::array<Vector3, 8> WorldCorners() const;
    // Empty when the source can be used, else what is wrong with it ("the
    // size must have finite components of 0 or more").
    std::string Problem() const;
};

}  // namespace platform
