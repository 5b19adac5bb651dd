#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/matrix4.h"
#include "platform/math/vector3.h"

namespace platform {

class Component;
class Entity;
class World;

enum class GizmoKind : std::uint8_t { Line, Sphere, WireSphere, Cube, WireCube };

std::string_view GizmoKindName(GizmoKind kind);

// One gizmo as it was drawn. Geometry is in the space of `matrix` (the gizmo
// matrix in effect when it was drawn); the World... helpers place it in the world.
struct GizmoCommand {
    GizmoKind kind = GizmoKind::Line;
    Vector3 from;  // lines: the end points
    Vector3 to;
    Vector3 center;  // spheres and cubes
    float radius = 0.0f;
    Vector3 size;  // cubes
    Color color = Color::White();
    Matrix4 matrix;
    // The component whose gizmo step drew it (none outside one), and whether
    // that was its selected-only step.
    ObjectId source;
    std::string sourceName;
    bool selected = false;

    Vector3 WorldFrom() const { return matrix.MultiplyPoint3x4(from); }
    Vector3 WorldTo() const { return matrix.MultiplyPoint3x4(to); }
    Vector3 WorldCenter() const { return matrix.MultiplyPoint3x4(center); }

    // "Line (0, 0, 0) -> (1, 0, 0) colour RGBA(1, 0, 0, 1)", in world space.
    std::string ToString() const;
};

// The scene view's gizmos. Nothing runs them in the game's frames: a runner
// (or a test) that shows the scene view calls DrawPass between frames, which
// replaces the list with what the components draw.
//
// The pass calls OnDrawGizmos on every enabled component of an active entity,
// in the order of creation, and then OnDrawGizmosSelected on those of them
// whose entity, or an ancestor of it, is selected. Before each component's call
// the colour is reset to white and the matrix to the identity, so neither leaks
// from one component to the next. An exception escaping a hook is logged with
// the component and the pass goes on.
//
// Gizmos gives gameplay class-level access to the current world's recorder.
class GizmoRecorder {
  public:
    explicit GizmoRecorder(World& world) : world_(world) {}

    // A call from inside the pass (a hook) is refused with a logged error.
    void DrawPass();
    // The last pass's gizmos in drawing order (plus any drawn outside a pass since).
    const std::vector<GizmoCommand>& Commands() const { return commands_; }
    void Clear() { commands_.clear(); }

    // Selection, by entity; destroyed entities drop out.
    void Select(const Entity& entity);
    void Deselect(const Entity& entity);
    void ClearSelection() { selection_.clear(); }
    bool IsSelected(const Entity& entity) const;

    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    const Matrix4& GetMatrix() const { return matrix_; }
    void SetMatrix(const Matrix4& matrix) { matrix_ = matrix; }

    // Non-finite geometry, and a negative radius or size, is refused with a
    // logged error naming the drawing component.
    void DrawLine(const Vector3& from, const Vector3& to);
    void DrawSphere(const Vector3& center, float radius);
    void DrawWireSphere(const Vector3& center, float radius);
    void DrawCube(const Vector3& center, const Vector3& size);
    void DrawWireCube(const Vector3& center, const Vector3& size);

  private:
    bool SelectedOrBelowSelected(const Entity& entity) const;
    void RunHook(Component& component, bool selectedStep);
    void AddSphere(GizmoKind kind, const Vector3& center, float radius);
    void AddCube(GizmoKind kind, const Vector3& center, const Vector3& size);
    GizmoCommand& Add(GizmoKind kind);

    World& world_;
    std::vector<GizmoCommand> commands_;
    std::vector<ObjectId> selection_;
    Color color_ = Color::White();
    Matrix4 matrix_;
    Component* drawing_ = nullptr;
    bool selectedStep_ = false;
    bool inPass_ = false;
};

}  // namespace platform
