#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "layout_customizer/layout_rect_data.h"
#include "layout_customizer/qx_layout_base.h"
#include "platform/core/entity.h"
#include "platform/core/reflection.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_rect.h"

namespace layout_customizer {

class qx_ModifiableLayout;

// The editable mark of one control: laid over the control a little larger,
// under the customizer's marks panel. Dragging it moves it and its control
// together, converting between their canvases' scale factors.
class qx_LayoutMark : public qx_LayoutBase {
  public:
    static constexpr std::string_view NAME_SUFFIX = " [Mark]";
    static constexpr float COLOR_FADE_SECONDS = 0.1f;

    // Makes this the mark of `entity`: takes its rectangle, names itself after
    // it and notes the ratio of the two canvases' scale factors.
    void Init(qx_ModifiableLayout* entity);
    // Lays the mark over its control (same place, pivot at the centre, the
    // settings' margin wider and taller), keeping its on-screen size with unit
    // scale when the control's canvas is an overlay.
    void CalculateLayoutMark();
    // Moves the mark and its control by a movement in screen pixels.
    void Move(platform::Vector2 position);
    void Selected();
    // The snapshot of the mark's and the control's placements.
    void FethRect();
    // Back to the snapshot (placements only).
    void ApplyRect();
    void ChangeColor(platform::Color color);
    void SetActiveSectionUI(bool active);

    platform::UiRect* TargetModifier() const { return m_layoutTarget.TryGet(); }
    void SetTargetModifier(platform::UiRect* rect) {
        m_layoutTarget = platform::Ref<platform::UiRect>(rect);
    }
    qx_ModifiableLayout* LayoutEntity() const { return layoutEntity_.TryGet(); }
    void SetLayoutEntity(qx_ModifiableLayout* entity);
    platform::Canvas* TargetCanvas() const;
    std::shared_ptr<LayoutRectData> TargetRectData() const;
    void SetTargetRectData(std::shared_ptr<LayoutRectData> data);
    float ScaleDifference() const { return scaleDifference; }
    // The template's selection parts and tinted graphics (content sets them;
    // code that builds a template in place fills them here).
    std::vector<platform::Ref<platform::Entity>>& SelectedUI() { return selectedUI; }
    std::vector<platform::Ref<platform::UiGraphic>>& ColoredUI() { return coloredUI; }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("m_layoutTarget", &qx_LayoutMark::m_layoutTarget)
            .Field("selectedUI", &qx_LayoutMark::selectedUI)
            .Field("coloredUI", &qx_LayoutMark::coloredUI)
            .Operation("Selected", &qx_LayoutMark::Selected)
            .Operation("CalculateLayoutMark", &qx_LayoutMark::CalculateLayoutMark);
    }

  private:
    platform::Ref<platform::UiRect> m_layoutTarget;
    std::vector<platform::Ref<platform::Entity>> selectedUI;
    std::vector<platform::Ref<platform::UiGraphic>> coloredUI;
    platform::Ref<qx_ModifiableLayout> layoutEntity_;
    float scaleDifference = 1.0f;
};

}  // namespace layout_customizer
