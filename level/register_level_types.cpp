/*
 * Makes the level components known to the type registry, in one function that holds no state of
 * its own and hands over only the types. Fields and operations come from each type's Describe.
 */
#include "level/register_level_types.h"

#include "level/controller.h"
#include "level/edge_climb_trigger_activate.h"
#include "level/explosions_particle_system_scaler.h"
#include "level/force_enable_cursor.h"
#include "level/kit_destroy_timed.h"
#include "level/object_manager.h"
#include "level/pinch_zoom.h"
#include "level/rotation.h"
#include "level/trigger_changer.h"
#include "level/trigger_enter_true.h"
#include "level/trigger_enter_true1.h"
#include "level/trigger_enter_true2.h"
#include "level/trigger_enter_true3.h"
#include "level/trigger_enter_true4.h"
#include "level/trigger_enter_true5.h"
#include "level/trigger_object_activation.h"
#include "level/zarvik_ui_dashboard_button.h"
#include "platform/core/reflection.h"

namespace level {

// A new component needs its include above and a line here before content can create it. No name is
// passed, so renaming a class also changes what content must ask for.
void RegisterLevelTypes() {
    using platform::TypeRegistry;
    TypeRegistry::Register<TriggerChanger>();
    // Base of the six types that follow. They declare no Describe of their own and so inherit this
    // one, which gives each of them the field `obj`.
    TypeRegistry::Register<OneObjectTrigger>();
    TypeRegistry::Register<TriggerEnterTrue>();
    TypeRegistry::Register<TriggerEnterTrue1>();
    TypeRegistry::Register<TriggerEnterTrue2>();
    TypeRegistry::Register<TriggerEnterTrue3>();
    TypeRegistry::Register<TriggerEnterTrue4>();
    TypeRegistry::Register<TriggerEnterTrue5>();
    TypeRegistry::Register<TriggerObjectActivation>();
    TypeRegistry::Register<EdgeClimbTriggerActivate>();
    TypeRegistry::Register<ObjectManager>();
    TypeRegistry::Register<Controller>();
    TypeRegistry::Register<Rotation>();
    TypeRegistry::Register<Kit_DestroyTimed>();
    TypeRegistry::Register<PinchZoom>();
    TypeRegistry::Register<ForceEnableCursor>();
    TypeRegistry::Register<ExplosionsParticleSystemScaler>();
    TypeRegistry::Register<Zarvik_UIDashboardButton>();
}

}  // namespace level
