#pragma once

#include <memory>
#include <string_view>

#include "layout_customizer/layout_rect_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace layout_customizer {

// Base of the customizer's components on UI entities (the customizer, each
// customizable control, each mark): caches the entity's rectangle, its nearest
// canvas and its own placement record.
class qx_LayoutBase : public platform::Component {
  public:
    static constexpr std::string_view NO_RECTANGLE =
        "This layout component's entity has no rectangle transform: it can't be placed.";

    // The component's record, made from its rectangle on first use (opacity 1).
    const std::shared_ptr<LayoutRectData>& ThisRectData();
    // Holds the given record itself, not a copy.
    void SetThisRectData(std::shared_ptr<LayoutRectData> data) { m_thisRect = std::move(data); }
    // The entity's rectangle; none (after one logged error) when the entity's
    // transform is not a rectangle.
    platform::UiRect* ThisRectTransform();
    // The nearest canvas on the entity or its ancestors; none when there is none.
    platform::Canvas* ParentCanvas();

  protected:
    std::shared_ptr<LayoutRectData> m_thisRect;

  private:
    platform::Ref<platform::UiRect> m_rectTransform;
    platform::Ref<platform::Canvas> m_canvas;
    bool reportedNoRect_ = false;
};

// A canvas's scale factor, 1 without a canvas.
float ScaleFactorOf(const platform::Canvas* canvas);
// Whether the canvas is a screen-space overlay; a missing canvas is not.
bool IsOverlay(const platform::Canvas* canvas);

}  // namespace layout_customizer
