/*
 * Builds small 2D scenes and records what the physics reports about them. A test places colliders
 * through Circle() and Box(), attaches listeners, moves things and advances the world with
 * Frames(). Listeners added by Listen() write into the fixture's one journal, so its lines show
 * the order of calls across entities. Notices are delivered while frames run, so the journal is
 * read after Frames().
 */
#pragma once
// A world with 2D physics and a few scene builders shared by the 2D physics tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigid_body_2d.h"

namespace platform::test {

// Writes every 2D notification it hears as "<label> <what> <other entity>".
struct Listener2D : Component {
    // Without a journal the listener writes no lines but still collects collisions.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool destroyOwnEntityOnEnter = false;
    std::vector<Collision2D> collisions;

    void Say(const char* what, const Collider2D& other) {
        if (journal != nullptr) journal->push_back(label + " " + what + " " + other.Name());
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        // Written first, because destroying the entity takes this listener with it.
        Say("enter", other);
        if (destroyOwnEntityOnEnter) GetWorld().DestroyNow(GetEntity());
    }
    void OnTriggerLeave2D(Collider2D& other) override { Say("leave", other); }
    void OnCollisionEnter2D(const Collision2D& collision) override {
        Say("hit", *collision.collider.Get());
        // Copied, so that a test can look at the contacts after the frame is over.
        collisions.push_back(collision);
    }
};

class Physics2DTest : public ::testing::Test {
  protected:
    static constexpr double FRAME = 0.02;

    Physics2D& physics() { return Physics2D::Of(world); }

    Entity& Place(const std::string& name, Vector2 position) {
        Entity& e = world.CreateEntity(name);
        e.GetTransform().SetPosition(Vector3(position.x, position.y, 0.0f));
        return e;
    }
    CircleCollider2D& Circle(const std::string& name, Vector2 position, float radius,
                             bool trigger = false) {
        Entity& e = Place(name, position);
        auto& c = e.AddComponent<CircleCollider2D>();
        c.radius = radius;
        c.isTrigger = trigger;
        // The fields were written directly, past the setters; this is the notice that goes with
        // such a write.
        c.OnValueChanged();
        return c;
    }
    BoxCollider2D& Box(const std::string& name, Vector2 position, Vector2 size,
                       bool trigger = false) {
        Entity& e = Place(name, position);
        auto& c = e.AddComponent<BoxCollider2D>();
        c.size = size;
        c.isTrigger = trigger;
        c.OnValueChanged();
        return c;
    }
    // May be called again for the same entity: each call adds a listener with a label of its own.
    Listener2D& Listen(Entity& e, const std::string& label) {
        auto& l = e.AddComponent<Listener2D>();
        l.journal = &journal;
        l.label = label;
        return l;
    }
    Listener2D& Listen(Component& c, const std::string& label) {
        return Listen(c.GetEntity(), label);
    }
    void MoveTo(Component& c, Vector2 p) {
        c.GetTransform().SetPosition(Vector3(p.x, p.y, c.GetTransform().Position().z));
    }
    void Frames(int count) { world.Run(count, FRAME); }

    // Declared before the world, so it is built first and outlives it.
    CaptureLogSink log;
    World world;
    std::vector<std::string> journal;
};

}  // namespace platform::test
