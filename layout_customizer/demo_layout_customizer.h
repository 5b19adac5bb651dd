#pragma once

#include "layout_customizer/qx_layout_customizer.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace layout_customizer {

// Opens the layout editor when the O key goes down.
class DemoLayoutCustomizer : public platform::Component {
  public:
    platform::Ref<qx_LayoutCustomizer> layoutCustomizer;

    void OnUpdate() override;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("layoutCustomizer", &DemoLayoutCustomizer::layoutCustomizer);
    }
};

}  // namespace layout_customizer
