#pragma once

#include <cstddef>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

// One vertex of a UI mesh: position in the graphic's local units (relative to
// its pivot), an 8-bit RGBA colour and a texture coordinate.
struct UiVertex {
    Vector3 position;
    ColorBytes color;
    Vector2 uv;
};

// The mesh a UI graphic builds for itself when its geometry is rebuilt
// (UiGraphic::OnRebuildGeometry): vertices and triangles by vertex index. The
// builder keeps its storage between rebuilds, so a rebuild of the same size
// allocates nothing. A triangle naming a vertex that does not exist is refused
// when the rebuild ends (logged with the graphic); see UiGraphic.
class MeshBuilder {
  public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }

    void AddVertex(const Vector3& position, const ColorBytes& color, const Vector2& uv) {
        vertices_.push_back({position, color, uv});
    }
    void AddVertex(const UiVertex& vertex) { vertices_.push_back(vertex); }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // Read back; the index must be below VertexCount().
    const UiVertex& Vertex(int index) const { return vertices_[static_cast<std::size_t>(index)]; }
    void SetVertex(int index, const UiVertex& vertex) {
        vertices_[static_cast<std::size_t>(index)] = vertex;
    }
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    // Three vertex indices per triangle, in the order added.
    const std::vector<int>& Indices() const { return indices_; }

    // Whether every triangle names existing vertices.
    bool IndicesValid() const {
        for (int index : indices_)
            if (index < 0 || index >= VertexCount()) return false;
        return true;
    }

  private:
    std::vector<UiVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform
