#include "platform/render/camera.h"

#include <cmath>
#include <string>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/display.h"

namespace platform {
namespace {

constexpr std::string_view BAD_FIELD_OF_VIEW =
    "The camera's field of view must lie between 0 and 180 degrees.";
constexpr std::string_view BAD_ORTHOGRAPHIC_SIZE =
    "The camera's orthographic size must be positive.";
constexpr std::string_view BAD_CLIP_PLANES =
    "The camera's clip planes must satisfy 0 < near < far.";

}  // namespace

void Camera::Describe(TypeBuilder& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
}

Camera* Camera::Main() {
    const World* world = World::Current();
    return world != nullptr ? Main(*world) : nullptr;
}

Camera* Camera::Main(const World& world) {
    for (Camera* camera : world.FindObjectsOfType<Camera>())
        if (camera->IsActiveAndEnabled() && camera->CompareTag(MAIN_CAMERA_TAG)) return camera;
    return nullptr;
}

float Camera::Aspect() const {
    return GetWorld().GetService<Display>().Aspect();
}
int Camera::PixelWidth() const {
    return GetWorld().GetService<Display>().Width();
}
int Camera::PixelHeight() const {
    return GetWorld().GetService<Display>().Height();
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    const Matrix4x4 pose = Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One());
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * pose.Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (!orthographic)
        return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
    const Vector2 half = HalfExtents();
    return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
}

Vector2 Camera::HalfExtents() const {
    const float aspect = Aspect();
    if (orthographic) return {orthographicSize * aspect, orthographicSize};
    const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::DEG2RAD);
    return {halfHeight * aspect, halfHeight};
}

// The conversions work in the camera's own frame (x right, y up, z forward),
// which gives the same points as the projection matrices with fewer roundings.

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Transform& t = GetTransform();
    const Vector3 local = Quaternion::Inverse(t.Rotation()) * (position - t.Position());
    const Vector2 half = HalfExtents();
    // A perspective camera sees half.x * z to either side at distance z.
    const float scale = orthographic ? 1.0f : local.z;
    return {0.5f + 0.5f * local.x / (half.x * scale), 0.5f + 0.5f * local.y / (half.y * scale),
            local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    const Vector3 v = WorldToViewportPoint(position);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    const Transform& t = GetTransform();
    const Vector2 half = HalfExtents();
    const float scale = orthographic ? 1.0f : viewportPoint.z;
    const Vector3 local{(viewportPoint.x * 2.0f - 1.0f) * half.x * scale,
                        (viewportPoint.y * 2.0f - 1.0f) * half.y * scale, viewportPoint.z};
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint({screenPoint.x / static_cast<float>(PixelWidth()),
                                 screenPoint.y / static_cast<float>(PixelHeight()),
                                 screenPoint.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
    const Transform& t = GetTransform();
    const Vector3 onNear = ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, nearClipPlane});
    if (orthographic) return {onNear, t.Forward()};
    return {onNear, (onNear - t.Position()).Normalized()};
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    return ViewportPointToRay({screenPoint.x / static_cast<float>(PixelWidth()),
                               screenPoint.y / static_cast<float>(PixelHeight()), 0.0f});
}

void Camera::OnValueChanged() {
    if (!orthographic && !(fieldOfView > 0.0f && fieldOfView < 180.0f)) {
        std::string text(BAD_FIELD_OF_VIEW);
        text += " (fieldOfView is " + Mathf::FloatToText(fieldOfView) + ")";
        Log::Error(text, this);
    }
    if (orthographic && !(orthographicSize > 0.0f)) {
        std::string text(BAD_ORTHOGRAPHIC_SIZE);
        text += " (orthographicSize is " + Mathf::FloatToText(orthographicSize) + ")";
        Log::Error(text, this);
    }
    if (!(nearClipPlane > 0.0f && farClipPlane > nearClipPlane)) {
        std::string text(BAD_CLIP_PLANES);
        text += " (near is " + Mathf::FloatToText(nearClipPlane) + ", far is " +
                Mathf::FloatToText(farClipPlane) + ")";
        Log::Error(text, this);
    }
}

}  // namespace platform
