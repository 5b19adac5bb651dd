/*
 * Polls the O key on each update and calls the referenced customizer's ActiveCustomizer; when the
 * reference yields nothing, the key has no effect.
 */
#include "layout_customizer/demo_layout_customizer.h"

#include "platform/input/input.h"

namespace layout_customizer {

void DemoLayoutCustomizer::OnUpdate() {
    if (!platform::Input::GetKeyDown(platform::KeyCode::O)) return;
    if (qx_LayoutCustomizer* customizer = layoutCustomizer.TryGet()) customizer->ActiveCustomizer();
}

}  // namespace layout_customizer
