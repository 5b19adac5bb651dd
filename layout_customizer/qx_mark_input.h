#pragma once

#include "layout_customizer/qx_layout_mark.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/ui/pointer_event.h"

namespace layout_customizer {

// On the mark template: a press selects the mark, each drag event moves it by
// the pointer's movement since the previous event (screen pixels).
class qx_MarkInput : public platform::Component,
                     public platform::PointerDownHook,
                     public platform::DragHook {
  public:
    platform::Ref<qx_LayoutMark> layoutMark;

    void OnPointerDown(const platform::PointerEvent& event) override;
    void OnDrag(const platform::PointerEvent& event) override;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("layoutMark", &qx_MarkInput::layoutMark);
    }
};

}  // namespace layout_customizer
