/*
 * Converts between world, viewport and screen coordinates, builds the camera's matrices and tests
 * bounds against its view. The public fields may hold any value, so the calculations read them
 * through UsableView, which substitutes usable ones, and HalfExtents turns the result into the
 * size of the view. Enabled cameras register in the world's CameraList, where Main looks for the
 * tagged one. Aspect and pixel size come from the world's Display.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"
#include "platform/math/quaternion.h"
#include "platform/render/detail/camera_list.h"
#include "platform/render/display.h"

namespace platform {
namespace {

constexpr std::string_view BAD_FIELD_OF_VIEW =
    "The camera's field of view must lie between 0 and 180 degrees.";
constexpr std::string_view BAD_ORTHOGRAPHIC_SIZE =
    "The camera's orthographic size must be positive.";
constexpr std::string_view BAD_CLIP_PLANES =
    "The camera's clip planes must satisfy 0 < near < far.";

// The widest and narrowest views that still project.
constexpr float MIN_FIELD_OF_VIEW = 0.00001f;
constexpr float MAX_FIELD_OF_VIEW = 179.999f;
constexpr float MIN_ORTHOGRAPHIC_SIZE = 0.00001f;
constexpr float MIN_NEAR_CLIP = 0.00001f;

// The finite test has to come first, because std::clamp would hand NaN back unchanged.
float UsableValue(float value, float fallback, float lo, float hi) {
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, lo, hi);
}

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

// The first enabled camera in list order with the tag wins; null means that there is no list or no
// such camera.
Camera* Camera::Main(const World& world) {
    const std::vector<Camera*>* cameras = detail::EnabledCameras(world);
    if (cameras == nullptr) return nullptr;
    for (Camera* camera : *cameras)
        if (camera->CompareTag(MAIN_CAMERA_TAG)) return camera;
    return nullptr;
}

void Camera::OnEnable() {
    GetWorld().GetService<detail::CameraList>().Add(*this);
}

void Camera::OnDisable() {
    GetWorld().GetService<detail::CameraList>().Remove(*this);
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

Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // The entity's scale is left out, so a scaled entity doesn't stretch the view.
    const Matrix4 pose = Matrix4::TRS(t.Position(), t.Rotation(), Vector3::One());
    // Camera space looks along negative z while the entity looks along positive z, hence the flip:
    // a point 5 units ahead gets z -5.
    return Matrix4::Scale({1.0f, 1.0f, -1.0f}) * pose.Inverse();
}

// Gives values that can be projected without changing the fields. Non-finite values become the
// defaults and the rest are clamped.
Camera::View Camera::UsableView() const {
    constexpr float BIG = std::numeric_limits<float>::max();
    View view{};
    view.fieldOfView =
        UsableValue(fieldOfView, DEFAULT_FIELD_OF_VIEW, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
    view.orthographicSize =
        UsableValue(orthographicSize, DEFAULT_ORTHOGRAPHIC_SIZE, MIN_ORTHOGRAPHIC_SIZE, BIG);
    view.nearClipPlane = UsableValue(nearClipPlane, DEFAULT_NEAR_CLIP_PLANE, MIN_NEAR_CLIP, BIG);
    view.farClipPlane = UsableValue(farClipPlane, DEFAULT_FAR_CLIP_PLANE, 0.0f, BIG);
    // Keeps the depth range from being empty or reversed: near 10 with far 5 moves far to the next
    // float above 10.
    if (!(view.farClipPlane > view.nearClipPlane))
        view.farClipPlane = std::nextafter(view.nearClipPlane, BIG);
    return view;
}

Matrix4 Camera::ProjectionMatrix() const {
    const View view = UsableView();
    if (!orthographic)
        return Matrix4::Perspective(view.fieldOfView, Aspect(), view.nearClipPlane,
                                    view.farClipPlane);
    const Vector2 half = HalfExtents(view);
    return Matrix4::Ortho(-half.x, half.x, -half.y, half.y, view.nearClipPlane, view.farClipPlane);
}

// For an orthographic camera this is half the view in world units: size 5 at aspect 2 gives 10 by
// 5. For a perspective camera it is half the view at distance 1, so callers multiply it by the
// depth; 90 degrees gives a half height of 1.
Vector2 Camera::HalfExtents(const View& view) const {
    const float aspect = Aspect();
    if (orthographic) return {view.orthographicSize * aspect, view.orthographicSize};
    const float halfHeight = std::tan(view.fieldOfView * 0.5f * math::DEG2RAD);
    return {halfHeight * aspect, halfHeight};
}

// The conversions work in the camera's own frame (x right, y up, z forward),
// which gives the same points as the projection matrices with fewer roundings.

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Transform& t = GetTransform();
    const Vector3 local = Quaternion::Inverse(t.Rotation()) * (position - t.Position());
    const Vector2 half = HalfExtents(UsableView());
    // A perspective camera sees half.x * z to either side at distance z.
    const float scale = orthographic ? 1.0f : local.z;
    // With perspective extents (2, 1), the local point (2, 0.5, 2) gives (0.75, 0.625, 2). The
    // returned z is the depth along the view direction, and callers need its sign: behind a
    // perspective camera it is negative and x and y come out mirrored.
    return {0.5f + 0.5f * local.x / (half.x * scale), 0.5f + 0.5f * local.y / (half.y * scale),
            local.z};
}

Vector3 Camera::WorldToScreen(const Vector3& position) const {
    const Vector3 v = WorldToViewportPoint(position);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

// Undoes WorldToViewportPoint, so z must be the depth along the view direction, not the straight
// distance to the point. With extents (2, 1), the perspective input (0.75, 0.625, 2) gives back
// the local point (2, 0.5, 2). At depth 0 every perspective input lands on the camera's position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    const Transform& t = GetTransform();
    const Vector2 half = HalfExtents(UsableView());
    const float scale = orthographic ? 1.0f : viewportPoint.z;
    const Vector3 local{(viewportPoint.x * 2.0f - 1.0f) * half.x * scale,
                        (viewportPoint.y * 2.0f - 1.0f) * half.y * scale, viewportPoint.z};
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint({screenPoint.x / static_cast<float>(PixelWidth()),
                                 screenPoint.y / static_cast<float>(PixelHeight()), screenPoint.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
    const Transform& t = GetTransform();
    // The ray starts on the near plane; the z passed in is ignored.
    const Vector3 onNear =
        ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, UsableView().nearClipPlane});
    // Orthographic rays all run parallel to the view direction, while perspective rays spread out
    // from the camera's position.
    if (orthographic) return {onNear, t.Forward()};
    return {onNear, (onNear - t.Position()).Normalized()};
}

Ray Camera::ScreenToRay(const Vector3& screenPoint) const {
    return ViewportPointToRay({screenPoint.x / static_cast<float>(PixelWidth()),
                               screenPoint.y / static_cast<float>(PixelHeight()), 0.0f});
}

bool Camera::Sees(const Bounds& worldBounds) const {
    const Transform& t = GetTransform();
    const Quaternion toLocal = Quaternion::Inverse(t.Rotation());
    const Vector3 position = t.Position();
    const View view = UsableView();
    const Vector2 half = HalfExtents(view);
    const Vector3 lo = worldBounds.Min();
    const Vector3 hi = worldBounds.Max();
    // Per plane: whether every corner so far lies outside it. The comparisons
    // are written as "inside", so a NaN corner counts as outside every plane.
    std::array<bool, 6> allOutside{true, true, true, true, true, true};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number pick the low or high end on each axis: corner 5 is high x,
        // low y, high z.
        const Vector3 p{(corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y,
                        (corner & 4) != 0 ? hi.z : lo.z};
        const Vector3 local = toLocal * (p - position);
        // A perspective view widens with depth, so the side limits are worked out for each corner.
        const float reachX = orthographic ? half.x : half.x * local.z;
        const float reachY = orthographic ? half.y : half.y * local.z;
        const std::array<bool, 6> inside{local.z >= view.nearClipPlane,
                                         local.z <= view.farClipPlane,
                                         local.x <= reachX,
                                         local.x >= -reachX,
                                         local.y <= reachY,
                                         local.y >= -reachY};
        for (std::size_t i = 0; i < inside.size(); ++i)
            if (inside[i]) allOutside[i] = false;
    }
    // The box is ruled out only when one plane has all eight corners outside it. Corners outside
    // different planes don't rule it out, so a large box around the view is found, and a box near
    // the view's edge can count as seen without touching it.
    return std::none_of(allOutside.begin(), allOutside.end(), [](bool out) { return out; });
}

// Only reports; the fields keep their values and UsableView does the substituting. The conditions
// are negated so that NaN is reported too, and of the two size fields only the one used by the
// current projection is checked.
void Camera::OnValueChanged() {
    if (!orthographic && !(fieldOfView > 0.0f && fieldOfView < 180.0f)) {
        std::string text(BAD_FIELD_OF_VIEW);
        text += " (fieldOfView is " + math::FloatToText(fieldOfView) + ")";
        Log::Error(text, this);
    }
    if (orthographic && !(orthographicSize > 0.0f)) {
        std::string text(BAD_ORTHOGRAPHIC_SIZE);
        text += " (orthographicSize is " + math::FloatToText(orthographicSize) + ")";
        Log::Error(text, this);
    }
    if (!(nearClipPlane > 0.0f && farClipPlane > nearClipPlane)) {
        std::string text(BAD_CLIP_PLANES);
        text += " (near is " + math::FloatToText(nearClipPlane) + ", far is " +
                math::FloatToText(farClipPlane) + ")";
        Log::Error(text, this);
    }
}

}  // namespace platform
