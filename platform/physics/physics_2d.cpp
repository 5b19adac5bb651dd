/*
 * Puts a thin front on a world's 2D physics: queries, gravity, stepping and counts go straight to
 * the Box2D world that the constructor makes and this object owns. A step from the frame loop and
 * one called by hand end in the same backend step; the first takes its length from the world's
 * delta time.
 */
#include "platform/physics/physics_2d.h"

#include "platform/physics/box2d/box2d_world.h"

namespace platform {

Physics2D::Physics2D(World& world) : impl_(std::make_unique<detail::Box2DWorld>(world)) {}

// Defined here because deleting impl_ needs the complete Box2DWorld type, which the header only
// declares.
Physics2D::~Physics2D() = default;

RayHit2D Physics2D::Raycast(const Raycast2DQuery& query) {
    return impl_->Raycast(query);
}

Collider2D* Physics2D::OverlapCircle(const Circle2DQuery& query) {
    Collider2D* lowest = nullptr;
    // The same backend search serves the list forms; here the list is null and just the single
    // result is asked for.
    impl_->OverlapCircle(query, nullptr, &lowest);
    return lowest;
}

std::vector<Collider2D*> Physics2D::OverlapCircleEvery(const Circle2DQuery& query) {
    std::vector<Collider2D*> out;
    impl_->OverlapCircle(query, &out, nullptr);
    return out;
}

std::size_t Physics2D::OverlapCircleEvery(const Circle2DQuery& query,
                                          std::vector<Collider2D*>& out) {
    return impl_->OverlapCircle(query, &out, nullptr);
}

Vector2 Physics2D::Gravity() const {
    return impl_->Gravity();
}

void Physics2D::SetGravity(const Vector2& gravity) {
    impl_->SetGravity(gravity);
}

void Physics2D::OnPhysicsStep(World& world) {
    impl_->Step(world.GetTime().DeltaTime());
}

void Physics2D::Step(float seconds) {
    impl_->Step(seconds);
}

std::size_t Physics2D::ColliderCount() const {
    return impl_->ColliderCount();
}

std::size_t Physics2D::BodyCount() const {
    return impl_->BodyCount();
}

}  // namespace platform
