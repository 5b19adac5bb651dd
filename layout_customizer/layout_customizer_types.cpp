/*
 * Fills two registries for this module: the component classes go to TypeRegistry, the settings
 * class to Assets. The host calls it from InstallGameLogic, which has to run before the first
 * project is loaded, because content finds these components by class name. A new component of the
 * module needs its own line here.
 */
#include "layout_customizer/layout_customizer_types.h"

#include "layout_customizer/demo_layout_customizer.h"
#include "layout_customizer/demo_stick_ui.h"
#include "layout_customizer/qx_layout_customizer.h"
#include "layout_customizer/qx_layout_customizer_settings.h"
#include "layout_customizer/qx_layout_mark.h"
#include "layout_customizer/qx_layout_properties_window.h"
#include "layout_customizer/qx_mark_input.h"
#include "layout_customizer/qx_mark_ui_frame.h"
#include "layout_customizer/qx_modifiable_layout.h"
#include "platform/core/assets.h"

namespace layout_customizer {

void RegisterLayoutCustomizerTypes() {
    platform::TypeRegistry::Register<qx_LayoutCustomizer>();
    platform::TypeRegistry::Register<qx_ModifiableLayout>();
    platform::TypeRegistry::Register<qx_LayoutMark>();
    platform::TypeRegistry::Register<qx_MarkInput>();
    platform::TypeRegistry::Register<qx_LayoutPropertiesWindow>();
    platform::TypeRegistry::Register<qx_MarkUIFrame>();
    platform::TypeRegistry::Register<DemoLayoutCustomizer>();
    platform::TypeRegistry::Register<DemoStickUI>();
    // Registered with Assets instead of TypeRegistry because the settings are looked up as an
    // asset, not created as a component in a scene.
    platform::Assets::RegisterType<qx_LayoutCustomizerSettings>();
}

}  // namespace layout_customizer
