/*
 * Builds a full turret from its settings and drives it each frame. OnCreate copies the weapon
 * templates, connects the controllers, creates the detection areas and assembles the state
 * machine; OnEnable then listens to those areas, so it depends on OnCreate having run. Each update
 * steps the current state with target_, drops a dead target and asks for a new choice when the
 * current one is unready or no longer preferred. Target changes made here go through SetTarget,
 * which keeps the cached transform and enemy component in step with target_, while a forced aim
 * point overrides the target for whoever reads the turret through ITurret.
 */
#include "turret/super_turret.h"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "turret/turret_attacking_state.h"
#include "turret/turret_dead_state.h"
#include "turret/turret_deploying_state.h"
#include "turret/turret_idle_state.h"
#include "turret/turret_physics.h"
#include "turret/turret_undeploying_state.h"
#include "turret/value_ranges.h"

namespace turret {

using platform::Entity;
using platform::Log;
using platform::Ref;
using platform::Vector3;

namespace {

constexpr std::string_view NO_CANNONS = "Cannon Controllers must have assigned one cannon at least";
constexpr std::string_view NO_BODY_CONTROLLER = "Body Controller can not be null in TurretActor";
constexpr std::string_view BODY_VELOCITY_ZERO =
    "Set a value diferent to 0 to Body Targeting Velocity";
constexpr std::string_view CANNON_VELOCITY_ZERO =
    "Set a value diferent to 0 to Cannon Targeting Velocity";
constexpr std::string_view ATTACK_AREA_NAME = "AttackArea";
constexpr std::string_view TARGETING_AREA_NAME = "TargetingArea";
constexpr std::string_view AREA_LAYER = "Ignore Raycast";
constexpr std::string_view WEAPON_NAME_PREFIX = "Weapon ";

// Set-up checks of values that cannot work; each is logged once and set-up goes on.
constexpr std::string_view BAD_ATTACK_RADIUS =
    "Attack Area Radius must be a number of 0 or more: the attack area detects nothing";
constexpr std::string_view BAD_TARGETING_RADIUS =
    "Targeting Area Radius must be a number of 0 or more: the targeting area detects nothing";
constexpr std::string_view BAD_ANGLE_LIMITS =
    "Cannon angle limits must be numbers: no target is ever inside them";
constexpr std::string_view BAD_MINIMUM_DISTANCE =
    "Minimum Distance must be a number of 0 or more: it is taken as 0";
constexpr std::string_view BAD_WAITING_TIME =
    "Waiting Time If Not Visible must be a number of 0 or more: an unready target is given up at "
    "once";
// A radius of 0 is a valid (if useless) set-up; a negative or NaN one is not.
// Advice about valid set-ups (0, empty target tags) is `runner check`'s.
bool ValidRadius(float radius) {
    // NaN already fails the comparison; isfinite is there for infinity, which would pass it.
    return radius >= 0.0f && std::isfinite(radius);
}

// The component of a (template) entity's copy that stands where `original` stands.
AbstractWeapon* CopyWeapon(platform::World& world, const AbstractWeapon& original) {
    const Entity& source = original.GetEntity();
    // The template component is found by address and its index is then used in the copy, so an
    // entity carrying two weapons still yields the matching one. If the original is not found,
    // nothing is copied.
    for (std::size_t i = 0; i < source.ComponentCount(); ++i) {
        if (&source.ComponentAt(i) != &original) continue;
        Entity& copy = world.Copy(source);
        if (i >= copy.ComponentCount()) return nullptr;
        // The cast gives null when the component at that index is not a weapon, and the caller
        // then leaves the cannon's weapon unset.
        return dynamic_cast<AbstractWeapon*>(&copy.ComponentAt(i));
    }
    return nullptr;
}

}  // namespace

// The ranges reach below zero, so a negative radius, distance or waiting time can lie within them;
// CheckSettings is what reports such values.
void SuperTurret::Describe(platform::TypeBuilder& t) {
    t.Field("debugMode", &SuperTurret::debugMode);
    t.Field("targetTags", &SuperTurret::targetTags);
    t.Field("bodyTargetingVelocity", &SuperTurret::bodyTargetingVelocity)
        .Range(-ranges::TURN_RATE, ranges::TURN_RATE);
    t.Field("cannonTargetingVelocity", &SuperTurret::cannonTargetingVelocity)
        .Range(-ranges::TURN_RATE, ranges::TURN_RATE);
    t.Field("minimumDistance", &SuperTurret::minimumDistance)
        .Range(-ranges::DISTANCE, ranges::DISTANCE);
    t.Field("cannonMaxVAngle", &SuperTurret::cannonMaxVAngle).Range(-ranges::ANGLE, ranges::ANGLE);
    t.Field("cannonMinVAngle", &SuperTurret::cannonMinVAngle).Range(-ranges::ANGLE, ranges::ANGLE);
    t.Field("cannonMaxHAngle", &SuperTurret::cannonMaxHAngle).Range(-ranges::ANGLE, ranges::ANGLE);
    t.Field("cannonMinHAngle", &SuperTurret::cannonMinHAngle).Range(-ranges::ANGLE, ranges::ANGLE);
    t.Field("attackAreaRadius", &SuperTurret::attackAreaRadius)
        .Range(-ranges::DISTANCE, ranges::DISTANCE);
    t.Field("targetingAreaRadius", &SuperTurret::targetingAreaRadius)
        .Range(-ranges::DISTANCE, ranges::DISTANCE);
    t.Field("manualTarget", &SuperTurret::manualTarget);
    t.Field("targetPriority", &SuperTurret::targetPriority);
    t.Field("waitUntilCurrentTargetDies", &SuperTurret::waitUntilCurrentTargetDies);
    t.Field("skipNotVisibleTargets", &SuperTurret::skipNotVisibleTargets);
    t.Field("waitingTimeIfNotVisible", &SuperTurret::waitingTimeIfNotVisible)
        .Range(-ranges::SECONDS, ranges::SECONDS);
    t.Field("autoShot", &SuperTurret::autoShot);
    t.Field("animationController", &SuperTurret::animationController);
    t.Field("attackArea", &SuperTurret::attackArea);
    t.Field("targetingArea", &SuperTurret::targetingArea);
    t.Field("visibilityLevel", &SuperTurret::visibilityLevel);
    t.Field("cannons", &SuperTurret::cannons);
    t.Field("interpolationType", &SuperTurret::interpolationType);
    t.Field("bodyController", &SuperTurret::bodyController);
    t.Field("bestCandidateTarget", &SuperTurret::bestCandidateTarget);
    t.Field("myTransform", &SuperTurret::myTransform);
    t.Field("mode", &SuperTurret::mode);
    t.Field("timeTargetNotReady", &SuperTurret::timeTargetNotReady);
    t.Field("layerMask", &SuperTurret::layerMask);
    t.Field("disableAnimatorWhenAttacking", &SuperTurret::disableAnimatorWhenAttacking);
    t.Field("hasTargetingArea", &SuperTurret::hasTargetingArea);
    t.Field("hasAnimation", &SuperTurret::hasAnimation);
    t.Field("cannonsNumber", &SuperTurret::cannonsNumber);
    t.Field("cannonsExpanded", &SuperTurret::cannonsExpanded);
    t.Field("tagsNumber", &SuperTurret::tagsNumber);
    t.Field("tagsExpanded", &SuperTurret::tagsExpanded);
    t.Field("customTargetPriority", &SuperTurret::customTargetPriority);
    t.Field("targetStatus", &SuperTurret::targetStatus);
    // Content-callable: what a user of the turret may trigger from content events.
    t.Operation("ForceShot", &SuperTurret::ForceShot);
    t.Operation("SeekNewTargets", &SuperTurret::SeekNewTargets);
    t.Operation("ChooseNewTarget", &SuperTurret::ChooseNewTarget);
    // Read-only, for traces and tools.
    t.Property("currentStateID", &SuperTurret::CurrentStateID);
}

// The stored test captures this, so it is valid only while the turret stays at the same address.
// It calls IsTargetReady afresh each time and keeps no result.
SuperTurret::SuperTurret()
    : readyTest_([this](const Ref<Entity>& newTarget) { return IsTargetReady(newTarget); }) {}

SuperTurret::~SuperTurret() = default;

// ---- set-up ----

void SuperTurret::OnCreate() {
    // Missing parts are logged without stopping, so a turret with no cannons still gets its areas
    // and its state machine.
    if (cannons.empty()) Log::Error(NO_CANNONS, this);
    for (std::size_t i = 0; i < cannons.size(); ++i)
        SetUpCannon(cannons[i], i);
    if (BodyController* body = bodyController.TryGet()) {
        body->SetTurretActor(*this);
    } else {
        Log::Error(NO_BODY_CONTROLLER, this);
    }
    CheckSettings();
    // The areas have to exist before OnEnable runs, because it passes over a null area and would
    // leave the turret without enter and exit events.
    CreateArea(std::string(ATTACK_AREA_NAME), attackArea, attackAreaRadius);
    if (hasTargetingArea)
        CreateArea(std::string(TARGETING_AREA_NAME), targetingArea, targetingAreaRadius);
    // Only exactly 0 is reported here; a negative speed passes without a message.
    if (bodyTargetingVelocity == 0.0f) Log::Error(BODY_VELOCITY_ZERO, this);
    if (cannonTargetingVelocity == 0.0f) Log::Error(CANNON_VELOCITY_ZERO, this);
    // This replaces whatever value the described field was loaded with.
    myTransform = GetTransform();
    CreateMachineState();
}

// Works in two independent halves: first the weapon copy, then the controller and its recoil. A
// cannon may have either without the other. The cannon is taken by reference because the new
// weapon and recoil controller are stored back into it.
void SuperTurret::SetUpCannon(CannonInfo& cannon, std::size_t index) {
    if (AbstractWeapon* prefab = cannon.weaponPrefab.TryGet()) {
        // The copy is named after its cannon; without a controller it is named by its slot.
        std::string name(WEAPON_NAME_PREFIX);
        if (const CannonController* controller = cannon.cannonController.TryGet()) {
            name += controller->Name();
        } else {
            // For example, the third slot without a controller gives "Weapon cannon 2", as slots
            // count from 0.
            name += "cannon " + std::to_string(index);
            Log::Error("Cannon " + std::to_string(index) +
                           " has a weapon template but no Cannon Controller: it can not fire",
                       this);
        }
        if (AbstractWeapon* weapon = CopyWeapon(GetWorld(), *prefab)) {
            // The shoot point, parent, position and name are all set before ManualInitialization,
            // so the weapon's initialization can rely on them.
            weapon->shootPoint = cannon.shootPoint;
            weapon->GetTransform().SetParent(&GetTransform());
            // Zeroed after parenting, so that the weapon sits at the turret's own origin and not
            // at the world's.
            weapon->GetTransform().SetLocalPosition(Vector3{});
            weapon->GetEntity().SetName(name);
            weapon->ManualInitialization();
            cannon.weapon = weapon;
        }
    }
    CannonController* controller = cannon.cannonController.TryGet();
    // Without a controller there is nothing to connect, and the recoil set-up below is left out as
    // well.
    if (controller == nullptr) return;
    controller->SetTurretActor(*this);
    // Recoil needs both the flag and an anchor; with the flag on and no anchor, no component is
    // added. The component goes on the anchor's entity, not on the turret's.
    if (cannon.recoil && cannon.recoilAnchor) {
        auto& recoil = cannon.recoilAnchor->GetEntity().AddComponent<RecoilController>();
        recoil.Initialize(*this, cannon.maxDistance, cannon.backwardsSpeed, cannon.forwardSpeed);
        cannon.SetRecoilController(recoil);
    }
}

void SuperTurret::CheckSettings() {
    if (!ValidRadius(attackAreaRadius)) Log::Error(BAD_ATTACK_RADIUS, this);
    if (hasTargetingArea && !ValidRadius(targetingAreaRadius))
        Log::Error(BAD_TARGETING_RADIUS, this);
    // Every ordered comparison with NaN is false, so a single NaN limit is enough to spoil the
    // test of an angle against it. Infinite limits are not reported.
    if (std::isnan(cannonMinHAngle) || std::isnan(cannonMaxHAngle) || std::isnan(cannonMinVAngle) ||
        std::isnan(cannonMaxVAngle))
        Log::Error(BAD_ANGLE_LIMITS, this);
    // The negated form is deliberate: NaN >= 0 is false, so NaN is reported along with negative
    // values, whereas a plain "< 0" test would let it through. The waiting time below is tested
    // the same way.
    if (!(minimumDistance >= 0.0f)) Log::Error(BAD_MINIMUM_DISTANCE, this);
    if (!(waitingTimeIfNotVisible >= 0.0f)) Log::Error(BAD_WAITING_TIME, this);
}

// Makes a child entity centred on the turret, so the area moves with it, and writes the new Area
// into the caller's reference. Whatever _area held before is replaced.
void SuperTurret::CreateArea(const std::string& _areaName, Ref<Area>& _area, float _radius) {
    platform::World& world = GetWorld();
    Entity& entity = world.CreateEntity(_areaName);
    const int layer = world.GetLayers().NameToLayer(AREA_LAYER);
    // A negative index means that the world has no such layer; the entity then keeps the layer it
    // was created with.
    if (layer >= 0) entity.SetLayer(layer);
    entity.GetTransform().SetParent(&GetTransform());
    entity.GetTransform().SetLocalPosition(Vector3{});
    // A radius of 0 or one that cannot work (logged at set-up) gets no collider,
    // which physics would refuse: the area then has radius 0 and reports nothing.
    if (ValidRadius(_radius) && _radius > 0.0f) physics::AddAreaTrigger(entity, mode, _radius);
    Area& area = entity.AddComponent<Area>();
    _area = area;
    area.SetImportantTags(targetTags, *this);
}

// The usual round is Idle, Deploying, Attacking, UnDeploying and back to Idle. Each state is given
// its transitions before it is moved into the machine, after which the local pointer is empty and
// must not be used.
void SuperTurret::CreateMachineState() {
    Entity& self = GetEntity();
    machineState_ = std::make_unique<FSMSystem>(self);

    auto idle = std::make_unique<TurretIdleState>(self);
    idle->AddTransition(Transition::TargetInRange, StateID::Deploying);
    idle->AddTransition(Transition::NoLife, StateID::Dead);

    auto deploying = std::make_unique<TurretDeployingState>(self, animationController);
    // DeployingEnd is shared by both movements: here it leads to Attacking, while in the
    // undeploying state it leads to Idle.
    deploying->AddTransition(Transition::DeployingEnd, StateID::Attacking);
    deploying->AddTransition(Transition::NoLife, StateID::Dead);

    auto attacking = std::make_unique<TurretAttackingState>(self);
    attacking->AddTransition(Transition::LostTarget, StateID::UnDeploying);
    attacking->AddTransition(Transition::NoLife, StateID::Dead);

    auto undeploying = std::make_unique<TurretUndeployingState>(self, cannons, bodyController,
                                                                animationController);
    undeploying->AddTransition(Transition::DeployingEnd, StateID::Idle);
    // A target that comes into range while the turret is folding away leads straight back to
    // Attacking, without passing through Deploying.
    undeploying->AddTransition(Transition::TargetInRange, StateID::Attacking);
    undeploying->AddTransition(Transition::NoLife, StateID::Dead);

    // Dead gets no transitions, so none of the table's transitions leads out of it.
    auto dead = std::make_unique<TurretDeadState>(self);

    machineState_->AddState(std::move(idle));
    machineState_->AddState(std::move(deploying));
    machineState_->AddState(std::move(attacking));
    machineState_->AddState(std::move(undeploying));
    machineState_->AddState(std::move(dead));
}

// ---- area subscriptions ----

void SuperTurret::OnEnable() {
    // Both areas report to the same two handlers. The targeting area may be null, since it is
    // created only when hasTargetingArea is set.
    for (Area* area : {attackArea.TryGet(), targetingArea.TryGet()}) {
        if (area == nullptr) continue;
        area->TargetEnterEvent.Subscribe(*this, &SuperTurret::TargetEnterHandler);
        area->TargetExitEvent.Subscribe(*this, &SuperTurret::TargetExitHandler);
    }
}

// Mirrors OnEnable with the same areas and handlers, so the two must be changed together. While
// disabled the turret hears of no arrivals or departures, and target_ is left as it was.
void SuperTurret::OnDisable() {
    for (Area* area : {attackArea.TryGet(), targetingArea.TryGet()}) {
        if (area == nullptr) continue;
        area->TargetEnterEvent.Unsubscribe(*this, &SuperTurret::TargetEnterHandler);
        area->TargetExitEvent.Unsubscribe(*this, &SuperTurret::TargetExitHandler);
    }
}

// ---- per-frame driver ----

void SuperTurret::StepMachine() {
    // The machine is null until OnCreate has built it.
    if (machineState_ == nullptr) return;
    // Reason may change the state, so the current state is fetched again for Act. When Reason
    // moves from Idle to Deploying, for instance, it is Deploying that acts in that same frame.
    // target_ is likewise read anew for the second call.
    if (FSMState* state = machineState_->CurrentState()) state->Reason(target_);
    if (FSMState* state = machineState_->CurrentState()) state->Act(target_);
}

void SuperTurret::OnUpdate() {
    // The machine is stepped before the target test because states such as Idle must run without a
    // target too.
    StepMachine();
    if (!target_) return;
    // Dropping a dead target also clears readyToShoot_, so the test at the end of this method
    // succeeds and a replacement is sought in the same frame.
    if (const AbstractEnemy* enemy = tempEnemyComponent_.TryGet();
        enemy != nullptr && enemy->IsDead())
        SetTarget(nullptr);
    // Counted also in the frame whose step has just dropped a dead target.
    timeTargetNotReady += GetWorld().GetTime().DeltaTime();
    // A new choice is made when the current target is not ready, or when a manual or best
    // candidate target is set and differs from it. A ready target that matches both, or has no
    // rival set, is kept.
    if (!readyToShoot_ || (manualTarget && manualTarget != target_) ||
        (bestCandidateTarget && bestCandidateTarget != target_))
        ChooseNewTarget();
}

// Updates the target together with the transform and enemy component that are read from it
// elsewhere, so assigning target_ directly would leave those stale. A new target does not set
// readyToShoot_; only clearing touches that flag.
void SuperTurret::SetTarget(const Ref<Entity>& value) {
    if (const Entity* entity = value.TryGet()) {
        targetTransform_ = entity->GetTransform();
        tempEnemyComponent_ = entity->GetComponent<AbstractEnemy>();
    } else {
        // tempEnemyComponent_ keeps its old value here; OnUpdate returns on an empty target_
        // before reading it.
        targetTransform_ = nullptr;
        readyToShoot_ = false;
    }
    target_ = value;
}

// ---- ITurret ----

bool SuperTurret::IsIdle() const {
    return !target_ && !forcedAim_;
}

Vector3 SuperTurret::GetTargetPosition() const {
    // The forced point wins even over a live target.
    if (forcedAim_) return forcedPoint_;
    if (target_)
        if (const platform::Transform* t = targetTransform_.TryGet()) return t->Position();
    // The zero vector is also a valid place in the world, so IsIdle is what tells a caller that
    // there is nothing to aim at.
    return Vector3{};
}

// Switching the toggle off still stores the point, but GetTargetPosition then goes back to the
// target.
void SuperTurret::SetShootingPointIgnoringAllConstraints(const Vector3& _position, bool _toggle) {
    forcedPoint_ = _position;
    forcedAim_ = _toggle;
}

// ---- shooting ----

void SuperTurret::ForceShot() {
    // A request in any state but Attacking is dropped silently and is not kept for later.
    if (machineState_ == nullptr || machineState_->CurrentStateID() != StateID::Attacking) return;
    // The machine hands out its states by their base type, so the cast is needed to reach
    // ForceShot.
    if (auto* attacking = dynamic_cast<TurretAttackingState*>(machineState_->CurrentState()))
        attacking->ForceShot(nullptr);
}

// Averages only the shoot points that exist. With three cannons, one lacking its point and the
// others at x = 2 and x = 4, the result is x = 6 / 2 = 3.
Vector3 SuperTurret::GetCannonsPosition() const {
    Vector3 sum;
    std::size_t count = 0;
    for (const CannonInfo& cannon : cannons) {
        if (const platform::Transform* point = cannon.shootPoint.TryGet()) {
            sum += point->Position();
            ++count;
        }
    }
    // With no shoot point at all, the turret's own position stands in and a division by zero is
    // avoided.
    if (count == 0) return GetTransform().Position();
    return sum / static_cast<float>(count);
}

// Until OnCreate fills myTransform, or if that reference no longer resolves, the component's own
// transform is used.
Vector3 SuperTurret::OwnPosition() const {
    if (const platform::Transform* own = myTransform.TryGet()) return own->Position();
    return GetTransform().Position();
}

}  // namespace turret
