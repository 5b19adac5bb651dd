#pragma once

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {
class UiRect;
}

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

    // A record of the rectangle's placement with opacity 1. Unlike the default
    // record it does not start from unit scale: built from a missing rectangle
    // it holds zero vectors throughout.
    static LayoutRectData FromRect(const platform::UiRect* rect);

    // Copies the rectangle's placement into the record (anchored position,
    // size delta, anchors, pivot, world Euler angles, local scale); nothing
    // for a missing rectangle. The opacity is not touched.
    void Fetch(const platform::UiRect* rect);
    // Writes the placement onto the rectangle: anchors and pivot first, then
    // rotation and scale, then anchored position and size delta, so that the
    // rectangle ends where it was fetched whatever its anchors were. Nothing
    // for a missing rectangle; the opacity is not touched.
    void Apply(platform::UiRect* rect) const;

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
