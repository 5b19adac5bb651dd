/*
 * Sizes and places a root canvas's rectangle to match the screen or a camera's view, and converts
 * points between world, screen and local units. Nested canvases defer to the topmost one for mode,
 * scale factor, camera and pixel snapping. Layout runs through UpdateLayout(), which compares the
 * screen, scale and camera pose with those it last used and returns early when nothing differs.
 * Enabling a canvas or changing its values resets the remembered scale to 0, so that this
 * comparison fails.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

constexpr std::string_view BAD_SCALE_FACTOR =
    "A canvas's scale factor must be a positive finite number; the canvas keeps its previous "
    "scale factor.";
constexpr std::string_view BAD_CONTENT_SCALE_FACTOR =
    "A canvas's scale factor must be a positive finite number; it is set to 1.";
constexpr std::string_view BAD_REFERENCE_RESOLUTION =
    "A canvas's reference resolution must be positive and finite; the canvas scales as if it "
    "were 800 x 600.";
constexpr std::string_view NO_RECT =
    "A Canvas needs an entity made with a UiRect; this one lays out nothing.";

// Pi / 180: std::tan takes radians, while the field of view is in degrees.
constexpr float RadiansPerDegree = 0.017453292f;

}  // namespace

// Starts at the parent, because Nearest() also looks at the entity it is given and would find this
// canvas itself.
bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    return parent == nullptr || Nearest(parent->GetEntity()) == nullptr;
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    // Keeps climbing after a match, so the topmost canvas wins even when entities without one lie
    // between.
    for (Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent())
        if (Canvas* c = t->GetEntity().GetComponent<Canvas>()) root = c;
    return *root;
}

const Canvas& Canvas::RootCanvas() const {
    return const_cast<Canvas*>(this)->RootCanvas();
}

Canvas* Canvas::Nearest(const Entity& entity) {
    return entity.GetComponentInParent<Canvas>(true);
}

CanvasMode Canvas::Mode() const {
    return RootCanvas().renderMode;
}

float Canvas::ComputedScaleFactor() const {
    if (scaling == CanvasScaling::Constant) return scaleFactor_;
    Vector2 reference = referenceResolution;
    // Written as !(x > 0) so that NaN is rejected along with zero and negative sizes.
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !std::isfinite(reference.x) ||
        !std::isfinite(reference.y))
        reference = {800.0f, 600.0f};
    const float match = std::isfinite(matchWidthOrHeight)
                            ? std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f)
                            : 0.0f;
    const float byWidth = std::log2(static_cast<float>(Screen::Width()) / reference.x);
    const float byHeight = std::log2(static_cast<float>(Screen::Height()) / reference.y);
    // Blending logarithms mixes the ratios geometrically: an 800 x 600 reference on a 1600 x 600
    // screen gives ratios 2 and 1, so a match of 0.5 yields 2^0.5, about 1.41, not 1.5.
    const float factor = std::exp2(byWidth + (byHeight - byWidth) * match);
    // A zero screen dimension makes its logarithm infinite and the factor 0 or NaN; returning 1
    // keeps the division in UpdateLayout() valid.
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    return root.ComputedScaleFactor();
}

// On a nested canvas, or with WithScreenSize scaling, the value is stored but does not change the
// factor in use.
void Canvas::SetScaleFactor(float scaleFactor) {
    if (!(scaleFactor > 0.0f) || !std::isfinite(scaleFactor)) {
        Log::Error(BAD_SCALE_FACTOR, this);
        return;
    }
    scaleFactor_ = scaleFactor;
    UpdateLayout();
}

Camera* Canvas::ViewCamera() const {
    const Canvas& root = RootCanvas();
    // An assigned camera wins, and only a World root falls back to the main one. On null, the
    // conversions treat world x and y as screen pixels.
    if (Camera* camera = root.worldCamera.TryGet()) return camera;
    if (root.renderMode == CanvasMode::World) return Camera::Main(GetWorld());
    return nullptr;
}

void Canvas::UpdateLayout() {
    if (!IsActiveAndEnabled() || !IsRootCanvas()) return;
    UiRect* rect = UiRect::Of(GetTransform());
    if (rect == nullptr) return;
    if (renderMode == CanvasMode::World) return;
    const float scale = ComputedScaleFactor();
    const int width = Screen::Width();
    const int height = Screen::Height();
    Camera* camera = renderMode == CanvasMode::Camera ? worldCamera.TryGet() : nullptr;
    // An unchanged layout costs these comparisons; a camera canvas follows its camera.
    const bool sameScreen =
        scale == laidOutScale_ && width == laidOutWidth_ && height == laidOutHeight_;
    if (camera == nullptr) {
        // Checking laidOutForCamera_ forces a new layout when the camera has gone but the screen
        // is unchanged.
        if (sameScreen && !laidOutForCamera_) return;
    } else {
        const Transform& view = camera->GetTransform();
        const CameraPose pose{view.Position(),          view.Rotation(), camera->fieldOfView,
                              camera->orthographicSize, planeDistance,   camera->orthographic};
        if (sameScreen && laidOutForCamera_ && pose == laidOutPose_) return;
        laidOutPose_ = pose;
    }
    laidOutForCamera_ = camera != nullptr;
    laidOutScale_ = scale;
    laidOutWidth_ = width;
    laidOutHeight_ = height;
    // Dividing here and scaling the transform back up covers the screen exactly: 1920 x 1080 at
    // scale 2 gives a 960 x 540 rectangle, centred at (960, 540) and drawn twice as large.
    const Vector2 size{static_cast<float>(width) / scale, static_cast<float>(height) / scale};
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    if (camera == nullptr) {
        rect->SetRotation(Quaternion::Identity());
        rect->SetPosition(
            {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, 0.0f});
        rect->SetLocalScale({scale, scale, scale});
        return;
    }
    const Transform& view = camera->GetTransform();
    const float distance = planeDistance;
    // The height the camera sees at the plane. In perspective it grows with distance: 60 degrees
    // at distance 100 gives 2 * 100 * tan(30°), about 115.5 world units.
    const float viewHeight =
        camera->orthographic
            ? 2.0f * camera->orthographicSize
            : 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * RadiansPerDegree);
    // World units per canvas unit: an orthographic size of 5 sees 10 units, so a canvas 500 units
    // high gets a scale of 0.02.
    const float unit = size.y > 0.0f ? viewHeight / size.y : 1.0f;
    rect->SetPositionAndRotation(view.Position() + view.Forward() * distance, view.Rotation());
    rect->SetLocalScale({unit, unit, unit});
}

Vector2 Canvas::WorldToScreen(const Vector3& world) const {
    if (Mode() != CanvasMode::Overlay)
        if (Camera* camera = ViewCamera()) {
            const Vector3 screen = camera->WorldToScreen(world);
            return {screen.x, screen.y};
        }
    return {world.x, world.y};
}

// Intersects the view ray with the rectangle's plane. Without a camera the ray runs along +z
// through the pixel, starting far in front of the canvas. The hit is not limited to the
// rectangle's bounds, so callers must test those themselves.
bool Canvas::ScreenToLocal(const UiRect& rect, const Vector2& screen, Vector2& local) const {
    Vector3 origin{screen.x, screen.y, -1.0e6f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    if (Mode() != CanvasMode::Overlay)
        if (Camera* camera = ViewCamera()) {
            const Ray ray = camera->ScreenToRay(screen);
            origin = ray.origin;
            direction = ray.direction;
        }
    const Vector3 normal = rect.Forward();
    const float facing = Vector3::Dot(normal, direction);
    // A ray almost parallel to the plane would make the division below blow up; `local` is left
    // untouched.
    if (std::fabs(facing) < 1.0e-6f) return false;
    const float along = Vector3::Dot(normal, rect.Position() - origin) / facing;
    const Vector3 hit = origin + direction * along;
    const Vector3 inside = rect.PointToLocal(hit);
    local = {inside.x, inside.y};
    return true;
}

Vector2 Canvas::PixelAdjustPoint(const Vector2& point, const Transform& element) const {
    const Canvas& root = RootCanvas();
    if (!root.snapToPixels || root.renderMode == CanvasMode::World) return point;
    // With a camera, world units are no longer pixels, so rounding them would move the point by
    // arbitrary amounts.
    if (root.renderMode == CanvasMode::Camera && root.worldCamera) return point;
    const Vector3 world = element.PointToWorld({point.x, point.y, 0.0f});
    const Vector3 snapped{std::nearbyint(world.x), std::nearbyint(world.y), world.z};
    const Vector3 back = element.PointToLocal(snapped);
    return {back.x, back.y};
}

Rect Canvas::PixelAdjustRect(const UiRect& rect) const {
    const Rect local = rect.GetRect();
    const Canvas& root = RootCanvas();
    if (!root.snapToPixels || root.renderMode == CanvasMode::World) return local;
    // Each corner snaps separately, so the size can change: edges at 10.4 and 20.6 pixels become
    // 10 and 21, widening 10.2 to 11.
    const Vector2 min = PixelAdjustPoint(local.Min(), rect);
    const Vector2 max = PixelAdjustPoint(local.Max(), rect);
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

void Canvas::OnEnable() {
    if (UiRect::Of(GetTransform()) == nullptr) Log::Error(NO_RECT, this);
    // Every world with a canvas turns its pointers into UI events.
    GetWorld().GetService<PointerEvents>();
    GetWorld().GetService<UiSystem>().AddCanvas(*this);
    // Valid factors are above 0, so this never matches and the layout below runs even if the
    // screen is the same as before disabling.
    laidOutScale_ = 0.0f;
    UpdateLayout();
}

void Canvas::OnDisable() {
    if (UiSystem* ui = GetWorld().FindService<UiSystem>()) ui->RemoveCanvas(*this);
}

void Canvas::OnValueChanged() {
    // Content sets this field directly, bypassing SetScaleFactor(), so it is checked again here
    // before the layout divides by it.
    if (!(scaleFactor_ > 0.0f) || !std::isfinite(scaleFactor_)) {
        Log::Error(BAD_CONTENT_SCALE_FACTOR, this);
        scaleFactor_ = 1.0f;
    }
    // Only reported, not corrected: ComputedScaleFactor() substitutes 800 x 600 each time it runs.
    if (scaling == CanvasScaling::WithScreenSize &&
        (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) ||
         !std::isfinite(referenceResolution.x) || !std::isfinite(referenceResolution.y)))
        Log::Error(BAD_REFERENCE_RESOLUTION, this);
    laidOutScale_ = 0.0f;
    if (UiSystem* ui = GetWorld().FindService<UiSystem>()) ui->CanvasesChanged();
    UpdateLayout();
}

void Canvas::Describe(TypeBuilder& t) {
    // "scaleFactor" is this canvas's stored value, while "ScaleFactor" reads the factor in use, so
    // the two can differ on nested or screen-scaled canvases.
    t.Field("renderMode", &Canvas::renderMode)
        .Field("scaleFactor", &Canvas::scaleFactor_)
        .Field("scaling", &Canvas::scaling)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("snapToPixels", &Canvas::snapToPixels)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Property("ScaleFactor", &Canvas::ScaleFactor);
}

}  // namespace platform
