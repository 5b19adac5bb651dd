#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "turret/abstract_enemy.h"
#include "turret/abstract_target_priority.h"
#include "turret/animation_controller_abstract.h"
#include "turret/area.h"
#include "turret/body_controller.h"
#include "turret/cannon_info.h"
#include "turret/fsm_system.h"
#include "turret/i_turret.h"
#include "turret/turret_enums.h"
#include "turret/turret_physics.h"

namespace turret {

// The full, autonomous turret: detection areas and target lists, target
// choice, a five-state life cycle and shooting. It never moves its parts: the
// body and cannon controllers do, after each frame's updates, asking it what to
// aim at through ITurret.
//
// Set-up runs once at creation; set-up problems are logged and set-up goes on.
class SuperTurret : public platform::Component, public ITurret {
  public:
    using CannonInfo = turret::CannonInfo;
    using TargetList = std::vector<platform::Ref<platform::Entity>>;

    // ---- designer settings ----
    bool debugMode = false;
    // Tags of the entities that count as targets; the areas share this array.
    std::vector<std::string> targetTags;
    float bodyTargetingVelocity = 1.0f;
    float cannonTargetingVelocity = 1.0f;
    // A target at this distance or nearer is not ready.
    float minimumDistance = 0.0f;
    float cannonMaxVAngle = 180.0f;
    float cannonMinVAngle = 90.0f;
    float cannonMaxHAngle = 270.0f;
    float cannonMinHAngle = 90.0f;
    float attackAreaRadius = 10.0f;
    float targetingAreaRadius = 20.0f;
    // Chosen whenever it is in the searched list and ready.
    platform::Ref<platform::Entity> manualTarget;
    // With none, targets are taken in list order.
    platform::Ref<AbstractTargetPriority> targetPriority;
    bool waitUntilCurrentTargetDies = false;
    bool skipNotVisibleTargets = true;
    float waitingTimeIfNotVisible = 5.0f;
    // Read by nothing: the attacking state shoots whenever the shooting conditions hold.
    bool autoShot = true;
    platform::Ref<AnimationControllerAbstract> animationController;
    platform::Ref<Area> attackArea;
    platform::Ref<Area> targetingArea;
    VisibilityPrecissionLevel visibilityLevel = VisibilityPrecissionLevel::None;
    std::vector<CannonInfo> cannons;
    InterpolationType interpolationType = InterpolationType::LERP;
    platform::Ref<BodyController> bodyController;
    // Run time: the best-ranked entity of the last strategy pick.
    platform::Ref<platform::Entity> bestCandidateTarget;
    // Run time: the turret's own transform, set at set-up.
    platform::Ref<platform::Transform> myTransform;
    Mode mode = Mode::game3D;
    // Run time: seconds the current target has been held without a passing readiness test.
    float timeTargetNotReady = 0.0f;
    // Layers that line-of-sight rays can hit.
    platform::LayerMask layerMask;
    bool disableAnimatorWhenAttacking = true;
    bool hasTargetingArea = false;
    // State of the editing view; nothing reads them at run time.
    bool hasAnimation = false;
    int cannonsNumber = 0;
    bool cannonsExpanded = false;
    int tagsNumber = 0;
    bool tagsExpanded = false;
    bool customTargetPriority = false;
    // Debug readout: why the last tested target was not ready (empty when ready).
    std::string targetStatus;

    static void Describe(platform::TypeBuilder& t);

    SuperTurret();
    ~SuperTurret() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    // Scene view, with debugMode: the areas, the minimum distance and the angle limits.
    void OnDrawGizmos() override;

    // ---- current target ----
    const platform::Ref<platform::Entity>& Target() const { return target_; }
    const platform::Ref<platform::Transform>& TargetTransform() const { return targetTransform_; }
    bool ReadyToShoot() const { return readyToShoot_; }
    const TargetList& TargetsInAttackArea() const { return targetsInAttackArea_; }
    const TargetList& TargetsInTargetingArea() const { return targetsInTargetingArea_; }

    // ---- ITurret ----
    bool IsIdle() const override;
    platform::Vector3 GetTargetPosition() const override;
    InterpolationType GetInterpolationType() const override { return interpolationType; }
    float GetMinVerticalAngle() const override { return cannonMinVAngle; }
    float GetMaxVerticalAngle() const override { return cannonMaxVAngle; }
    float GetMinHorizontalAngle() const override { return cannonMinHAngle; }
    float GetMaxHorizontalAngle() const override { return cannonMaxHAngle; }
    float GetBaseRotationSpeed() const override { return bodyTargetingVelocity; }
    float GetCannonRotationSpeed() const override { return cannonTargetingVelocity; }
    bool AutoDisableControllers() const override { return true; }
    Mode GetMode() const override { return mode; }
    void SetShootingPointIgnoringAllConstraints(const platform::Vector3& _position,
                                                bool _toggle) override;
    platform::Vector3 PointToShootIgnoringAllConstraints() const override { return forcedPoint_; }
    void SetPointToShootIgnoringAllConstraints(const platform::Vector3& point) override {
        forcedPoint_ = point;
    }
    bool ShootIgnoringAllConstraints() const override { return forcedAim_; }
    void SetShootIgnoringAllConstraints(bool value) override { forcedAim_ = value; }

    // The machine, through which a user may read the state or perform a
    // transition (NoLife); null before set-up.
    FSMSystem* GetMachineState() const { return machineState_.get(); }
    // The state machine's current state; NullStateID before set-up.
    StateID CurrentStateID() const {
        return machineState_ ? machineState_->CurrentStateID() : StateID::NullStateID;
    }
    bool HasPointToShootIgnoringAllConditions() const { return forcedAim_; }
    platform::Vector3 GetPointToShootIgnoringAllConditions() const { return forcedPoint_; }

    // A child entity on "Ignore Raycast" with a trigger collider of `_radius` and
    // an Area sharing targetTags, stored in `_area`.
    void CreateArea(const std::string& _areaName, platform::Ref<Area>& _area, float _radius);

    // ---- target lists ----
    void TargetEnterHandler(platform::Entity& newTarget, Area& area);
    void TargetExitHandler(platform::Entity& newTarget, Area& area);
    bool AddTarget(TargetList& targetList, const platform::Ref<Area>& targetArea,
                   platform::Entity& newEnemy);
    bool RemoveTarget(TargetList& targetList, const platform::Ref<Area>& targetArea,
                      platform::Entity& newEnemy);
    // Refills the attack list (and adds to the targeting list) from the tagged
    // entities near the turret, without waiting for trigger reports.
    void SeekNewTargets();

    // ---- target choice and readiness ----
    void ChooseNewTarget();
    // Alive, inside the angle limits and the distance band, and in line of sight
    // as visibilityLevel asks; runs the not-ready timer. None is never ready.
    bool IsTargetReady(const platform::Ref<platform::Entity>& newTarget);
    // One ray; `_localHitOffset` receives the hit offset (meaningful when it passes).
    bool VisibilityTest(const platform::Vector3& origin, const platform::Vector3& direction,
                        float maxDistance, const platform::Ref<platform::Entity>& target,
                        platform::Vector3& _localHitOffset);

    // ---- shooting ----
    // Fires every cannon that has a weapon, without any test, while attacking.
    void ForceShot();
    // The mean world position of the cannons' shoot points (those that exist);
    // the turret's own position when there are none.
    platform::Vector3 GetCannonsPosition() const;

  private:
    friend class TurretAttackingState;

    void DrawCircleGizmo(float _segmentSize, float _radius) const;
    void DrawHAnglesGizmo(float _min, float _max) const;
    void DrawVAnglesGizmo(float _min, float _max) const;

    void SetTarget(const platform::Ref<platform::Entity>& value);
    void SetReadyToShoot(bool value) { readyToShoot_ = value; }
    void CheckSettings();
    void SetUpCannon(CannonInfo& cannon, std::size_t index);
    void CreateMachineState();
    void StepMachine();

    platform::Ref<platform::Entity> GetTheBestTarget(TargetList& targets);
    // The positions a readiness test reads, each read once.
    struct TargetGeometry {
        platform::Quaternion
            frameInverse;          // inverse rotation of myTransform (own transform when unset)
        platform::Vector3 origin;  // the frame's world position
        platform::Vector3 turretPosition;  // the turret's own world position
        platform::Vector3 targetPosition;
        float maxDistance;  // GetMaxDistance()
    };
    TargetGeometry GeometryOf(const platform::Entity& target) const;
    // The status text of the first failed test (angle, distance, sight), or empty.
    std::string_view FirstFailedTest(const platform::Entity& target);
    bool IsTargetInShottingAngle(const TargetGeometry& g) const;
    bool IsTargetInPropperDistance(const TargetGeometry& g) const;
    bool IsTargetVisible(const platform::Entity& newTarget, const TargetGeometry& g);
    bool SightTest(const platform::Vector3& origin, const platform::Vector3& direction,
                   float maxDistance, const platform::Entity* target,
                   const platform::Vector3& targetPosition, platform::Vector3* _localHitOffset);
    static void CleanList(TargetList& targets);
    float GetMaxDistance() const;
    bool IsValidTag(const platform::Entity& newTarget) const;
    bool MorselInsideArea(const platform::Entity& target, const Area& area) const;
    platform::Vector3 OwnPosition() const;

    // The frame's inverse rotation and the two turret positions, as last read;
    // valid while no transform anywhere has changed since (one comparison).
    struct FrameCache {
        std::uint64_t changeCount = ~std::uint64_t{0};
        platform::ObjectId frame;
        platform::Quaternion inverseRotation;
        platform::Vector3 origin;
        platform::Vector3 turretPosition;
    };
    mutable FrameCache frameCache_;
    physics::QueryContext queries_;

    platform::Ref<platform::Transform> targetTransform_;
    bool readyToShoot_ = false;
    platform::Vector3 forcedPoint_;
    bool forcedAim_ = false;
    std::unique_ptr<FSMSystem> machineState_;
    platform::Ref<platform::Entity> target_;
    TargetList targetsInAttackArea_;
    TargetList targetsInTargetingArea_;
    platform::Ref<AbstractEnemy> tempEnemyComponent_;
    AbstractTargetPriority::IsTargeReadyDelegate readyTest_;
};

}  // namespace turret
