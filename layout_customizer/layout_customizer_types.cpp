#include "layout_customizer/layout_customizer_types.h"

#include "layout_customizer/qx_layout_customizer_settings.h"
#include "platform/core/assets.h"

namespace layout_customizer {

void RegisterLayoutCustomizerTypes() {
    platform::Assets::RegisterType<qx_LayoutCustomizerSettings>();
}

}  // namespace layout_customizer
