/*
 * Passes presses and drags on to the mark in layoutMark; when there is no mark, both events are
 * dropped.
 */
#include "layout_customizer/qx_mark_input.h"

namespace layout_customizer {

void qx_MarkInput::OnPointerDown(const platform::PointerEvent& /*event*/) {
    if (qx_LayoutMark* mark = layoutMark.TryGet()) mark->Selected();
}

void qx_MarkInput::OnDrag(const platform::PointerEvent& event) {
    if (qx_LayoutMark* mark = layoutMark.TryGet()) mark->Move(event.delta);
}

}  // namespace layout_customizer
