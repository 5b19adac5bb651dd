/*
 * Forwards each static gizmo call to the current world's GizmoRecorder, which holds the colour,
 * the matrix and the recorded list, so no state is kept here. Each function looks the recorder up
 * again under its own name and copes with a null result: draws and setters then do nothing, and
 * getters return white or the identity.
 */
#include "platform/render/gizmos.h"

#include "platform/render/detail/current_service.h"
#include "platform/render/gizmo_recorder.h"

namespace platform {
namespace {

// The result can be null, so each caller tests it before use, and none keeps the pointer after the
// call.
GizmoRecorder* Current(std::string_view operation) {
    return detail::CurrentService<GizmoRecorder>(operation);
}

}  // namespace

Color Gizmos::GetColor() {
    const GizmoRecorder* gizmos = Current("Gizmos::GetColor");
    return gizmos != nullptr ? gizmos->GetColor() : Color::White();
}

void Gizmos::SetColor(const Color& color) {
    if (GizmoRecorder* gizmos = Current("Gizmos::SetColor")) gizmos->SetColor(color);
}

// Returns a copy although the recorder hands out a reference, so a hook can save the matrix, draw
// under another one and pass the saved one back to SetMatrix.
Matrix4 Gizmos::GetMatrix() {
    const GizmoRecorder* gizmos = Current("Gizmos::GetMatrix");
    return gizmos != nullptr ? gizmos->GetMatrix() : Matrix4::Identity();
}

void Gizmos::SetMatrix(const Matrix4& matrix) {
    if (GizmoRecorder* gizmos = Current("Gizmos::SetMatrix")) gizmos->SetMatrix(matrix);
}

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
    if (GizmoRecorder* gizmos = Current("Gizmos::DrawLine")) gizmos->DrawLine(from, to);
}

void Gizmos::DrawSphere(const Vector3& center, float radius) {
    if (GizmoRecorder* gizmos = Current("Gizmos::DrawSphere")) gizmos->DrawSphere(center, radius);
}

void Gizmos::DrawWireSphere(const Vector3& center, float radius) {
    if (GizmoRecorder* gizmos = Current("Gizmos::DrawWireSphere"))
        gizmos->DrawWireSphere(center, radius);
}

void Gizmos::DrawCube(const Vector3& center, const Vector3& size) {
    if (GizmoRecorder* gizmos = Current("Gizmos::DrawCube")) gizmos->DrawCube(center, size);
}

void Gizmos::DrawWireCube(const Vector3& center, const Vector3& size) {
    if (GizmoRecorder* gizmos = Current("Gizmos::DrawWireCube")) gizmos->DrawWireCube(center, size);
}

}  // namespace platform
