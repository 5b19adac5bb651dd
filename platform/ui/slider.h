#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/content_event.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_event.h"

namespace platform {

class TypeBuilder;
class UiRect;

// Which way the value grows across the slider.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <class E>
struct EnumNames;
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<std::pair<SliderDirection, std::string_view>, 4> entries{{
        {SliderDirection::LeftToRight, "LeftToRight"},
        {SliderDirection::RightToLeft, "RightToLeft"},
        {SliderDirection::BottomToTop, "BottomToTop"},
        {SliderDirection::TopToBottom, "TopToBottom"},
    }};
};

// A value between a minimum and a maximum, set by code or by the pointer
// (pressing or dragging over the slider puts the value under the pointer).
//
// The stored value is always clamped to [min, max] (rounded, half to even,
// when whole numbers are set); `onValueChanged` is raised with the new value
// whenever the stored value changes, also when a change of the minimum, the
// maximum or the whole-number switch moves it, and never when it stays. While
// the minimum lies above the maximum (between two settings of a range) the
// value is kept between the two.
//
// The handle's and the fill's anchors follow the value along the direction.
class Slider : public Component, public PointerDownHook, public DragHook {
  public:
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Optional: a handle moved along the slider and a fill stretched to the value.
    Ref<UiRect> handleRect;
    Ref<UiRect> fillRect;
    ContentEvent<float> onValueChanged;

    float MinValue() const { return minValue_; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 to 1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    void OnEnable() override;
    void OnValueChanged() override;
    void OnDimensionsChanged() override;

    static void Describe(TypeBuilder& t);

  private:
    float Clamped(float value) const;
    void Store(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEvent& event);
    bool Reversed() const {
        return direction == SliderDirection::RightToLeft ||
               direction == SliderDirection::TopToBottom;
    }
    int Axis() const {
        return direction == SliderDirection::LeftToRight ||
                       direction == SliderDirection::RightToLeft
                   ? 0
                   : 1;
    }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace platform
