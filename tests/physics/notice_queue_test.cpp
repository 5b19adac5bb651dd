/*
 * Checks that a notice queue tells the components of both colliders about enters, leaves and hits
 * in the order they were queued, and drops notices whose receiver or partner has died by then. The
 * traits turn each hook call into a line of text, which a listener appends to the vector behind a
 * global pointer; the fixture aims that pointer at its own vector while a test runs. Each test
 * queues its notices, calls Deliver once and compares the lines.
 */
#include "platform/physics/notice_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// A stand-in collider family: the queue only needs components and hooks.
struct FakeCollider : Component {};
struct FakeCollision {
    Ref<FakeCollider> other;
    float normalSign = 1.0f;
};

// Null outside a running test and used unchecked by Heard, so listeners may be called only between
// SetUp and TearDown.
std::vector<std::string>* journal = nullptr;

struct Listener : Component {
    std::string label;
    bool destroyOtherEntity = false;
    void Heard(const char* what, FakeCollider& other) {
        journal->push_back(label + " " + what + " " + other.GetEntity().Name());
        // Comes after the line is recorded because that line reads the name of the entity
        // destroyed here. It runs inside Deliver, so the rest of the batch meets a dead collider.
        if (destroyOtherEntity) GetWorld().DestroyNow(other.GetEntity());
    }
};

struct Traits {
    using Collider = FakeCollider;
    using Collision = FakeCollision;
    // The cast passes over components that are not listeners, such as the FakeCollider on the same
    // entity.
    static void Enter(Component& c, Collider& other) {
        if (auto* l = dynamic_cast<Listener*>(&c)) l->Heard("enter", other);
    }
    static void Leave(Component& c, Collider& other) {
        if (auto* l = dynamic_cast<Listener*>(&c)) l->Heard("leave", other);
    }
    static void Collide(Component& c, const Collision& collision) {
        if (auto* l = dynamic_cast<Listener*>(&c))
            l->Heard(collision.normalSign > 0 ? "hit+" : "hit-", *collision.other.Get());
    }
    // With flip the sign is negated: 1 queued for (a, b) gives "hit+" at a and "hit-" at b.
    static Collision MakeCollision(Collider&, Collider& other, const float& normalSign, bool flip) {
        return {Ref<FakeCollider>(other), flip ? -normalSign : normalSign};
    }
};

class NoticeQueueTest : public ::testing::Test {
  protected:
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }

    FakeCollider& Make(const std::string& name, std::vector<std::string> labels) {
        Entity& e = world.CreateEntity(name);
        FakeCollider& c = e.AddComponent<FakeCollider>();
        for (auto& label : labels)
            e.AddComponent<Listener>().label = label;
        return c;
    }

    std::vector<std::string> lines;
    World world;
    NoticeQueue<Traits, float> queue;
};

TEST_F(NoticeQueueTest, BothSidesHearEveryNoticeInQueueOrderWithTheNormalTowardsTheReceiver) {
    FakeCollider& a = Make("a", {"a1", "a2"});
    FakeCollider& b = Make("b", {"b1"});
    a.GetEntity().GetComponent<Listener>()->SetEnabled(false);  // disabled ones hear too
    queue.TriggerEnter(a, b);
    queue.CollisionEnter(a, b, 1.0f);
    queue.TriggerLeave(a, b);
    queue.Deliver();
    EXPECT_EQ(lines, (std::vector<std::string>{"a1 enter b", "a2 enter b", "b1 enter a",
                                               "a1 hit+ b", "a2 hit+ b", "b1 hit- a", "a1 leave b",
                                               "a2 leave b", "b1 leave a"}));
    EXPECT_TRUE(queue.Empty());
}

TEST_F(NoticeQueueTest, DeadCollidersAndComponentsDestroyedMidBatchHearNothing) {
    FakeCollider& a = Make("a", {"a1"});
    FakeCollider& b = Make("b", {"b1", "b2"});
    FakeCollider& c = Make("c", {"c1"});
    Listener* a1 = a.GetEntity().GetComponent<Listener>();
    ASSERT_NE(a1, nullptr);
    a1->destroyOtherEntity = true;  // a1 destroys b when it hears it
    queue.TriggerEnter(a, b);
    queue.TriggerEnter(c, b);
    queue.TriggerEnter(a, c);
    // Only the listener goes, not c's collider, so the queued (a, c) notice still reaches a1.
    world.DestroyNow(c.GetEntity().GetComponent<Listener>());
    queue.Deliver();
    // b died during a1's call: b's side and the (c, b) pair are dropped; c1 was destroyed before.
    EXPECT_EQ(lines, (std::vector<std::string>{"a1 enter b", "a1 enter c"}));
}

}  // namespace
}  // namespace platform
