#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform_watch.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/ui/mesh_builder.h"

namespace platform {

class Canvas;
class TypeBuilder;
class UiRect;
class UiSystem;
class UiGraphic;

// The transform watch through which the pointer events learn that a graphic's
// screen quad moved.
struct GraphicWatch : TransformWatch {
    UiGraphic* graphic = nullptr;
};

// The base of everything the UI draws: a colour, a raycast-target flag (the
// pointer events hit only graphics that are targets), and a mesh that the
// graphic builds for itself.
//
// Geometry: OnRebuildGeometry(mesh) fills a cleared builder; the default is
// the graphic's rectangle (pixel-adjusted) as one quad in its colour. It runs
// only when the graphic is marked (its rectangle's dimensions changed, its
// colour changed, it was enabled, SetGeometryDirty), once, at the UI's
// once-per-frame point (UiSystem). A mesh whose triangles name missing
// vertices is refused with a logged error and left empty.
//
// Colour cross-fades tint what is drawn (colour times tint) from the tint
// reached so far to a target over a duration, in scaled or unscaled time, with
// or without alpha; the tint does not touch the mesh.
class UiGraphic : public Component {
  public:
    bool raycastTarget = true;

    UiGraphic();
    ~UiGraphic() override;

    const Color& GetColor() const { return color_; }
    // Marks the geometry for a rebuild when the colour changes.
    void SetColor(const Color& color);

    // ---- geometry ----
    void SetGeometryDirty();
    bool GeometryDirty() const { return geometryQueued_; }
    // The mesh of the last rebuild.
    const MeshBuilder& Mesh() const { return mesh_; }
    std::uint64_t RebuildCount() const { return rebuildCount_; }
    // Called by UiSystem: rebuilds now.
    void RebuildGeometry();
    // When the geometry is rebuilt; `mesh` arrives cleared.
    virtual void OnRebuildGeometry(MeshBuilder& mesh);

    // ---- where it is ----
    // The graphic's rectangle, or null on an entity with a plain transform.
    UiRect* GetUiRect() const;
    // The nearest canvas (looked up again after any change of hierarchy).
    Canvas* GetCanvas() const;
    // The rectangle's local rect adjusted to the canvas's pixel grid (the rect
    // itself without snapping, a zero rect without a UiRect).
    Rect GetPixelAdjustedRect() const;
    // A local point adjusted to the pixel grid; unchanged without snapping.
    Vector2 PixelAdjustPoint(const Vector2& point) const;

    // ---- tint ----
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    const Color& Tint() const { return tint_; }
    bool Fading() const { return fading_; }
    // Called by UiSystem with the frame's times; false once the fade is over.
    bool AdvanceFade(float scaledDelta, float unscaledDelta);
    // Colour times tint times the alpha of the canvas groups above.
    Color DrawnColor() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDimensionsChanged() override;
    void OnValueChanged() override;

    static void Describe(TypeBuilder& t);

    // Pointer hit bookkeeping (PointerEvents): the graphic's transform watch.
    GraphicWatch& HitWatch() { return hitWatch_; }
    int hitIndex = -1;

  protected:
    Color color_ = Color::White();

  private:
    UiSystem& System() const;

    MeshBuilder mesh_;
    std::uint64_t rebuildCount_ = 0;
    bool geometryQueued_ = false;

    Color tint_ = Color::White();
    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    bool fadeUnscaled_ = false;
    bool fading_ = false;

    mutable Ref<Canvas> canvas_;
    mutable std::uint64_t canvasHierarchy_ = ~std::uint64_t{0};
    GraphicWatch hitWatch_;
};

}  // namespace platform
