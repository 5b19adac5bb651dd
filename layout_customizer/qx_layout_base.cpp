/*
 * Looks up what a layout component needs from its UI entity and keeps it: its rectangle, nearest
 * canvas and placement record. The rectangle and canvas are searched for again once the cached
 * object is gone, while the record stays until it is replaced.
 */
#include "layout_customizer/qx_layout_base.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace layout_customizer {

const std::shared_ptr<LayoutRectData>& qx_LayoutBase::ThisRectData() {
    if (m_thisRect == nullptr)
        m_thisRect =
            std::make_shared<LayoutRectData>(LayoutRectData::FromRect(ThisRectTransform()));
    return m_thisRect;
}

platform::UiRect* qx_LayoutBase::ThisRectTransform() {
    if (!m_rectTransform) {
        m_rectTransform = platform::Ref<platform::UiRect>(platform::UiRect::Of(GetTransform()));
        // A failed lookup is repeated on the next call, so the flag keeps the error to one per
        // component.
        if (!m_rectTransform && !reportedNoRect_) {
            reportedNoRect_ = true;
            platform::Log::Error(NO_RECTANGLE, this);
        }
    }
    return m_rectTransform.TryGet();
}

platform::Canvas* qx_LayoutBase::ParentCanvas() {
    if (!m_canvas)
        m_canvas = platform::Ref<platform::Canvas>(platform::Canvas::Nearest(GetEntity()));
    return m_canvas.TryGet();
}

float ScaleFactorOf(const platform::Canvas* canvas) {
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

bool IsOverlay(const platform::Canvas* canvas) {
    return canvas != nullptr && canvas->Mode() == platform::CanvasMode::Overlay;
}

}  // namespace layout_customizer
