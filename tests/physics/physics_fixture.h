/*
 * Builds small 3D scenes in which each entity made by the fixture reports its own notifications.
 * Sphere() and Box() go through Make(), which adds the Listener, so a test has no separate step
 * for listening. Frames() runs the world in steps of 0.02 s, and TakeJournal() then hands over
 * what was heard since it was last called.
 */
#pragma once
// A world with a fixed frame time, builders for collider entities, and a
// component that writes every physics notification it hears to a journal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace platform::test3d {

// Hears every notification for its entity: "<entity> enter <other>",
// "<entity> leave <other>", "<entity> hit <other>".
struct Listener : Component {
    // Without a journal nothing is written, but collisions are still collected.
    std::vector<std::string>* journal = nullptr;
    // Copies, so a test can read the contacts after the frame.
    std::vector<Collision> collisions;
    void Write(const char* what, const Collider& other) {
        if (journal != nullptr)
            journal->push_back(GetEntity().Name() + " " + what + " " + other.GetEntity().Name());
    }
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerLeave(Collider& other) override { Write("leave", other); }
    void OnCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision);
        Write("hit", *collision.collider.Get());
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    static constexpr double FRAME = 0.02;

    Physics& PhysicsOf() { return Physics::Of(world); }

    Entity& Make(const std::string& name, const Vector3& position) {
        Entity& e = world.CreateEntity(name);
        e.GetTransform().SetPosition(position);
        // The listeners made here share one journal, so its lines follow the order of the calls
        // across entities.
        e.AddComponent<Listener>().journal = &journal;
        return e;
    }
    SphereCollider& Sphere(const std::string& name, const Vector3& position, float radius,
                           bool trigger = false) {
        Entity& e = Make(name, position);
        auto& c = e.AddComponent<SphereCollider>();
        // Written directly and with no value-changed notice, as the collider has only just been
        // added.
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size,
                     bool trigger = false) {
        Entity& e = Make(name, position);
        auto& c = e.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    void Frames(int count) { world.Run(count, FRAME); }
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> lines;
        // Swapping empties the journal in place, so the pointers held by the listeners still lead
        // to it and the next lines start afresh.
        lines.swap(journal);
        return lines;
    }

    // Declared before the world and so destroyed after it.
    CaptureLogSink log;
    World world;
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

}  // namespace platform::test3d
