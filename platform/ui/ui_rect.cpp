/*
 * Computes a rectangle from its parent's rectangle, its anchors, size delta and pivot, and passes
 * changes down to child rectangles. The size, anchor and pivot setters refuse non-finite input,
 * skip unchanged values and call Relayout, which first refreshes the tree through CollectChanged
 * and only then notifies components, so hooks see the finished layout. The anchored position is
 * not stored: it is the local position minus anchorReference_, the point Refresh last derived from
 * the parent. When that reference moves, only one of the two positions can stay fixed, and
 * keepAnchoredPosition selects which.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/json/json_node.h"

namespace platform {
namespace {

constexpr std::string_view NOT_FINITE = " must be finite; the rectangle keeps its previous value.";
constexpr std::string_view ANCHOR_OUTSIDE =
    "An anchor must lie between 0 and 1; it is clamped into that range.";

bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

Vector2 Mul(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

Vector2 UiRect::AnchoredPosition() const {
    const Vector3& local = LocalPosition();
    return {local.x - anchorReference_.x, local.y - anchorReference_.y};
}

bool UiRect::CheckFinite(const Vector2& value, std::string_view what) const {
    if (Finite(value)) return true;
    Log::Error(std::string(what) + std::string(NOT_FINITE), this);
    return false;
}

// Expects finite input, which both callers check first; std::clamp would let a NaN through.
Vector2 UiRect::ClampedAnchor(const Vector2& anchor) const {
    const Vector2 clamped{std::clamp(anchor.x, 0.0f, 1.0f), std::clamp(anchor.y, 0.0f, 1.0f)};
    if (clamped.x != anchor.x || clamped.y != anchor.y) Log::Error(ANCHOR_OUTSIDE, this);
    return clamped;
}

void UiRect::SetAnchoredPosition(const Vector2& position) {
    if (!CheckFinite(position, "The anchored position")) return;
    const Vector3& local = LocalPosition();
    SetLocalPosition({anchorReference_.x + position.x, anchorReference_.y + position.y, local.z});
}

void UiRect::SetSizeDelta(const Vector2& sizeDelta) {
    if (!CheckFinite(sizeDelta, "The size delta")) return;
    if (sizeDelta.x == sizeDelta_.x && sizeDelta.y == sizeDelta_.y) return;
    sizeDelta_ = sizeDelta;
    Relayout(true);
}

void UiRect::SetAnchorMin(const Vector2& anchor) {
    if (!CheckFinite(anchor, "The anchor minimum")) return;
    const Vector2 value = ClampedAnchor(anchor);
    if (value.x == anchorMin_.x && value.y == anchorMin_.y) return;
    anchorMin_ = value;
    Relayout(true);
}

void UiRect::SetAnchorMax(const Vector2& anchor) {
    if (!CheckFinite(anchor, "The anchor maximum")) return;
    const Vector2 value = ClampedAnchor(anchor);
    if (value.x == anchorMax_.x && value.y == anchorMax_.y) return;
    anchorMax_ = value;
    Relayout(true);
}

void UiRect::SetPivot(const Vector2& pivot) {
    if (!CheckFinite(pivot, "The pivot")) return;
    if (pivot.x == pivot_.x && pivot.y == pivot_.y) return;
    pivot_ = pivot;
    Relayout(true);
}

// Solves size = span * parent size + size delta for the delta on one axis. For size 50 under a
// parent 200 wide with anchors 0 and 0.5, the delta is 50 - 0.5 * 200 = -50. An axis other than 0
// or 1 is ignored; without a parent rectangle the parent size counts as 0, so the delta equals the
// size.
void UiRect::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    const UiRect* parent = Parent() != nullptr ? Of(*Parent()) : nullptr;
    const float parentSize = parent == nullptr ? 0.0f : parent->rect_.Size()[axis];
    Vector2 delta = sizeDelta_;
    delta[axis] = size - (anchorMax_[axis] - anchorMin_[axis]) * parentSize;
    SetSizeDelta(delta);
}

// Corners run (min, min), (min, max), (max, max), (max, min), an order that WorldCorners keeps.
std::array<Vector3, 4> UiRect::LocalCorners() const {
    const float x0 = rect_.XMin(), y0 = rect_.YMin(), x1 = rect_.XMax(), y1 = rect_.YMax();
    return {Vector3{x0, y0, 0.0f}, Vector3{x0, y1, 0.0f}, Vector3{x1, y1, 0.0f},
            Vector3{x1, y0, 0.0f}};
}

std::array<Vector3, 4> UiRect::WorldCorners() const {
    std::array<Vector3, 4> corners = LocalCorners();
    const Matrix4 toWorld = LocalToWorldMatrix();
    for (Vector3& corner : corners)
        corner = toWorld.MultiplyPoint3x4(corner);
    return corners;
}

// Reads the parent's stored rectangle, so the parent must be refreshed first. Example on one axis:
// a parent from -100 to 100, anchors 0 and 0.5, pivot 0.5 and size delta -20 give a span of 0.5, a
// size of 0.5 * 200 - 20 = 80, a reference of -100 + 0.25 * 200 = -50 and a rect from -40 to 40
// around the pivot.
void UiRect::Refresh(bool keepAnchoredPosition) {
    Rect parentRect;
    if (Parent() != nullptr)
        if (const UiRect* parent = Of(*Parent())) parentRect = parent->rect_;
    const Vector2 parentSize = parentRect.Size();
    const Vector2 span = anchorMax_ - anchorMin_;
    const Vector2 size = Mul(span, parentSize) + sizeDelta_;
    const Vector2 reference = parentRect.Min() + Mul(anchorMin_ + Mul(span, pivot_), parentSize);
    if (keepAnchoredPosition &&
        (reference.x != anchorReference_.x || reference.y != anchorReference_.y)) {
        // Read before the reference changes, because AnchoredPosition subtracts the stored one.
        const Vector2 anchored = AnchoredPosition();
        anchorReference_ = reference;
        SetLocalPosition({reference.x + anchored.x, reference.y + anchored.y, LocalPosition().z});
    }
    anchorReference_ = reference;
    rect_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

void UiRect::CollectChanged(bool keepAnchoredPosition, std::vector<UiRect*>& changed) {
    const Rect before = rect_;
    Refresh(keepAnchoredPosition);
    // Children take nothing but rect_ from this rectangle, so an unchanged one ends the descent.
    // Parents enter the list before their children and are notified in that order.
    if (SameRect(before, rect_)) return;
    changed.push_back(this);
    for (Transform* child : Children())
        if (UiRect* rect = Of(*child)) rect->CollectChanged(true, changed);
}

void UiRect::Relayout(bool keepAnchoredPosition) {
    std::vector<UiRect*> changed;
    CollectChanged(keepAnchoredPosition, changed);
    for (UiRect* rect : changed)
        rect->NotifyDimensionsChanged();
}

void UiRect::NotifyDimensionsChanged() {
    Entity& entity = GetEntity();
    if (entity.Destroying()) return;
    // A hook may add components: walk by index.
    for (std::size_t i = 0; i < entity.ComponentCount(); ++i) {
        Component& c = entity.ComponentAt(i);
        // Tested right before each call, since an earlier hook may have disabled or destroyed this
        // component.
        if (c.Destroying() || !c.IsActiveAndEnabled()) continue;
        World::Guarded(c, [&c] { c.OnDimensionsChanged(); });
    }
}

void UiRect::OnParentChanged() {
    // SetParent has left the local values it chose (kept, or recomputed for the
    // world pose); the anchored position follows the local position.
    Relayout(false);
}

void UiRect::CopyKindFrom(const Transform& source) {
    const UiRect* from = Of(source);
    if (from == nullptr) return;
    anchorMin_ = from->anchorMin_;
    anchorMax_ = from->anchorMax_;
    pivot_ = from->pivot_;
    sizeDelta_ = from->sizeDelta_;
    // The copy is built parents first, so the parent's rect is already known.
    // A copy keeps the template's anchored position under whatever parent.
    Relayout(false);
    // Must follow Relayout(false), which can change the reference without moving the local
    // position; set earlier, the anchored position could shift.
    SetAnchoredPosition(from->AnchoredPosition());
}

// Reads into locals that start from the current values, so absent keys keep what they had and one
// bad entry does not stop the others. The layout runs once, after all keys are read. The result is
// false if any entry was refused or adjusted, even though the remaining values are stored; a node
// that is not an object changes nothing.
bool UiRect::ReadContent(const JsonNode& rect, FieldReadContext& context) {
    if (!rect.IsObject()) {
        context.Error(rect,
                      "expected \"rect\" as an object with \"anchoredPosition\", \"sizeDelta\", "
                      "\"anchorMin\", \"anchorMax\" and \"pivot\"");
        return false;
    }
    Vector2 anchored = AnchoredPosition(), sizeDelta = sizeDelta_, anchorMin = anchorMin_,
            anchorMax = anchorMax_, pivot = pivot_;
    bool ok = true;
    const FieldCodec& codec = CodecFor<Vector2>();
    for (std::size_t i = 0; i < rect.Size(); ++i) {
        const std::string_view key = rect.MemberName(i);
        const JsonNode value = rect.MemberValue(i);
        Vector2* target = key == "anchoredPosition" ? &anchored
                          : key == "sizeDelta"      ? &sizeDelta
                          : key == "anchorMin"      ? &anchorMin
                          : key == "anchorMax"      ? &anchorMax
                          : key == "pivot"          ? &pivot
                                                    : nullptr;
        if (target == nullptr) {
            context.Error(value, "unknown key '" + std::string(key) + "' of a rect");
            ok = false;
            continue;
        }
        // Read into a copy, so a failed or non-finite read leaves the target as it was.
        Vector2 read = *target;
        if (!codec.Read(&read, value, context)) {
            ok = false;
            continue;
        }
        if (!Finite(read)) {
            context.Error(value, "expected finite numbers");
            ok = false;
            continue;
        }
        if (target == &anchorMin || target == &anchorMax) {
            const Vector2 clamped{std::clamp(read.x, 0.0f, 1.0f), std::clamp(read.y, 0.0f, 1.0f)};
            if (clamped.x != read.x || clamped.y != read.y) {
                context.Error(value, "an anchor lies between 0 and 1; clamped into that range");
                ok = false;
            }
            read = clamped;
        }
        *target = read;
    }
    // Compared after the loop, so the order of the keys does not matter: a minimum of 0.6 with a
    // maximum of 0.4 stores 0.6 for both.
    if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y) {
        context.Error(rect["anchorMax"].Exists() ? rect["anchorMax"] : rect,
                      "the anchor minimum lies above the anchor maximum; the maximum is raised to "
                      "the minimum");
        anchorMax = {std::max(anchorMin.x, anchorMax.x), std::max(anchorMin.y, anchorMax.y)};
        ok = false;
    }
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    Relayout(true);
    // Added to the reference that Relayout has just brought in line with the new anchors and
    // pivot.
    SetAnchoredPosition(anchored);
    return ok;
}

void UiRect::Describe(TypeBuilder& t) {
    t.Property("anchoredPosition", &UiRect::AnchoredPosition)
        .Property("sizeDelta", &UiRect::SizeDelta)
        .Property("anchorMin", &UiRect::AnchorMin)
        .Property("anchorMax", &UiRect::AnchorMax)
        .Property("pivot", &UiRect::Pivot)
        .Property("rect", &UiRect::GetRect)
        .Property("localPosition", &Transform::LocalPosition);
}

}  // namespace platform
