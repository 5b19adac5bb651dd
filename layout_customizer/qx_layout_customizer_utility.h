#pragma once

#include "platform/math/vector2.h"
#include "platform/ui/ui_rect.h"

namespace layout_customizer {

// Class-level operations on rectangles.
class qx_LayoutCustomizerUtility {
  public:
    qx_LayoutCustomizerUtility() = delete;

    // Copies onto `target`, in this order: pivot, anchor min, anchor max,
    // anchored position, world rotation, size delta. Not the scale. Nothing
    // happens when either is missing.
    static void CopyRectProperties(const platform::UiRect* source, platform::UiRect* target);
    // Sets the pivot and moves the rectangle back to where it was, in its own
    // unscaled and unrotated units. Nothing happens for a missing rectangle.
    static void SetRectTransformPivot(platform::UiRect* rectTransform, platform::Vector2 pivot);
};

}  // namespace layout_customizer
