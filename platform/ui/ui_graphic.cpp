/*
 * Keeps a graphic's mesh and its tint up to date by two separate routes. Changes of colour,
 * dimensions or content mark the geometry and queue the graphic with UiSystem, which later calls
 * RebuildGeometry to clear, refill and check the mesh. Cross-fades change the tint alone: a timed
 * one is queued with UiSystem and moved on by AdvanceFade until that returns false. DrawnColor
 * joins colour, tint and group alpha when asked, so neither fades nor groups need a rebuild.
 */
#include "platform/ui/ui_graphic.h"

#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

constexpr std::string_view BAD_TRIANGLES =
    "The rebuilt mesh has a triangle naming a vertex that does not exist; the mesh is left "
    "empty.";
constexpr std::string_view BAD_FADE_DURATION =
    "A cross-fade's duration must be a finite number; the fade ends at once.";

}  // namespace

UiGraphic::UiGraphic() {
    hitWatch_.graphic = this;
}
UiGraphic::~UiGraphic() = default;

UiSystem& UiGraphic::System() const {
    return GetWorld().GetService<UiSystem>();
}

void UiGraphic::SetColor(const Color& color) {
    if (color.r == color_.r && color.g == color_.g && color.b == color_.b && color.a == color_.a)
        return;
    color_ = color;
    SetGeometryDirty();
}

void UiGraphic::SetGeometryDirty() {
    // The flag stays set until RebuildGeometry clears it, so repeated changes in between queue the
    // graphic once.
    if (geometryQueued_) return;
    geometryQueued_ = true;
    System().QueueRebuild(*this);
}

void UiGraphic::RebuildGeometry() {
    // Cleared before the hook runs, so a SetGeometryDirty from inside the hook queues the graphic
    // again instead of being dropped.
    geometryQueued_ = false;
    mesh_.Clear();
    World::Guarded(*this, [this] { OnRebuildGeometry(mesh_); });
    if (!mesh_.IndicesValid()) {
        Log::Error(BAD_TRIANGLES, this);
        mesh_.Clear();
    }
    ++rebuildCount_;
}

void UiGraphic::OnRebuildGeometry(MeshBuilder& mesh) {
    if (GetUiRect() == nullptr) return;
    const Rect r = GetPixelAdjustedRect();
    const ColorBytes color(color_);
    // Indices count from the vertices already present, so an override can add geometry before
    // calling this: with 4 vertices present the triangles are 4, 5, 6 and 6, 7, 4.
    const int first = mesh.VertexCount();
    mesh.AddVertex({r.XMin(), r.YMin(), 0.0f}, color, {0.0f, 0.0f});
    mesh.AddVertex({r.XMin(), r.YMax(), 0.0f}, color, {0.0f, 1.0f});
    mesh.AddVertex({r.XMax(), r.YMax(), 0.0f}, color, {1.0f, 1.0f});
    mesh.AddVertex({r.XMax(), r.YMin(), 0.0f}, color, {1.0f, 0.0f});
    mesh.AddTriangle(first, first + 1, first + 2);
    mesh.AddTriangle(first + 2, first + 3, first);
}

UiRect* UiGraphic::GetUiRect() const {
    return UiRect::Of(GetTransform());
}

Canvas* UiGraphic::GetCanvas() const {
    const std::uint64_t hierarchy = Transform::HierarchyChangeCount();
    // An empty reference counts as stale, so a lookup that found no canvas is repeated on the next
    // call.
    if (canvasHierarchy_ != hierarchy || !canvas_) {
        canvas_ = Canvas::Nearest(GetEntity());
        canvasHierarchy_ = hierarchy;
    }
    return canvas_.TryGet();
}

Rect UiGraphic::GetPixelAdjustedRect() const {
    const UiRect* rect = GetUiRect();
    if (rect == nullptr) return {};
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->PixelAdjustRect(*rect) : rect->GetRect();
}

Vector2 UiGraphic::PixelAdjustPoint(const Vector2& point) const {
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->PixelAdjustPoint(point, GetTransform()) : point;
}

void UiGraphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale,
                               bool useAlpha) {
    Color goal = target;
    if (!useAlpha) goal.a = tint_.a;
    if (!std::isfinite(duration)) {
        Log::Error(BAD_FADE_DURATION, this);
        duration = 0.0f;
    }
    if (duration <= 0.0f) {
        tint_ = goal;
        // This also ends a timed fade that was running: its next AdvanceFade sees the flag and
        // returns false.
        fading_ = false;
        return;
    }
    fadeFrom_ = tint_;
    fadeTo_ = goal;
    fadeDuration_ = duration;
    fadeElapsed_ = 0.0f;
    fadeUnscaled_ = ignoreTimeScale;
    // A fade already running is still queued, so the new values just replace its old ones.
    if (!fading_) {
        fading_ = true;
        System().QueueFade(*this);
    }
}

void UiGraphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color goal = tint_;
    goal.a = alpha;
    CrossFadeColor(goal, duration, ignoreTimeScale, true);
}

bool UiGraphic::AdvanceFade(float scaledDelta, float unscaledDelta) {
    if (!fading_) return false;
    fadeElapsed_ += fadeUnscaled_ ? unscaledDelta : scaledDelta;
    // Frame times summed in single precision fall a hair short of the duration.
    const float t = fadeElapsed_ + 1e-6f >= fadeDuration_ ? 1.0f : fadeElapsed_ / fadeDuration_;
    // With 0.125 elapsed of a 0.5 duration, t is 0.25, a quarter of the way from start to target.
    tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1.0f) fading_ = false;
    return fading_;
}

Color UiGraphic::DrawnColor() const {
    Color c = color_ * tint_;
    c.a *= UiGroup::AlphaAt(GetEntity());
    return c;
}

void UiGraphic::OnEnable() {
    System().GraphicsChanged();
    SetGeometryDirty();
}

void UiGraphic::OnDisable() {
    if (UiSystem* ui = GetWorld().FindService<UiSystem>()) ui->GraphicsChanged();
}

void UiGraphic::OnDimensionsChanged() {
    // A resize can move the screen quad while the transform stays the same, so the watch is queued
    // by hand.
    hitWatch_.Queue();
    SetGeometryDirty();
}

void UiGraphic::OnValueChanged() {
    SetGeometryDirty();
}

void UiGraphic::Describe(TypeBuilder& t) {
    t.Field("color", &UiGraphic::color_).Field("raycastTarget", &UiGraphic::raycastTarget);
}

}  // namespace platform
