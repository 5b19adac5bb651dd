/*
 * Copies one rectangle's placement to another, and changes a pivot while correcting the position
 * for it.
 */
#include "layout_customizer/qx_layout_customizer_utility.h"

namespace layout_customizer {

void qx_LayoutCustomizerUtility::CopyRectProperties(const platform::UiRect* source,
                                                    platform::UiRect* target) {
    if (source == nullptr || target == nullptr) return;
    target->SetPivot(source->Pivot());
    // Anchored position and size delta are relative to the anchors, so the copy lands on the
    // source only under an equal parent.
    target->SetAnchorMin(source->AnchorMin());
    target->SetAnchorMax(source->AnchorMax());
    target->SetAnchoredPosition(source->AnchoredPosition());
    target->SetRotation(source->Rotation());
    target->SetSizeDelta(source->SizeDelta());
}

void qx_LayoutCustomizerUtility::SetRectTransformPivot(platform::UiRect* rectTransform,
                                                       platform::Vector2 pivot) {
    if (rectTransform == nullptr) return;
    const platform::Rect rect = rectTransform->GetRect();
    const platform::Vector2 current = rectTransform->Pivot();
    // The pivot point moves inside the rectangle, and the position must follow it. With width 200,
    // going from pivot 0 to 0.5 gives a shift of -100, and subtracting it below moves the position
    // by +100.
    const platform::Vector2 shift((current.x - pivot.x) * rect.width,
                                  (current.y - pivot.y) * rect.height);
    rectTransform->SetPivot(pivot);
    platform::Vector3 position = rectTransform->LocalPosition();
    position.x -= shift.x;
    position.y -= shift.y;
    rectTransform->SetLocalPosition(position);
}

}  // namespace layout_customizer
