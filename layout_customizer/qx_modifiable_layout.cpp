/*
 * Keeps a control's rectangle, its saved entry and its mark in step. OnCreate records the design
 * placement before Init can apply saved data, and size factors and resets are measured against
 * that record. The mark exists only after Prepare or SetLayoutMark; until then the other methods
 * skip the mark and still act on the control. Opacity goes through the canvas group that
 * CanvasAlpha finds or adds.
 */
#include "layout_customizer/qx_modifiable_layout.h"

#include <cmath>

#include "layout_customizer/qx_layout_customizer.h"
#include "layout_customizer/qx_layout_customizer_utility.h"
#include "layout_customizer/qx_layout_mark.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace layout_customizer {

using Utility = qx_LayoutCustomizerUtility;

void qx_ModifiableLayout::OnCreate() {
    m_thisRect = std::make_shared<LayoutRectData>(LayoutRectData::FromRect(ThisRectTransform()));
    // A second object rather than a second pointer to the first, so that changes made through
    // m_thisRect leave the design values alone.
    originalRectData =
        std::make_shared<LayoutRectData>(LayoutRectData::FromRect(ThisRectTransform()));
    qx_LayoutCustomizer::AddLayoutMarkInstance(this);
    // A customizer created later initializes every registered control itself.
    qx_LayoutCustomizer* customizer = qx_LayoutCustomizer::Instance();
    if (customizer != nullptr && customizer->IsSetupLoaded()) Init();
}

void qx_ModifiableLayout::SetLayoutMark(qx_LayoutMark* value) {
    mark = platform::Ref<qx_LayoutMark>(value);
}

void qx_ModifiableLayout::Init() {
    std::shared_ptr<LayoutRectData> rectData;
    if (!qx_LayoutCustomizer::LoadLayoutDataFor(*this, rectData)) return;
    // Only the current record is replaced; originalRectData keeps the design placement, so a reset
    // can still go back to it.
    SetThisRectData(rectData);
    rectData->Apply(ThisRectTransform());
    if (allowModifyOpacity) {
        if (platform::UiGroup* group = CanvasAlpha()) group->alpha = rectData->Opacity;
    }
}

void qx_ModifiableLayout::Prepare() {
    qx_LayoutCustomizer* customizer = qx_LayoutCustomizer::Instance();
    if (mark || customizer == nullptr) return;
    const qx_LayoutMark* markTemplate = customizer->markUITemplate.TryGet();
    if (markTemplate == nullptr) {
        platform::Log::Error(NO_MARK_TEMPLATE, this);
        return;
    }
    platform::UiRect* panel = customizer->marksPanel.TryGet();
    if (panel == nullptr) {
        platform::Log::Error(NO_MARKS_PANEL, this);
        return;
    }
    platform::Entity& copy = GetWorld().Copy(markTemplate->GetEntity());
    copy.GetTransform().SetParent(panel, false);
    mark = platform::Ref<qx_LayoutMark>(copy.GetComponent<qx_LayoutMark>());
    // The copy is tied to this control before it is hidden; SetActiveMark(true) shows it later.
    if (qx_LayoutMark* made = mark.TryGet()) made->Init(this);
    copy.SetActive(false);
}

void qx_ModifiableLayout::SetActiveMark(bool active) {
    qx_LayoutMark* made = mark.TryGet();
    if (made == nullptr) return;
    made->GetEntity().SetActive(active);
    if (active) made->CalculateLayoutMark();
}

void qx_ModifiableLayout::FetchRectTransform() {
    if (qx_LayoutMark* made = mark.TryGet()) made->FethRect();
    if (allowModifyOpacity) {
        if (platform::UiGroup* group = CanvasAlpha()) ThisRectData()->Opacity = group->alpha;
    }
}

void qx_ModifiableLayout::PositioneMark() {
    if (qx_LayoutMark* made = mark.TryGet()) made->CalculateLayoutMark();
}

void qx_ModifiableLayout::ResetToOriginal() {
    if (originalRectData == nullptr) return;  // not created yet: no design placement taken
    // The control goes back first, because the mark is then calculated from the restored
    // rectangle.
    originalRectData->Apply(ThisRectTransform());
    if (qx_LayoutMark* made = mark.TryGet()) made->CalculateLayoutMark();
    if (allowModifyOpacity) {
        if (platform::UiGroup* group = CanvasAlpha()) group->alpha = 1.0f;
    }
}

void qx_ModifiableLayout::ModifySizeByFactor(float factor) {
    platform::UiRect* rect = ThisRectTransform();
    if (rect == nullptr || originalRectData == nullptr) return;
    if (!std::isfinite(factor)) {
        platform::Log::Error(BAD_FACTOR, this);
        return;
    }
    // The new size is taken from the design size, so repeated calls do not compound: for a 200 x
    // 100 design, factor 1.5 gives 300 x 150 and a later 1.0 gives 200 x 100 again.
    // allowedSizeRange is not applied here.
    const platform::Vector2 design = originalRectData->SizeDelta;
    const platform::Vector2 previous = rect->SizeDelta();
    Utility::SetRectTransformPivot(rect, platform::Vector2(0.5f, 0.5f));
    const platform::Vector2 size = design * factor;
    rect->SetSizeDelta(size);
    if (qx_LayoutMark* made = mark.TryGet()) {
        if (platform::UiRect* markRect = made->ThisRectTransform()) {
            // Converts control units to mark units through screen pixels: with canvas scales 2
            // (control) and 1 (mark), 10 more control units are 20 pixels, so the mark grows by
            // 20.
            const float ratio = ScaleFactorOf(ParentCanvas()) / ScaleFactorOf(made->ParentCanvas());
            // The change is added instead of assigning the size, so any difference in size between
            // mark and control survives.
            markRect->SetSizeDelta(markRect->SizeDelta() + (size - previous) * ratio);
        }
    }
    // Puts back the design pivot, not the one found on entry.
    Utility::SetRectTransformPivot(rect, originalRectData->Pivot);
}

float qx_ModifiableLayout::GetSizeFactor() {
    const platform::UiRect* rect = ThisRectTransform();
    const float design = originalRectData != nullptr ? originalRectData->SizeDelta.x : 0.0f;
    if (rect == nullptr) return 1.0f;
    if (design == 0.0f) {
        if (!reportedNoWidth_) {
            reportedNoWidth_ = true;
            platform::Log::Error(NO_DESIGN_WIDTH, this);
        }
        return 1.0f;
    }
    // Width alone is enough, since ModifySizeByFactor scales both axes alike: 300 over a design
    // width of 200 gives 1.5.
    return rect->SizeDelta().x / design;
}

platform::UiGroup* qx_ModifiableLayout::CanvasAlpha() {
    if (!m_canvasAlpha) {
        m_canvasAlpha =
            platform::Ref<platform::UiGroup>(GetEntity().GetComponent<platform::UiGroup>());
        if (!m_canvasAlpha) {
            platform::UiGroup& added = GetEntity().AddComponent<platform::UiGroup>();
            // Only an added group gets this alpha; one already on the entity keeps its own.
            added.alpha = allowedOpacity.y;
            m_canvasAlpha = platform::Ref<platform::UiGroup>(&added);
        }
    }
    return m_canvasAlpha.TryGet();
}

}  // namespace layout_customizer
