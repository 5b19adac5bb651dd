/*
 * Keeps a mark and its control in step while the player edits the layout. Init() ties the two
 * together and has to come first, CalculateLayoutMark() lays the mark over the control, and Move()
 * shifts both. For an overlay canvas the mark returns to its own parent and distances are
 * converted between canvases; otherwise it stays beside the control and shares its units.
 */
#include "layout_customizer/qx_layout_mark.h"

#include "layout_customizer/qx_layout_customizer.h"
#include "layout_customizer/qx_layout_customizer_settings.h"
#include "layout_customizer/qx_layout_customizer_utility.h"
#include "layout_customizer/qx_modifiable_layout.h"

namespace layout_customizer {

using Utility = qx_LayoutCustomizerUtility;

void qx_LayoutMark::Init(qx_ModifiableLayout* entity) {
    qx_LayoutCustomizer* customizer = qx_LayoutCustomizer::Instance();
    if (entity == nullptr || customizer == nullptr) return;
    SetLayoutEntity(entity);
    platform::UiRect* target = entity->ThisRectTransform();
    m_layoutTarget = platform::Ref<platform::UiRect>(target);
    if (target != nullptr) GetEntity().SetName(target->Name() + std::string(NAME_SUFFIX));
    // With the control's canvas at 2 and the customizer's at 1 this is 2; Move() divides by it to
    // turn mark units into control units.
    scaleDifference =
        ScaleFactorOf(entity->ParentCanvas()) / ScaleFactorOf(customizer->ParentCanvas());
}

void qx_LayoutMark::SetLayoutEntity(qx_ModifiableLayout* entity) {
    layoutEntity_ = platform::Ref<qx_ModifiableLayout>(entity);
}

platform::Canvas* qx_LayoutMark::TargetCanvas() const {
    qx_ModifiableLayout* entity = layoutEntity_.TryGet();
    return entity != nullptr ? entity->ParentCanvas() : nullptr;
}

std::shared_ptr<LayoutRectData> qx_LayoutMark::TargetRectData() const {
    qx_ModifiableLayout* entity = layoutEntity_.TryGet();
    return entity != nullptr ? entity->ThisRectData() : nullptr;
}

void qx_LayoutMark::SetTargetRectData(std::shared_ptr<LayoutRectData> data) {
    if (qx_ModifiableLayout* entity = layoutEntity_.TryGet())
        entity->SetThisRectData(std::move(data));
}

void qx_LayoutMark::CalculateLayoutMark() {
    platform::UiRect* rect = ThisRectTransform();
    platform::UiRect* target = m_layoutTarget.TryGet();
    if (rect == nullptr || target == nullptr) return;
    // The mark borrows the control's parent so that the copied anchors and position mean the same
    // place; the old parent is kept for the return trip.
    platform::Transform* home = rect->Parent();
    rect->SetParent(target->Parent(), false);
    Utility::CopyRectProperties(target, rect);
    Utility::SetRectTransformPivot(rect, platform::Vector2(0.5f, 0.5f));
    const float margin = qx_LayoutCustomizerSettings::MarkSizeMargin();
    rect->SetSizeDelta(rect->SizeDelta() + platform::Vector2(margin, margin));
    // Other canvases draw in their own space: the mark stays a sibling there.
    if (!IsOverlay(TargetCanvas())) return;
    rect->SetParent(home, true);
    const platform::Vector3 scale = rect->LocalScale();
    if (scale == platform::Vector3(1.0f, 1.0f, 1.0f)) return;
    // Keeping the world placement can leave a scale on the mark. It is folded into the size
    // instead: 110 wide at scale 0.5 becomes 55 at scale 1.
    rect->SetSizeDelta(rect->SizeDelta() * scale.x);
    rect->SetLocalScale(platform::Vector3(1.0f, 1.0f, 1.0f));
}

void qx_LayoutMark::Move(platform::Vector2 position) {
    platform::UiRect* rect = ThisRectTransform();
    platform::UiRect* target = m_layoutTarget.TryGet();
    if (rect == nullptr || target == nullptr) return;
    const platform::Vector2 old = rect->AnchoredPosition();
    if (!IsOverlay(TargetCanvas())) {
        rect->SetAnchoredPosition(old + position);
        target->SetAnchoredPosition(target->AnchoredPosition() + position);
        return;
    }
    // Screen pixels become units of the mark's canvas, then of the control's. At mark scale 1 and
    // control scale 2, 10 pixels move the mark by 10 and the control by 10 / 2 = 5, which is again
    // 10 pixels on screen.
    rect->SetAnchoredPosition(old + position / ScaleFactorOf(ParentCanvas()));
    const platform::Vector2 moved = rect->AnchoredPosition() - old;
    target->SetAnchoredPosition(target->AnchoredPosition() + moved / scaleDifference);
}

void qx_LayoutMark::Selected() {
    if (qx_LayoutCustomizer* customizer = qx_LayoutCustomizer::Instance())
        customizer->OnMarkSelected(this);
}

void qx_LayoutMark::FethRect() {
    // The control's record is the very object its ThisRectData() holds, not a copy, so fetching
    // into it updates what ApplyRect() restores later.
    ThisRectData()->Fetch(ThisRectTransform());
    if (const std::shared_ptr<LayoutRectData> target = TargetRectData())
        target->Fetch(m_layoutTarget.TryGet());
}

void qx_LayoutMark::ApplyRect() {
    ThisRectData()->Apply(ThisRectTransform());
    if (const std::shared_ptr<LayoutRectData> target = TargetRectData())
        target->Apply(m_layoutTarget.TryGet());
}

void qx_LayoutMark::ChangeColor(platform::Color color) {
    for (const platform::Ref<platform::UiGraphic>& graphic : coloredUI)
        if (platform::UiGraphic* g = graphic.TryGet())
            g->CrossFadeColor(color, COLOR_FADE_SECONDS, true, true);
}

void qx_LayoutMark::SetActiveSectionUI(bool active) {
    for (const platform::Ref<platform::Entity>& part : selectedUI)
        if (platform::Entity* e = part.TryGet()) e->SetActive(active);
    ChangeColor(active ? qx_LayoutCustomizerSettings::MarkSelectedColor()
                       : platform::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

}  // namespace layout_customizer
