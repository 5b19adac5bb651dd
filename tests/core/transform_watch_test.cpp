#include "platform/core/transform_watch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace platform {
namespace {

struct Record : TransformWatch {
    explicit Record(int value) : id(value) {}
    int id;
};

std::vector<int> Drain(TransformWatchList& list) {
    std::vector<TransformWatch*> taken;
    list.Take(taken);
    std::vector<int> ids;
    for (TransformWatch* w : taken)
        ids.push_back(static_cast<Record*>(w)->id);
    return ids;
}

class TransformWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        child.SetParent(&parent);
        grandchild.SetParent(&child);
        a.Watch(parent, list);
        b.Watch(child, list);
        c.Watch(grandchild, list);
        d.Watch(other, list);
    }

    World world;
    Transform& parent = world.CreateEntity("parent").GetTransform();
    Transform& child = world.CreateEntity("child").GetTransform();
    Transform& grandchild = world.CreateEntity("grandchild").GetTransform();
    Transform& other = world.CreateEntity("other").GetTransform();
    TransformWatchList list;
    Record a{1}, b{2}, c{3}, d{4};
};

TEST_F(TransformWatchTest, QueuesMovedTransformsAndTheirDescendantsOnceInChangeOrder) {
    EXPECT_TRUE(list.Empty());  // watching queues nothing
    other.SetPosition(Vector3(1, 0, 0));
    child.SetLocalPosition(Vector3(0, 1, 0));  // grandchild moves with it
    other.SetPosition(Vector3(2, 0, 0));       // already queued
    grandchild.Rotate(Vector3(0, 10, 0));
    EXPECT_EQ(Drain(list), (std::vector<int>{4, 2, 3}));
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(b.Queued());

    // Taken watches are queued anew by the next change.
    parent.SetLocalScale(Vector3(2, 2, 2));
    EXPECT_EQ(Drain(list), (std::vector<int>{1, 2, 3}));
}

TEST_F(TransformWatchTest, LayerChangeAndManualQueueCountAsChanges) {
    child.GetEntity().SetLayer(5);
    child.GetEntity().SetLayer(5);  // no change
    d.Queue();
    d.Queue();
    EXPECT_EQ(Drain(list), (std::vector<int>{2, 4}));  // the layer is the entity's own
}

TEST_F(TransformWatchTest, ClearForgetsAndResetLeavesListAndTransform) {
    other.SetPosition(Vector3(1, 0, 0));
    child.SetPosition(Vector3(1, 0, 0));
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(d.Queued());

    child.SetPosition(Vector3(2, 0, 0));
    b.Reset();  // queued: leaves the list
    EXPECT_EQ(b.Watched(), nullptr);
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(Drain(list), (std::vector<int>{3}));
    // A watch that left from the middle of the queue and comes back is queued last.
    other.SetPosition(Vector3(5, 0, 0));
    a.Queue();
    d.Reset();
    d.Watch(other, list);
    d.Queue();
    EXPECT_EQ(list.Size(), 2u);
    EXPECT_EQ(Drain(list), (std::vector<int>{1, 4}));
    d.Reset();
    d.Watch(other, list);
    child.SetPosition(Vector3(3, 0, 0));
    EXPECT_EQ(Drain(list), (std::vector<int>{3}));

    // Re-pointing moves the watch; pointing it at the same place twice is one watch.
    b.Watch(other, list);
    b.Watch(other, list);
    other.SetPosition(Vector3(0, 0, 0));
    EXPECT_EQ(Drain(list), (std::vector<int>{4, 2}));  // in the order they watch
}

// A transform's watches are queued in the order they came, whichever of them
// leaves, the first included.
TEST_F(TransformWatchTest, WatchesOfOneTransformKeepTheirOrderAsTheyComeAndGo) {
    Record e{5}, f{6};
    e.Watch(other, list);
    f.Watch(other, list);
    const auto moved = [this] {
        other.SetPosition(other.Position() + Vector3(1, 0, 0));
        return Drain(list);
    };
    EXPECT_EQ(moved(), (std::vector<int>{4, 5, 6}));
    d.Reset();  // the first goes: the next takes its place
    EXPECT_EQ(moved(), (std::vector<int>{5, 6}));
    d.Watch(other, list);
    EXPECT_EQ(moved(), (std::vector<int>{5, 6, 4}));
    f.Reset();  // one from the middle
    EXPECT_EQ(moved(), (std::vector<int>{5, 4}));
    e.Reset();
    d.Reset();
    EXPECT_EQ(moved(), (std::vector<int>{}));
    f.Watch(other, list);  // a transform left without watches takes new ones
    EXPECT_EQ(moved(), (std::vector<int>{6}));
    f.Reset();
}

TEST_F(TransformWatchTest, DestroyedWatchOrTransformLeavesNoDanglingEntry) {
    auto early = std::make_unique<Record>(9);
    early->Watch(other, list);
    other.SetPosition(Vector3(1, 0, 0));
    early.reset();  // queued, then gone
    EXPECT_EQ(Drain(list), (std::vector<int>{4}));

    Entity& doomed = world.CreateEntity("doomed");
    Record watch{7};
    watch.Watch(doomed.GetTransform(), list);
    doomed.GetTransform().SetPosition(Vector3(1, 0, 0));
    world.DestroyNow(doomed);
    world.Step(0.02f);  // the entity's memory goes at the end of the frame
    EXPECT_EQ(watch.Watched(), nullptr);
    EXPECT_EQ(Drain(list), (std::vector<int>{7}));  // still queued, without a transform
    watch.Reset();                                  // nothing left to detach from
}

}  // namespace
}  // namespace platform
