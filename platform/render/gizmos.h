#pragma once

#include "platform/math/color.h"
#include "platform/math/matrix4.h"
#include "platform/math/vector3.h"

namespace platform {

// Scene-view drawing, called from a component's OnDrawGizmos or
// OnDrawGizmosSelected hook and recorded by the current world's GizmoRecorder
// (see there for the pass and for how colour and matrix are reset). Geometry is
// given in the space of the current matrix. Without a world the calls are
// logged and do nothing.
class Gizmos {
  public:
    static Color GetColor();
    static void SetColor(const Color& color);
    static Matrix4 GetMatrix();
    static void SetMatrix(const Matrix4& matrix);

    static void DrawLine(const Vector3& from, const Vector3& to);
    static void DrawSphere(const Vector3& center, float radius);
    static void DrawWireSphere(const Vector3& center, float radius);
    static void DrawCube(const Vector3& center, const Vector3& size);
    static void DrawWireCube(const Vector3& center, const Vector3& size);
};

}  // namespace platform
