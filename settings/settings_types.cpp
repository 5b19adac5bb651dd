/*
 * Enters the component classes of this namespace in the platform's type registry, in one function
 * that takes no input and keeps no state of its own.
 */
#include "settings/settings_types.h"

#include "platform/core/reflection.h"
#include "settings/button_next_level.h"
#include "settings/interstitial_advertisment.h"
#include "settings/menu.h"
#include "settings/menu_.h"
#include "settings/morsel_remover.h"
#include "settings/morsel_remover_.h"
#include "settings/removable_object.h"
#include "settings/scene_loader.h"
#include "settings/screen_fader.h"
#include "settings/screen_fader1.h"
#include "settings/switch.h"
#include "settings/trigger_scene_loader.h"
#include "settings/vex_scene_options.h"
#include "settings/video_options.h"
#include "settings/video_options_.h"

namespace settings {

// A new component class needs its header included above and a line here; the two generations of a
// class, such as Menu and Menu_, are separate types and each needs its own line.
void RegisterSettingsTypes() {
    using platform::TypeRegistry;
    // Declares no Describe of its own, being a plain marker.
    TypeRegistry::Register<RemovableObject>();
    TypeRegistry::Register<MorselRemover>();
    TypeRegistry::Register<MorselRemover_>();
    TypeRegistry::Register<Menu>();
    TypeRegistry::Register<Menu_>();
    TypeRegistry::Register<SceneLoader>();
    TypeRegistry::Register<ButtonNextLevel>();
    TypeRegistry::Register<TriggerSceneLoader>();
    TypeRegistry::Register<ScreenFader>();
    TypeRegistry::Register<ScreenFader1>();
    TypeRegistry::Register<Vex_SceneOptions>();
    TypeRegistry::Register<InterstitialAdvertisment>();
    TypeRegistry::Register<Switch>();
    TypeRegistry::Register<VideoOptions>();
    TypeRegistry::Register<VideoOptions_>();
}

}  // namespace settings
