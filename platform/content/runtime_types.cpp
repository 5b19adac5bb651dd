/*
 * Fills the TypeRegistry with the component types that content may name. One call first runs the
 * register functions of the physics, 2D physics, render, navigation and kits modules, then adds
 * the animator and the UI classes one at a time.
 */
#include "platform/content/runtime_types.h"

#include "platform/animation/animator.h"
#include "platform/core/reflection.h"
#include "platform/kits/kits_types.h"
#include "platform/navigation/navigation_types.h"
#include "platform/physics/physics_2d_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/distance_field_text.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace platform {

void RegisterRuntimeTypes() {
    RegisterPhysicsTypes();
    RegisterPhysics2DTypes();
    RegisterRenderTypes();
    RegisterNavigationTypes();
    RegisterKitsTypes();
    // Each class here is a template argument, so an include above has to declare it; adding a type
    // to this list takes both the include and the call.
    TypeRegistry::Register<Animator>();
    TypeRegistry::Register<Text>();
    TypeRegistry::Register<DistanceFieldText>();
    TypeRegistry::Register<Button>();
    TypeRegistry::Register<UiRect>();
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<UiGroup>();
    TypeRegistry::Register<UiGraphic>();
    TypeRegistry::Register<UiImage>();
    TypeRegistry::Register<Sprite>();
    TypeRegistry::Register<Slider>();
    TypeRegistry::Register<Toggle>();
}

}  // namespace platform
