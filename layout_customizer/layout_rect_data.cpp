/*
 * Copies a placement between a rectangle and a record. Fetch and Apply handle the same seven
 * members, so a member added to one belongs in the other and in Describe, or it is lost on a round
 * trip.
 */
#include "layout_customizer/layout_rect_data.h"

#include "platform/ui/ui_rect.h"

namespace layout_customizer {

LayoutRectData LayoutRectData::FromRect(const platform::UiRect* rect) {
    LayoutRectData record;
    // Replaces the member default of 1. It shows only for a null rectangle, since Fetch otherwise
    // overwrites it.
    record.Scale = platform::Vector3(0.0f, 0.0f, 0.0f);
    record.Opacity = 1.0f;
    record.Fetch(rect);
    return record;
}

void LayoutRectData::Fetch(const platform::UiRect* rect) {
    if (rect == nullptr) return;
    AnchorPosition = rect->AnchoredPosition();
    SizeDelta = rect->SizeDelta();
    AnchorMin = rect->AnchorMin();
    AnchorMax = rect->AnchorMax();
    Pivot = rect->Pivot();
    Rotation = rect->EulerAngles();
    Scale = rect->LocalScale();
}

void LayoutRectData::Apply(platform::UiRect* rect) const {
    if (rect == nullptr) return;
    rect->SetAnchorMin(AnchorMin);
    rect->SetAnchorMax(AnchorMax);
    rect->SetPivot(Pivot);
    rect->SetEulerAngles(Rotation);
    rect->SetLocalScale(Scale);
    rect->SetAnchoredPosition(AnchorPosition);
    rect->SetSizeDelta(SizeDelta);
}

}  // namespace layout_customizer
