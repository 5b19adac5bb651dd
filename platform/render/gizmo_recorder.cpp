/*
 * Collects the shapes that components draw in their gizmo hooks as a list of commands. DrawPass
 * empties the list and runs the hooks one component at a time; the draw calls made in a hook check
 * their arguments and go through Add, which stamps each command with the current colour, matrix,
 * step and source. That shared drawing state is reset around each hook, so one component's
 * settings do not reach the next.
 */
#include "platform/render/gizmo_recorder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"

namespace platform {
namespace {

constexpr std::string_view PASS_IN_PASS =
    "GizmoRecorder::DrawPass was called from a gizmo hook; the call is ignored.";
constexpr std::string_view BAD_LINE = "Gizmos.DrawLine needs finite end points; nothing is drawn.";
// This text and BAD_CUBE lack a subject: AddSphere and AddCube put the name of the called method
// in front.
constexpr std::string_view BAD_SPHERE =
    "needs a finite centre and a finite radius of at least 0; nothing is drawn.";
constexpr std::string_view BAD_CUBE =
    "needs a finite centre and a finite size of at least 0 on each axis; nothing is drawn.";

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string PointText(const Vector3& v) {
    return "(" + math::FloatToText(v.x) + ", " + math::FloatToText(v.y) + ", " +
           math::FloatToText(v.z) + ")";
}

}  // namespace

std::string_view GizmoKindName(GizmoKind kind) {
    switch (kind) {
        case GizmoKind::Line:
            return "Line";
        case GizmoKind::Sphere:
            return "Sphere";
        case GizmoKind::WireSphere:
            return "WireSphere";
        case GizmoKind::Cube:
            return "Cube";
        case GizmoKind::WireCube:
            return "WireCube";
    }
    return "Unknown";
}

// Positions are printed through the World accessors, whereas radius and size are printed as they
// were passed to the draw call.
std::string GizmoCommand::ToString() const {
    std::string out(GizmoKindName(kind));
    out += ' ';
    if (kind == GizmoKind::Line) {
        out += PointText(WorldFrom()) + " -> " + PointText(WorldTo());
    } else {
        out += PointText(WorldCenter());
        if (kind == GizmoKind::Sphere || kind == GizmoKind::WireSphere) {
            out += " radius " + math::FloatToText(radius);
        } else {
            out += " size " + PointText(size);
        }
    }
    out += " colour " + color.ToString();
    return out;
}

// Runs two steps over the components: the plain hook for each, then the selected hook for those on
// or below a selected entity. Commands of the second step therefore follow all those of the first.
void GizmoRecorder::DrawPass() {
    // A nested pass would clear the commands gathered so far and reset the drawing state under the
    // running hook.
    if (inPass_) {
        Log::Error(PASS_IN_PASS, drawing_);
        return;
    }
    inPass_ = true;
    commands_.clear();
    // The selection holds ids, not pointers, so entities destroyed since the last pass can be
    // recognised and dropped here.
    std::erase_if(selection_, [](ObjectId id) { return !Object::IsAlive(id); });
    // The list is taken once for both steps, so a component that a hook creates is first drawn in
    // the next pass.
    std::vector<Component*> components = world_.FindAll<Component>();
    for (Component* c : components)
        RunHook(*c, false);
    for (Component* c : components)
        if (SelectedOrBelowSelected(c->GetEntity())) RunHook(*c, true);
    // Puts back the defaults, so that a colour or matrix set by the last hook does not carry over
    // to draw calls made after the pass.
    color_ = Color::White();
    matrix_ = Matrix4::Identity();
    inPass_ = false;
}

void GizmoRecorder::RunHook(Component& component, bool selectedStep) {
    // A hook of an earlier component may have destroyed or disabled this one.
    if (!component.IsActiveAndEnabled()) return;
    color_ = Color::White();
    matrix_ = Matrix4::Identity();
    // Add and the error logs read drawing_ to name the component responsible; it is null outside a
    // hook.
    drawing_ = &component;
    selectedStep_ = selectedStep;
    World::Guarded(component, [&component, selectedStep] {
        if (selectedStep) {
            component.OnDrawGizmosSelected();
        } else {
            component.OnDrawGizmos();
        }
    });
    drawing_ = nullptr;
    selectedStep_ = false;
}

// Adds an entity at most once, so selecting it twice still takes a single Deselect to undo.
void GizmoRecorder::Select(const Entity& entity) {
    if (!IsSelected(entity)) selection_.push_back(entity.Id());
}

void GizmoRecorder::Deselect(const Entity& entity) {
    std::erase(selection_, entity.Id());
}

bool GizmoRecorder::IsSelected(const Entity& entity) const {
    return std::find(selection_.begin(), selection_.end(), entity.Id()) != selection_.end();
}

// Walks from the entity up through its parents, so selecting a root also selects its grandchild
// for drawing: the grandchild, its parent and then the root are tested, and the last one matches.
bool GizmoRecorder::SelectedOrBelowSelected(const Entity& entity) const {
    for (const Transform* t = &entity.GetTransform(); t != nullptr; t = t->Parent())
        if (IsSelected(t->GetEntity())) return true;
    return false;
}

// Copies the drawing state as it is now, so a later change of colour or matrix affects only later
// commands. The caller fills in the shape through the returned reference. A command added outside
// a hook keeps its default source.
GizmoCommand& GizmoRecorder::Add(GizmoKind kind) {
    GizmoCommand& command = commands_.emplace_back();
    command.kind = kind;
    command.color = color_;
    command.matrix = matrix_;
    command.selected = selectedStep_;
    if (drawing_ != nullptr) {
        command.source = drawing_->Id();
        command.sourceName = drawing_->Name();
    }
    return command;
}

void GizmoRecorder::DrawLine(const Vector3& from, const Vector3& to) {
    if (!Finite(from) || !Finite(to)) {
        Log::Error(BAD_LINE, drawing_);
        return;
    }
    GizmoCommand& command = Add(GizmoKind::Line);
    command.from = from;
    command.to = to;
}

// Checks before Add, so a refused shape leaves no half-filled command behind. The finite test is
// needed beside the sign test because NaN < 0 is false. A radius of 0 is accepted.
void GizmoRecorder::AddSphere(GizmoKind kind, const Vector3& center, float radius) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        std::string text = "Gizmos.";
        text += kind == GizmoKind::Sphere ? "DrawSphere " : "DrawWireSphere ";
        text += BAD_SPHERE;
        Log::Error(text, drawing_);
        return;
    }
    GizmoCommand& command = Add(kind);
    command.center = center;
    command.radius = radius;
}

void GizmoRecorder::AddCube(GizmoKind kind, const Vector3& center, const Vector3& size) {
    // A size of 0 on an axis is allowed, so (2, 0, 2) gives a flat box, while (2, -1, 2) is
    // refused.
    if (!Finite(center) || !Finite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        std::string text = "Gizmos.";
        text += kind == GizmoKind::Cube ? "DrawCube " : "DrawWireCube ";
        text += BAD_CUBE;
        Log::Error(text, drawing_);
        return;
    }
    GizmoCommand& command = Add(kind);
    command.center = center;
    command.size = size;
}

void GizmoRecorder::DrawSphere(const Vector3& center, float radius) {
    AddSphere(GizmoKind::Sphere, center, radius);
}

void GizmoRecorder::DrawWireSphere(const Vector3& center, float radius) {
    AddSphere(GizmoKind::WireSphere, center, radius);
}

void GizmoRecorder::DrawCube(const Vector3& center, const Vector3& size) {
    AddCube(GizmoKind::Cube, center, size);
}

void GizmoRecorder::DrawWireCube(const Vector3& center, const Vector3& size) {
    AddCube(GizmoKind::WireCube, center, size);
}

}  // namespace platform
