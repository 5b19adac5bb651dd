/*
 * Fronts the Bullet backend for one world: it checks input, keeps steps from nesting and forwards
 * the rest. Queries call Sync before they search, so pending collider changes are taken in first.
 * Step moves the simulation and then delivers the queued notices, with the backend marked busy
 * throughout.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/collider.h"

namespace platform {
namespace {

constexpr const char* STEP_LENGTH_ERROR =
    "Physics.Step: the step length must be a finite number of 0 or more; the step is skipped.";
constexpr const char* NESTED_STEP_ERROR =
    "Physics.Step was called during a physics step; the call is ignored.";
constexpr const char* GRAVITY_ERROR = "Physics gravity must be finite; the value is refused.";

}  // namespace

// Looks the body up at the time of the call, so enabling or disabling it after the raycast changes
// the answer.
RigidBody* RayHit::GetRigidbody() const {
    return collider != nullptr ? collider->AttachedRigidbody() : nullptr;
}

Physics::Physics(World& world) : impl_(std::make_unique<detail::BulletWorld>(world)) {}

void Physics::PoolBackendAllocations(bool pool) {
    detail::BulletWorld::PoolBackendAllocations(pool);
}

// Defined here, where BulletWorld is a complete type, as the unique_ptr needs to delete it.
Physics::~Physics() = default;

RayHit Physics::Raycast(const RaycastQuery& query) {
    impl_->Sync(false);
    return impl_->Raycast(query);
}

std::vector<Collider*> Physics::OverlapSphere(const SphereQuery& query) {
    std::vector<Collider*> out;
    OverlapSphere(query, out);
    return out;
}

std::size_t Physics::OverlapSphere(const SphereQuery& query, std::vector<Collider*>& out) {
    impl_->Sync(false);
    return impl_->OverlapSphere(query, out);
}

Vector3 Physics::Gravity() const {
    return impl_->Gravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    // A refused value leaves the previous gravity in force.
    if (!detail::Finite(gravity)) {
        Log::Error(GRAVITY_ERROR);
        return;
    }
    impl_->SetGravity(gravity);
}

void Physics::OnPhysicsStep(World& world) {
    Step(world.GetTime().DeltaTime());
}

void Physics::Step(float seconds) {
    // A hook that calls Step during delivery ends up here, while the outer step is still running.
    if (impl_->Busy()) {
        Log::Error(NESTED_STEP_ERROR);
        return;
    }
    // The isfinite test also catches NaN, which would pass the comparison with 0. A length of 0 is
    // accepted and still delivers notices.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Error(STEP_LENGTH_ERROR);
        return;
    }
    impl_->SetBusy(true);
    impl_->Step(seconds);
    // Hooks may query (and move things) while the notices are delivered, but
    // not step again.
    impl_->Deliver();
    impl_->SetBusy(false);
}

std::size_t Physics::ColliderCount() const {
    return impl_->ColliderCount();
}

std::size_t Physics::BodyCount() const {
    return impl_->BodyCount();
}

}  // namespace platform
