#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "layout_customizer/layout_rect_data.h"
#include "layout_customizer/qx_layout_base.h"
#include "platform/core/reflection.h"
#include "platform/math/vector2.h"
#include "platform/ui/ui_group.h"

namespace layout_customizer {

class qx_LayoutMark;

// A customizable on-screen control. Remembers its design placement, takes its
// saved placement and opacity once the customizer's setup is loaded, and while
// the editor is open owns a mark (a copy of the customizer's mark template)
// through which the player moves it; the properties window resizes and fades
// it through ModifySizeByFactor and CanvasAlpha.
class qx_ModifiableLayout : public qx_LayoutBase {
  public:
    static constexpr std::string_view NO_MARK_TEMPLATE =
        "The layout customizer has no mark template (markUITemplate), so this control gets no "
        "mark.";
    static constexpr std::string_view NO_MARKS_PANEL =
        "The layout customizer has no marks panel (marksPanel), so this control gets no mark.";
    static constexpr std::string_view NO_DESIGN_WIDTH =
        "This control's design width (size delta x) is 0: its size factor is taken as 1.";
    static constexpr std::string_view BAD_FACTOR =
        "ModifySizeByFactor: the factor is not a finite number; the size is unchanged.";

    std::string layoutKey;  // identity in the saved layout; filled by 'runner layout keys'
    bool allowModifySize = true;
    platform::Vector2 allowedSizeRange{0.5f, 1.7f};  // smallest and largest size factor
    bool allowModifyOpacity = true;
    platform::Vector2 allowedOpacity{0.02f, 1.0f};  // y: alpha of a group this adds

    void OnCreate() override;

    // Takes the saved placement and opacity, when the setup has an entry.
    void Init();
    // Makes the mark (inactive) unless there is one or there is no customizer.
    void Prepare();
    void SetActiveMark(bool active);
    // The snapshot: mark and control placements, and the opacity.
    void FetchRectTransform();
    void PositioneMark();
    // Design placement, mark laid over it again, fully opaque.
    void ResetToOriginal();
    // Resizes by a factor of the design size about the control's centre; the
    // mark grows or shrinks by the same amount on screen.
    void ModifySizeByFactor(float factor);
    // Current width over design width; 1 (after a logged error) for a control
    // whose design width is 0.
    float GetSizeFactor();
    // The control's canvas group, added (alpha allowedOpacity.y) when it has none.
    platform::UiGroup* CanvasAlpha();

    qx_LayoutMark* LayoutMark() const { return mark.TryGet(); }
    void SetLayoutMark(qx_LayoutMark* value);
    const std::shared_ptr<LayoutRectData>& OriginalRectData() const { return originalRectData; }
    // Whether its creation hook has run (its design placement is taken).
    bool Created() const { return originalRectData != nullptr; }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("layoutKey", &qx_ModifiableLayout::layoutKey)
            .Field("allowModifySize", &qx_ModifiableLayout::allowModifySize)
            .Field("allowedSizeRange", &qx_ModifiableLayout::allowedSizeRange)
            .Field("allowModifyOpacity", &qx_ModifiableLayout::allowModifyOpacity)
            .Field("allowedOpacity", &qx_ModifiableLayout::allowedOpacity)
            .Operation("PositioneMark", &qx_ModifiableLayout::PositioneMark)
            .Operation("ResetToOriginal", &qx_ModifiableLayout::ResetToOriginal)
            .Operation("ModifySizeByFactor", &qx_ModifiableLayout::ModifySizeByFactor);
    }

  private:
    platform::Ref<qx_LayoutMark> mark;
    std::shared_ptr<LayoutRectData> originalRectData;
    platform::Ref<platform::UiGroup> m_canvasAlpha;
    bool reportedNoWidth_ = false;
};

}  // namespace layout_customizer
