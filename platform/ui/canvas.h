#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/quaternion.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class Camera;
class Entity;
class Transform;
class TypeBuilder;
class UiRect;

// How a canvas meets the screen.
//  Overlay: drawn over everything; the root canvas's rectangle is the screen
//    size divided by the scale factor, its scale is the scale factor, and
//    world units are screen pixels (origin bottom-left).
//  Camera: the same rectangle, placed `planeDistance` in front of `worldCamera`
//    and scaled to fill its view; without a camera it acts as Overlay.
//  World: a rectangle in the scene like any other; seen through `worldCamera`
//    (or the main camera).
enum class CanvasMode { Overlay, Camera, World };
// How the scale factor is chosen: as set, or from the screen size against a
// reference resolution (blending width and height ratios geometrically by
// `matchWidthOrHeight`, 0 = width, 1 = height).
enum class CanvasScaling { Constant, WithScreenSize };

template <class E>
struct EnumNames;
template <>
struct EnumNames<CanvasMode> {
    static constexpr std::array<std::pair<CanvasMode, std::string_view>, 3> entries{{
        {CanvasMode::Overlay, "Overlay"},
        {CanvasMode::Camera, "Camera"},
        {CanvasMode::World, "World"},
    }};
};
template <>
struct EnumNames<CanvasScaling> {
    static constexpr std::array<std::pair<CanvasScaling, std::string_view>, 2> entries{{
        {CanvasScaling::Constant, "Constant"},
        {CanvasScaling::WithScreenSize, "WithScreenSize"},
    }};
};

// The root of a UI hierarchy, on an entity with a UiRect. A canvas with no
// canvas above it is a root canvas: it lays out its own rectangle from the
// screen (Overlay, Camera) at the UI's once-per-frame point and whenever its
// scale factor is set. A canvas inside another one uses the root's scale
// factor and mode and keeps its own sort order.
class Canvas : public Component {
  public:
    CanvasMode renderMode = CanvasMode::Overlay;
    CanvasScaling scaling = CanvasScaling::Constant;
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
    // Pixel snapping: the pixel-adjust operations round to whole screen pixels.
    bool snapToPixels = false;
    // Between canvases: a higher order is drawn later, on top, and hit first.
    int sortOrder = 0;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;

    // The scale factor in use: the root canvas's, as set or as computed.
    float ScaleFactor() const;
    // Zero, negative and non-finite factors are refused with a logged error.
    void SetScaleFactor(float scaleFactor);
    CanvasMode Mode() const;
    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    const Canvas& RootCanvas() const;

    // The nearest canvas on the entity or its ancestors (inactive ones
    // included), or null.
    static Canvas* Nearest(const Entity& entity);

    // Pixel adjustment: a point in `element`'s local units, or a rectangle's
    // local rect, moved onto whole screen pixels. Unchanged unless the canvas
    // snaps to pixels (and for World canvases, which have no pixel grid).
    Vector2 PixelAdjustPoint(const Vector2& point, const Transform& element) const;
    Rect PixelAdjustRect(const UiRect& rect) const;

    // Screen pixels (origin bottom-left) of a world point of this canvas.
    Vector2 WorldToScreen(const Vector3& world) const;
    // The point of `rect`'s plane under a screen point, in `rect`'s local
    // units; false when the plane is edge-on to the view.
    bool ScreenToLocal(const UiRect& rect, const Vector2& screen, Vector2& local) const;

    // Lays out a root canvas's rectangle from the screen now (the UI does it
    // once per frame and when the scale factor changes).
    void UpdateLayout();

    void OnEnable() override;
    void OnDisable() override;
    void OnValueChanged() override;

    static void Describe(TypeBuilder& t);

  private:
    Camera* ViewCamera() const;
    float ComputedScaleFactor() const;

    float scaleFactor_ = 1.0f;
    // What the last layout used, so an unchanged frame costs one comparison.
    float laidOutScale_ = 0.0f;
    int laidOutWidth_ = -1;
    int laidOutHeight_ = -1;
    struct CameraPose {
        Vector3 position;
        Quaternion rotation;
        float fieldOfView = 0.0f, orthographicSize = 0.0f, distance = 0.0f;
        bool orthographic = false;
        bool operator==(const CameraPose& o) const {
            return position.x == o.position.x && position.y == o.position.y &&
                   position.z == o.position.z && rotation.x == o.rotation.x &&
                   rotation.y == o.rotation.y && rotation.z == o.rotation.z &&
                   rotation.w == o.rotation.w && fieldOfView == o.fieldOfView &&
                   orthographicSize == o.orthographicSize && distance == o.distance &&
                   orthographic == o.orthographic;
        }
    };
    CameraPose laidOutPose_;
    bool laidOutForCamera_ = false;
};

}  // namespace platform
