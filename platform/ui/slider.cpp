/*
 * Keeps a number within a range, shows it by moving the anchors of a fill and a handle, and tells
 * listeners when it changes. The setters refuse non-finite input and end in Store, which clamps,
 * redraws and notifies. Pointer presses and drags become a fraction of the handle's travel and
 * take the same path through SetNormalizedValue. Values that come in as content bypass the setters
 * and are mended in OnValueChanged without notification.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_rect.h"

namespace platform {
namespace {

constexpr std::string_view MIN_ABOVE_MAX =
    "The slider's minimum lies above its maximum; the maximum is raised to the minimum.";
constexpr std::string_view NOT_FINITE =
    "A slider's minimum, maximum and value must be finite numbers; the slider keeps its previous "
    "value.";
constexpr std::string_view NOT_FINITE_CONTENT =
    "A slider's minimum, maximum and value must be finite numbers; 0 and 1 are used.";

}  // namespace

float Slider::Clamped(float value) const {
    // The setters can leave the minimum above the maximum, and std::clamp needs its bounds in
    // order, so they are sorted here.
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    float v = std::clamp(value, low, high);
    // In the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    if (wholeNumbers_) v = std::nearbyint(v);
    return v;
}

void Slider::Store(float value, bool notify) {
    const float v = Clamped(value);
    if (v == value_) {
        // The same value can still need a redraw: with value 5, raising the maximum from 10 to 20
        // moves the handle from 0.5 to 0.25.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.InvokeWhileAlive(*this, value_);
}

void Slider::SetMinValue(float value) {
    if (!std::isfinite(value)) {
        Log::Error(NOT_FINITE, this);
        return;
    }
    if (value == minValue_) return;
    minValue_ = value;
    // Fits the current value to the new range. With value 2, a minimum of 3 makes the value 3 and
    // listeners are told.
    Store(value_, true);
}

void Slider::SetMaxValue(float value) {
    if (!std::isfinite(value)) {
        Log::Error(NOT_FINITE, this);
        return;
    }
    if (value == maxValue_) return;
    maxValue_ = value;
    Store(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == wholeNumbers_) return;
    wholeNumbers_ = whole;
    Store(value_, true);
}

void Slider::SetValue(float value) {
    if (!std::isfinite(value)) {
        Log::Error(NOT_FINITE, this);
        return;
    }
    Store(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    if (!std::isfinite(value)) {
        Log::Error(NOT_FINITE, this);
        return;
    }
    Store(value, false);
}

float Slider::NormalizedValue() const {
    // Avoids dividing by zero for an empty range. A reversed range still works: minimum 10,
    // maximum 0 and value 4 give -6 / -10 = 0.6.
    if (maxValue_ == minValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    if (!std::isfinite(fraction)) {
        Log::Error(NOT_FINITE, this);
        return;
    }
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(fraction, 0.0f, 1.0f));
}

// Only the anchors along the slider's axis change. At 0.3 the fill spans 0 to 0.3 and the handle
// sits at 0.3; reversed, the fill spans 0.7 to 1 and the handle sits at 0.7.
void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    if (UiRect* fill = fillRect.TryGet()) {
        Vector2 min = fill->AnchorMin(), max = fill->AnchorMax();
        min[axis] = Reversed() ? 1.0f - n : 0.0f;
        max[axis] = Reversed() ? 1.0f : n;
        fill->SetAnchorMin(min);
        fill->SetAnchorMax(max);
    }
    if (UiRect* handle = handleRect.TryGet()) {
        Vector2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = max[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchorMin(min);
        handle->SetAnchorMax(max);
    }
}

void Slider::SetFromPointer(const PointerEvent& event) {
    if (!interactable || !UiGroup::InteractableAt(GetEntity())) return;
    // The area the handle travels: the handle's parent, else the slider itself.
    const UiRect* area = UiRect::Of(GetTransform());
    if (const UiRect* handle = handleRect.TryGet())
        if (handle->Parent() != nullptr && handle->Parent()->IsRect())
            area = UiRect::Of(*handle->Parent());
    const Canvas* canvas = Canvas::Nearest(GetEntity());
    if (area == nullptr || canvas == nullptr) return;
    Vector2 local;
    if (!canvas->ScreenToLocal(*area, event.position, local)) return;
    const Rect r = area->GetRect();
    const int axis = Axis();
    const float extent = r.Size()[axis];
    if (!(extent > 0.0f)) return;
    // With an area starting at -100 and 200 long, a local position of 50 gives 150 / 200 = 0.75,
    // or 0.25 when reversed. Points beyond the ends count as the ends.
    float fraction = std::clamp((local[axis] - r.Min()[axis]) / extent, 0.0f, 1.0f);
    if (Reversed()) fraction = 1.0f - fraction;
    SetNormalizedValue(fraction);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    SetFromPointer(event);
}

// Works from the pointer's absolute position, not its delta, so no error builds up over a long
// drag.
void Slider::OnDrag(const PointerEvent& event) {
    SetFromPointer(event);
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::OnDimensionsChanged() {
    UpdateVisuals();
}

void Slider::OnValueChanged() {
    // Content: bad ranges are reported once and mended; no notification.
    if (!std::isfinite(minValue_) || !std::isfinite(maxValue_) || !std::isfinite(value_)) {
        Log::Error(NOT_FINITE_CONTENT, this);
        if (!std::isfinite(minValue_)) minValue_ = 0.0f;
        if (!std::isfinite(maxValue_)) maxValue_ = 1.0f;
        if (!std::isfinite(value_)) value_ = minValue_;
    }
    // Runs after the finite check because that can itself cross the bounds: a minimum of 5 with a
    // bad maximum first gets 1, then 5. The value is clamped last, against the mended range.
    if (minValue_ > maxValue_) {
        Log::Error(MIN_ABOVE_MAX, this);
        maxValue_ = minValue_;
    }
    value_ = Clamped(value_);
    UpdateVisuals();
}

// The fields bind the members directly, so values written through them skip the setters' checks;
// the operations go through the setters and notify.
void Slider::Describe(TypeBuilder& t) {
    t.Field("interactable", &Slider::interactable)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("handleRect", &Slider::handleRect)
        .Field("fillRect", &Slider::fillRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue)
        .Operation("SetMinValue", &Slider::SetMinValue)
        .Operation("SetMaxValue", &Slider::SetMaxValue)
        .Property("normalizedValue", &Slider::NormalizedValue);
}

}  // namespace platform
