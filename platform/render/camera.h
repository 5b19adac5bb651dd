#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/math/bounds.h"
#include "platform/math/matrix4.h"
#include "platform/math/ray.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class TypeBuilder;
class World;

// A view into the world from its entity's transform: it looks along the
// transform's forward axis (+z) with its up axis up; the transform's scale is
// ignored. The picture fills the world's screen (Display), whose width over
// height is the aspect.
//
// Coordinates:
//   screen points   pixels, origin at the bottom-left corner, x right, y up;
//                   z = distance in front of the camera along its forward axis
//                   (negative behind it)
//   viewport points the same with x and y in 0..1 across the screen
// Points in the camera's own plane (z = 0) have no perspective projection;
// their x and y come out non-finite.
//
// The settings are public designer values that gameplay may change (a pinch
// zoom). The conversions use each one brought into its range (a field of view
// in (0, 180), a positive orthographic size, 0 < near < far), and a non-finite
// one as its default, so that they always give a defined result; content that
// sets a value outside its range is told so (OnValueChanged).
class Camera : public Component {
  public:
    // Camera::Main is the first enabled camera, in creation order, on an active
    // entity with this tag.
    static constexpr std::string_view MAIN_CAMERA_TAG = "MainCamera";

    static constexpr float DEFAULT_FIELD_OF_VIEW = 60.0f;
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5.0f;
    static constexpr float DEFAULT_NEAR_CLIP_PLANE = 0.3f;
    static constexpr float DEFAULT_FAR_CLIP_PLANE = 1000.0f;

    // Vertical field of view in degrees, for a perspective camera; 0 < value < 180.
    float fieldOfView = DEFAULT_FIELD_OF_VIEW;
    bool orthographic = false;
    // Half the height of the view in world units, for an orthographic camera; > 0.
    float orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
    // Distances of the clip planes in front of the camera; 0 < near < far.
    float nearClipPlane = DEFAULT_NEAR_CLIP_PLANE;
    float farClipPlane = DEFAULT_FAR_CLIP_PLANE;

    static void Describe(TypeBuilder& t);

    // The main camera of the current world (null without a world or a main camera).
    static Camera* Main();
    static Camera* Main(const World& world);

    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    // World space to camera space in the classic GL form: the camera looks down
    // its -z axis, so this is Scale(1, 1, -1) * inverse(TRS(position, rotation, 1)).
    Matrix4 WorldToCameraMatrix() const;
    // Camera space to clip space (x, y, z in [-1, 1] inside the view).
    Matrix4 ProjectionMatrix() const;

    Vector3 WorldToScreen(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    // The world point at screen point (x, y) and z units in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    // The ray from the near clip plane through a screen point (its z is ignored),
    // with a unit direction: away from the camera's position for a perspective
    // camera, along its forward axis for an orthographic one.
    Ray ScreenToRay(const Vector3& screenPoint) const;
    Ray ScreenToRay(const Vector2& screenPoint) const { return ScreenToRay(Vector3(screenPoint)); }
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;

    // Whether some part of a world-space box may lie inside the view volume:
    // false only when all of the box lies outside one of its six planes (a
    // conservative test, as culling makes it). A non-finite box is not seen.
    bool Sees(const Bounds& worldBounds) const;

    // Content set the fields: settings outside their ranges are reported.
    void OnValueChanged() override;
    // The world keeps a list of its enabled cameras (Main, Renderer::IsVisible).
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The settings as the conversions use them (see the class comment).
    struct View {
        float fieldOfView;
        float orthographicSize;
        float nearClipPlane;
        float farClipPlane;
    };
    View UsableView() const;
    // Half the view's width and height at one unit in front (perspective) or in
    // world units (orthographic).
    Vector2 HalfExtents(const View& view) const;
};

}  // namespace platform
