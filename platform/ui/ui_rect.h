#pragma once

#include <array>
#include <string_view>

#include "platform/core/transform.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class FieldReadContext;
class JsonNode;
class TypeBuilder;

// The rectangle transform of UI entities: a Transform kind (made with its
// entity, `world.CreateEntity<UiRect>("Panel")`, copied with templates, read from
// content's "rect" object), so every transform operation works on it.
//
// Layout, in the parent rectangle's local units (a parent that is not a UiRect
// counts as a zero rectangle at its origin):
//   size             = (anchorMax - anchorMin) * parent size + sizeDelta
//   anchor reference = parent rect min + (anchorMin + (anchorMax - anchorMin) * pivot) * parent
//   size local position   = anchor reference + anchoredPosition (x, y; z is the transform's own)
//   rect             = (-pivot * size, size), relative to the pivot
// Setting the local position (directly or through any world-space operation)
// moves the anchored position by the same amount. A change of the anchors,
// the pivot or the parent's size keeps the anchored position.
//
// Dimensions: when the computed rect changes (own fields or the parent's size),
// every rectangle below that depends on it is brought up to date first; then
// OnDimensionsChanged runs on the enabled components of each changed entity,
// the changed rectangle's entity first and its descendants depth first.
//
// Bad values (NaN, infinities, anchors outside 0..1) are refused or clamped
// with a logged error naming the entity; the rectangle stays finite.
class UiRect : public Transform {
  public:
    UiRect() { isRect_ = true; }

    std::string_view TypeName() const override { return "UiRect"; }

    // ---- designer values ----
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);
    const Vector2& SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& sizeDelta);
    const Vector2& AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& anchor);
    const Vector2& AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& anchor);
    const Vector2& Pivot() const { return pivot_; }
    void SetPivot(const Vector2& pivot);

    // ---- computed ----
    // The rectangle in its own local units, relative to the pivot.
    const Rect& GetRect() const { return rect_; }
    Vector2 Size() const { return rect_.Size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    // The same in the rectangle's own local space.
    std::array<Vector3, 4> LocalCorners() const;
    // Sets the size along one axis (0 = x, 1 = y) by changing the size delta.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The UiRect of `transform`, or null when it is a plain transform.
    static UiRect* Of(Transform& transform) {
        return transform.IsRect() ? static_cast<UiRect*>(&transform) : nullptr;
    }
    static const UiRect* Of(const Transform& transform) {
        return transform.IsRect() ? static_cast<const UiRect*>(&transform) : nullptr;
    }

    // Content: the members of a "rect" object ("anchoredPosition", "sizeDelta",
    // "anchorMin", "anchorMax", "pivot", each [x, y]). Anchors outside 0..1
    // and a minimum above the maximum are reported and brought into range.
    bool ReadContent(const JsonNode& rect, FieldReadContext& context);

    static void Describe(TypeBuilder& t);

  protected:
    void OnParentChanged() override;
    void CopyKindFrom(const Transform& source) override;

  private:
    // Recomputes the anchor reference and the rect from the parent; keeps the
    // anchored position when asked (else the local position, after a re-parent).
    void Refresh(bool keepAnchoredPosition);
    // Brings every dependent rectangle below up to date, then runs the hooks.
    void Relayout(bool keepAnchoredPosition);
    void CollectChanged(bool keepAnchoredPosition, std::vector<UiRect*>& changed);
    void NotifyDimensionsChanged();
    bool CheckFinite(const Vector2& value, std::string_view what) const;
    Vector2 ClampedAnchor(const Vector2& anchor) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchorReference_{0.0f, 0.0f};  // in the parent's local space
    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
};

}  // namespace platform
