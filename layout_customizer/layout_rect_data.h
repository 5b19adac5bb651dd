#pragma once

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace layout_customizer {

// The placement of one control's rectangle plus the opacity of its group: the
// unit of a saved layout. Members are written to JSON in declaration order.
//
// Records are shared: a control and the setup that saves it hold the same
// record (std::shared_ptr), so a change through one is seen by the other.
struct LayoutRectData {
    platform::Vector2 AnchorPosition{0.0f, 0.0f};
    platform::Vector2 SizeDelta{0.0f, 0.0f};
    platform::Vector2 AnchorMin{0.0f, 0.0f};
    platform::Vector2 AnchorMax{0.0f, 0.0f};
    platform::Vector2 Pivot{0.0f, 0.0f};
    platform::Vector3 Rotation{0.0f, 0.0f, 0.0f};  // world Euler angles, degrees
    platform::Vector3 Scale{1.0f, 1.0f, 1.0f};     // local scale
    float Opacity = 1.0f;                          // 0 to 1

    template <class V>
    void Describe(V& v) {
        v("AnchorPosition", AnchorPosition);
        v("SizeDelta", SizeDelta);
        v("AnchorMin", AnchorMin);
        v("AnchorMax", AnchorMax);
        v("Pivot", Pivot);
        v("Rotation", Rotation);
        v("Scale", Scale);
        v("Opacity", Opacity);
    }
};

}  // namespace layout_customizer
