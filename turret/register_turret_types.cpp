/*
 * Makes the turret types known to TypeRegistry in one call, with one Register line per type and no
 * state kept here. A type is named only as a template argument, so its header has to be included
 * above; a new type that content creates by class name needs both the include and a line in the
 * function. The fields a type exposes are not repeated here but stand in its own Describe, as in
 * RecoilController.
 */
#include "turret/register_turret_types.h"

#include "platform/core/reflection.h"
#include "turret/abstract_enemy.h"
#include "turret/abstract_example_bullet.h"
#include "turret/abstract_weapon.h"
#include "turret/animation_controller_abstract.h"
#include "turret/area.h"
#include "turret/body_controller.h"
#include "turret/cannon_controller.h"
#include "turret/cannon_info.h"
#include "turret/enemy.h"
#include "turret/enemy_spawn_scene.h"
#include "turret/enemy_spawner.h"
#include "turret/example_bullet_2d.h"
#include "turret/example_bullet_3d.h"
#include "turret/example_weapon.h"
#include "turret/kinetra_animation_controller.h"
#include "turret/less_life_targeting_priority.h"
#include "turret/life_module.h"
#include "turret/mouse_controlled_target.h"
#include "turret/ping_pong_movement.h"
#include "turret/player_control.h"
#include "turret/recoil_controller.h"
#include "turret/rts_unit.h"
#include "turret/simple_turret.h"
#include "turret/simple_turret_example_controller.h"
#include "turret/stronger_targeting_priority.h"
#include "turret/super_turret.h"

namespace turret {

void RegisterTurretTypes() {
    using platform::TypeRegistry;
    TypeRegistry::Register<AbstractEnemy>();
    TypeRegistry::Register<AbstractWeapon>();
    TypeRegistry::Register<AnimationControllerAbstract>();
    TypeRegistry::Register<SuperTurret>();
    TypeRegistry::Register<Area>();
    TypeRegistry::Register<BodyController>();
    TypeRegistry::Register<CannonController>();
    TypeRegistry::Register<RecoilController>();
    // Its Describe calls the one of AnimationControllerAbstract, registered above, before adding
    // its own fields.
    TypeRegistry::Register<KinetraAnimationController>();
    TypeRegistry::Register<CannonInfo>();
    TypeRegistry::Register<LessLifeTargetingPriority>();
    TypeRegistry::Register<StrongerTargetingPriority>();
    TypeRegistry::Register<PingPongMovement>();
    TypeRegistry::Register<PlayerControl>();
    TypeRegistry::Register<RTSUnit>();
    TypeRegistry::Register<SimpleTurret>();
    TypeRegistry::Register<SimpleTurretExampleController>();
    TypeRegistry::Register<MouseControlledTarget>();
    TypeRegistry::Register<AbstractExampleBullet>();
    TypeRegistry::Register<ExampleBullet3D>();
    TypeRegistry::Register<ExampleBullet2D>();
    TypeRegistry::Register<ExampleWeapon>();
    TypeRegistry::Register<Enemy>();
    TypeRegistry::Register<EnemySpawner>();
    TypeRegistry::Register<EnemySpawnScene>();
    // LifeModule itself cannot be instantiated, since hurt is pure virtual. EnemyLifeModule
    // implements it and forwards its Describe here, so both expose the same three fields.
    TypeRegistry::Register<LifeModule>();
    TypeRegistry::Register<EnemyLifeModule>();
    // A nested struct, not a component, with a Describe of its own.
    TypeRegistry::Register<LifeModule::DeadInfo>();
}

}  // namespace turret
