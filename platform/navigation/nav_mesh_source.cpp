/*
 * Builds box and triangle mesh sources and checks them. The two factories only store what they are
 * given, so bad input stays unnoticed until Problem is called. The shape they set decides which
 * fields Problem looks at.
 */
#include "platform/navigation/nav_mesh_source.h"

#include <cmath>

namespace platform {
namespace {

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

NavMeshSource NavMeshSource::Box(const Vector3& center, const Vector3& size, NavMeshSourceKind kind,
                                 const Matrix4& localToWorld) {
    NavMeshSource source;
    source.shape = Shape::Box;
    source.kind = kind;
    source.localToWorld = localToWorld;
    source.center = center;
    source.size = size;
    return source;
}

NavMeshSource NavMeshSource::Mesh(std::vector<Vector3> vertices, std::vector<int> triangles,
                                  NavMeshSourceKind kind, const Matrix4& localToWorld) {
    NavMeshSource source;
    source.shape = Shape::Mesh;
    source.kind = kind;
    source.localToWorld = localToWorld;
    // The lists were taken by value, so they can be moved into the source without another copy.
    source.vertices = std::move(vertices);
    source.triangles = std::move(triangles);
    return source;
}

std::array<Vector3, 8> NavMeshSource::WorldCorners() const {
    const Vector3 half = size * 0.5f;
    std::array<Vector3, 8> corners;
    // Index 5 is binary 101, so it gives the corner at +x, -y, +z.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector3 local{center.x + ((i & 1u) != 0 ? half.x : -half.x),
                            center.y + ((i & 2u) != 0 ? half.y : -half.y),
                            center.z + ((i & 4u) != 0 ? half.z : -half.z)};
        // The offsets are applied in local space first, so the matrix also turns and scales the
        // box about its own origin.
        corners[i] = localToWorld.MultiplyPoint3x4(local);
    }
    return corners;
}

std::string NavMeshSource::Problem() const {
    for (float value : localToWorld.m) {
        if (!std::isfinite(value)) return "the placement matrix must be finite";
    }
    if (shape == Shape::Box) {
        if (!IsFinite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f)
            return "the size must have finite components of 0 or more";
        if (!IsFinite(center)) return "the center must be finite";
        return {};
    }
    // Empty lists pass: 0 divides by three and both loops below are skipped.
    if (triangles.size() % 3 != 0) return "the triangle indices must come in threes";
    for (const Vector3& v : vertices) {
        if (!IsFinite(v)) return "every vertex must be finite";
    }
    for (int index : triangles) {
        // The sign is tested before the cast, as a negative index would turn into a huge unsigned
        // number.
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
            return "a triangle index is outside the vertex list (" + std::to_string(index) + ")";
    }
    return {};
}

}  // namespace platform
