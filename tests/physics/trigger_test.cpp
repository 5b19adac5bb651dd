#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace platform::test3d {
namespace {

using TriggerTest = PhysicsTest;

TEST_F(TriggerTest, EnterAndLeaveReachBothEntitiesOncePerPairWithoutRigidBodies) {
    Sphere("area", {0, 0, 0}, 2.0f, true);
    SphereCollider& mover = Sphere("mover", {5, 0, 0}, 0.5f);
    Frames(1);
    EXPECT_TRUE(TakeJournal().empty());

    mover.GetTransform().SetPosition({2.4f, 0, 0});  // touching: 2 + 0.5 reaches 2.5
    Frames(3);
    EXPECT_EQ(TakeJournal(), (Lines{"area enter mover", "mover enter area"}));

    mover.GetTransform().SetPosition({2.6f, 0, 0});
    Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"area leave mover", "mover leave area"}));
}

// A sphere trigger sets aside what lies in its bounding box but out of its
// reach before any exact test; what reaches it, to the touch on an axis or
// across a corner, still pairs. Each case stands 100 units from the last.
TEST_F(TriggerTest, ASphereTriggerPairsWithWhatItReachesNotWithWhatItsBoxHolds) {
    struct Case {
        Vector3 at;    // from the area's centre
        float radius;  // half the side, for a box
        bool box;
        bool pairs;
    };
    const float k = 2.0f / std::sqrt(3.0f) + 0.3f;  // across a corner of the area
    const Case cases[] = {
        {{1.8f, 1.8f, 1.8f}, 0.2f, false, false},                  // a sphere in the box's corner
        {{2.5f, 0, 0}, 0.5f, false, true},                         // a sphere touching on an axis
        {{k, k, k}, 0.3f * std::sqrt(3.0f) + 0.01f, false, true},  // reaching across a corner
        {{1.8f, 1.8f, 0}, 0.3f, true, false},                      // a box in the box's corner
        {{2.1f, 0, 0}, 0.3f, true, true},                          // a box reaching in
    };
    Lines expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Vector3 origin{0, 0, 100.0f * static_cast<float>(i)};
        const std::string n = std::to_string(i);
        Sphere("area" + n, origin, 2.0f, true);
        if (c.box) {
            Box("other" + n, origin + c.at, {2 * c.radius, 2 * c.radius, 2 * c.radius});
        } else {
            Sphere("other" + n, origin + c.at, c.radius);
        }
        if (c.pairs) {
            expected.push_back("area" + n + " enter other" + n);
            expected.push_back("other" + n + " enter area" + n);
        }
    }
    Frames(2);
    EXPECT_EQ(TakeJournal(), expected);
}

TEST_F(TriggerTest, EachColliderOfAnEntityIsItsOwnPairAndSiblingsNeverPair) {
    Sphere("area", {0, 0, 0}, 1.0f, true);
    SphereCollider& first = Sphere("target", {0, 0, 0}, 0.5f);
    first.GetEntity().AddComponent<BoxCollider>().center = {10, 0, 0};  // out of reach for now
    first.GetEntity().AddComponent<SphereCollider>().isTrigger = true;  // overlaps its siblings
    Frames(1);
    // The target's trigger and the area are both triggers: that pair notifies too.
    EXPECT_EQ(TakeJournal(), (Lines{"area enter target", "target enter area", "area enter target",
                                    "target enter area"}));

    first.GetEntity().GetComponent<BoxCollider>()->SetCenter({0.5f, 0, 0});
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"area enter target", "target enter area"}));
}

TEST_F(TriggerTest, DestroyingOrDeactivatingSendsNoLeaveAndReactivatingEntersAgain) {
    Sphere("area", {0, 0, 0}, 1.0f, true);
    SphereCollider& a = Sphere("a", {0.5f, 0, 0}, 0.5f);
    SphereCollider& b = Sphere("b", {-0.5f, 0, 0}, 0.5f);
    Frames(1);
    TakeJournal();

    a.GetEntity().SetActive(false);
    world.Destroy(b.GetEntity());
    Frames(2);
    EXPECT_TRUE(TakeJournal().empty());

    a.GetEntity().SetActive(true);
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"area enter a", "a enter area"}));

    a.SetEnabled(false);
    Frames(1);
    a.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"area enter a", "a enter area"}));

    // Off and on again between two steps is still a new pair.
    a.SetEnabled(false);
    a.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"area enter a", "a enter area"}));
}

// Colliders destroyed in one frame end their own pairs and no other, whether
// their ids lie below, among or above those of the pairs that stay.
TEST_F(TriggerTest, DestroyedCollidersEndOnlyTheirOwnPairsWhereverTheirIdsLie) {
    // Group g: a trigger and three colliders in it, created in this order.
    std::vector<std::vector<SphereCollider*>> groups;
    for (std::size_t g = 0; g < 4; ++g) {
        const Vector3 at{0, 0, 100.0f * static_cast<float>(g)};
        const std::string n = std::to_string(g);
        groups.push_back({&Sphere("area" + n, at, 2.0f, true), &Sphere("p" + n, at, 0.5f),
                          &Sphere("q" + n, at, 0.5f), &Sphere("r" + n, at, 0.5f)});
    }
    Frames(1);
    TakeJournal();

    // Destroyed in each group: the lowest of the three colliders, the middle
    // one, the highest, and the trigger itself.
    const std::size_t destroyed[] = {1, 2, 3, 0};
    for (std::size_t g = 0; g < 4; ++g)
        world.Destroy(groups[g][destroyed[g]]->GetEntity());
    Frames(2);
    EXPECT_TRUE(TakeJournal().empty());

    Lines expected;
    for (std::size_t g = 0; g < 4; ++g) {
        if (destroyed[g] == 0) continue;
        const std::string area = groups[g][0]->GetEntity().Name();
        for (std::size_t k = 1; k < 4; ++k) {
            if (k == destroyed[g]) continue;
            groups[g][k]->GetTransform().Translate({10, 0, 0});
            const std::string name = groups[g][k]->GetEntity().Name();
            expected.push_back(area + " leave " + name);
            expected.push_back(name + " leave " + area);
        }
    }
    Frames(1);
    EXPECT_EQ(TakeJournal(), expected);
}

TEST_F(TriggerTest, NoticesComeInInstanceIdPairOrderAndMovesOfTheFrameCount) {
    // Created in this order, so their InstanceIds rise in it.
    SphereCollider& t1 = Sphere("t1", {0, 0, 0}, 1.0f, true);
    Sphere("t2", {10, 0, 0}, 1.0f, true);
    SphereCollider& x = Sphere("x", {100, 0, 0}, 0.5f);
    SphereCollider& y = Sphere("y", {100, 5, 0}, 0.5f);
    Frames(1);

    struct Mover : Component {
        Transform* target = nullptr;
        Vector3 to;
        void OnUpdate() override {
            if (target != nullptr) target->SetPosition(to);
            target = nullptr;
        }
    };
    // Moved by components during the frame; the step after it sees the moves.
    auto& m1 = world.CreateEntity("m1").AddComponent<Mover>();
    m1.target = &y.GetTransform();
    m1.to = {0, 0.5f, 0};
    auto& m2 = world.CreateEntity("m2").AddComponent<Mover>();
    m2.target = &x.GetTransform();
    m2.to = {10, 0.5f, 0};
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"t1 enter y", "y enter t1", "t2 enter x", "x enter t2"}));

    // Leaving t2 and entering t1 in the same step: the pair order decides.
    x.GetTransform().SetPosition({0, -0.5f, 0});
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"t1 enter x", "x enter t1", "t2 leave x", "x leave t2"}));
    (void)t1;
}

TEST_F(TriggerTest, BoxTriggersFollowRotationAndScale) {
    BoxCollider& area = Box("area", {0, 0, 0}, {4, 0.2f, 0.2f}, true);
    SphereCollider& probe = Sphere("probe", {0, 1.5f, 0}, 0.1f);
    Frames(1);
    EXPECT_TRUE(TakeJournal().empty());

    area.GetTransform().SetEulerAngles({0, 0, 90});  // the long side now points up
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"area enter probe", "probe enter area"}));

    area.GetTransform().SetLocalScale({0.5f, 1, 1});  // 2 long: 1.5 is out of reach
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"area leave probe", "probe leave area"}));
    (void)probe;
}

TEST_F(TriggerTest, TurningATriggerIntoASolidEndsItsPairsWithSolids) {
    SphereCollider& area = Sphere("area", {0, 0, 0}, 1.0f, true);
    Sphere("other", {0.5f, 0, 0}, 0.5f);
    Frames(1);
    TakeJournal();
    area.isTrigger = false;  // a direct field write is seen by the next step
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"area leave other", "other leave area"}));
}

// Removes its own collider (and, when asked, the other entity) while it hears
// about it; the rest of the batch goes on without them.
struct Remover : Component {
    bool removeOther = false;
    void OnTriggerEnter(Collider& other) override {
        GetWorld().DestroyNow(GetEntity().GetComponent<SphereCollider>());
        if (removeOther) GetWorld().DestroyNow(other.GetEntity());
    }
};

TEST_F(TriggerTest, AColliderRemovedDuringItsOwnNotificationEndsItsNoticesSafely) {
    SphereCollider& area = Sphere("area", {0, 0, 0}, 1.0f, true);
    Sphere("a", {0.5f, 0, 0}, 0.5f);
    Sphere("b", {-0.5f, 0, 0}, 0.5f);
    area.GetEntity().AddComponent<Remover>();
    Frames(1);
    // The area's listener heard "a" first; the remover then took the area's
    // collider away, so a hears nothing and the (area, b) pair is dropped.
    EXPECT_EQ(TakeJournal(), (Lines{"area enter a"}));
    Frames(2);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(PhysicsOf().ColliderCount(), 2u);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(TriggerTest, ARunIsReproducible) {
    const auto run = [] {
        World w;
        std::vector<std::string> lines;
        std::vector<SphereCollider*> movers;
        for (int i = 0; i < 3; ++i) {
            Entity& area = w.CreateEntity("area" + std::to_string(i));
            area.GetTransform().SetPosition({static_cast<float>(i) * 3.0f, 0, 0});
            area.AddComponent<SphereCollider>().isTrigger = true;
            area.GetComponent<SphereCollider>()->radius = 1.5f;
            area.AddComponent<Listener>().journal = &lines;
        }
        for (int i = 0; i < 8; ++i) {
            Entity& e = w.CreateEntity("m" + std::to_string(i));
            e.AddComponent<Listener>().journal = &lines;
            movers.push_back(&e.AddComponent<SphereCollider>());
        }
        for (int frame = 0; frame < 40; ++frame) {
            for (std::size_t i = 0; i < movers.size(); ++i) {
                const float t = static_cast<float>(frame) * 0.3f + static_cast<float>(i);
                movers[i]->GetTransform().SetPosition({3.0f + 4.0f * std::sin(t), 0, 0});
            }
            w.Step(0.02);
        }
        return lines;
    };
    const Lines first = run();
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace platform::test3d
