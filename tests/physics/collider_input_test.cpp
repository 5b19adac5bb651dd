#include <gtest/gtest.h>

#include <limits>

#include "tests/physics/physics_fixture.h"

namespace platform::test3d {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

using ColliderInputTest = PhysicsTest;

// A collider with a bad setting is logged once, stays out of physics (no hits,
// no overlaps, no notices) and comes back when the setting is mended.
TEST_F(ColliderInputTest, BadShapesAreLoggedOnceAndLeftOutUntilMended) {
    struct Case {
        const char* name;
        float radius;
        Vector3 size;
        Vector3 center;
        const char* error;
    };
    const char* RADIUS =
        "SphereCollider radius must be a finite number above 0; the collider is "
        "left out of physics until it is mended.";
    const char* SIZE =
        "BoxCollider size must have finite sides above 0; the collider is left out "
        "of physics until it is mended.";
    const char* CENTER =
        "Collider center must be finite; the collider is left out of physics "
        "until it is mended.";
    const Case cases[] = {
        {"zero radius", 0.0f, {}, {}, RADIUS},     {"negative radius", -1.0f, {}, {}, RADIUS},
        {"NaN radius", NaN, {}, {}, RADIUS},       {"infinite radius", INF, {}, {}, RADIUS},
        {"zero side", 0.0f, {1, 0, 1}, {}, SIZE},  {"negative side", 0.0f, {1, 1, -2}, {}, SIZE},
        {"NaN side", 0.0f, {NaN, 1, 1}, {}, SIZE}, {"NaN centre", 1.0f, {}, {0, NaN, 0}, CENTER},
    };
    Sphere("area", {0, 0, 0}, 3.0f, true);
    for (const Case& c : cases) {
        log.Clear();
        Collider* collider = nullptr;
        if (c.size == Vector3::Zero()) {
            SphereCollider& s = Sphere(c.name, {0, 0, 0}, c.radius);
            s.center = c.center;
            collider = &s;
        } else {
            collider = &Box(c.name, {0, 0, 0}, c.size);
        }
        Frames(3);
        EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{c.error})) << c.name;
        EXPECT_TRUE(TakeJournal().empty()) << c.name;
        EXPECT_FALSE(PhysicsOf().Raycast({0, 10, 0}, {0, -1, 0}, INF, LayerMask::Of(6))) << c.name;

        // Mended: it takes part again.
        if (auto* s = dynamic_cast<SphereCollider*>(collider)) {
            s->SetRadius(1.0f);
            s->SetCenter({});
        } else {
            static_cast<BoxCollider*>(collider)->SetSize({1, 1, 1});
        }
        collider->GetEntity().SetLayer(6);
        Frames(1);
        EXPECT_EQ(TakeJournal().size(), 2u) << c.name;
        EXPECT_TRUE(PhysicsOf().Raycast({0, 10, 0}, {0, -1, 0}, INF, LayerMask::Of(6))) << c.name;
        world.DestroyNow(collider->GetEntity());
        Frames(1);
    }
}

TEST_F(ColliderInputTest, NonFinitePlacesAreLoggedOnceAndZeroScaleIsQuiet) {
    Sphere("area", {0, 0, 0}, 3.0f, true);
    SphereCollider& s = Sphere("s", {0, 0, 0}, 0.5f);
    Frames(1);
    TakeJournal();
    for (const Vector3 bad : {Vector3(NaN, 0, 0), Vector3(0, INF, 0), Vector3(0, 0, 1e30f)}) {
        log.Clear();
        s.GetTransform().SetPosition(bad);
        Frames(2);
        EXPECT_EQ(
            log.Texts(LogLevel::Error),
            (std::vector<std::string>{"Collider transform is not finite; the collider is "
                                      "left out of physics until it is moved to a finite place."}));
        // Out of physics: it is no longer anywhere, so it has left.
        EXPECT_EQ(TakeJournal(), (Lines{"area leave s", "s leave area"}));
        EXPECT_TRUE(PhysicsOf().OverlapSphere({0, 0, 0}, 10.0f).size() == 1u);
        s.GetTransform().SetPosition({1, 0, 0});
        Frames(1);
        EXPECT_EQ(TakeJournal(), (Lines{"area enter s", "s enter area"}));
    }
    log.Clear();
    s.GetTransform().SetLocalScale({0, 0, 0});
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"area leave s", "s leave area"}));
    s.GetTransform().SetLocalScale({1, 1, 1});
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"area enter s", "s enter area"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Moved colliders are brought up to date in the order of a full pass whatever
// the order of their moves: a query after a few moves, and one after most of
// the colliders moved, log their errors in registration order.
TEST_F(ColliderInputTest, QueuedCollidersAreSyncedInRegistrationOrder) {
    std::vector<SphereCollider*> spheres;
    for (int i = 0; i < 40; ++i)
        spheres.push_back(
            &Sphere("s" + std::to_string(i), {2.0f * static_cast<float>(i), 0, 0}, 0.5f));
    Frames(1);
    const auto loggedOrder = [&] {
        std::vector<std::string> names;
        for (const LogRecord& r : log.Records())
            names.push_back(r.contextName);
        return names;
    };
    for (const std::size_t moved : {std::size_t{2}, std::size_t{30}}) {
        log.Clear();
        std::vector<std::string> expected;
        for (std::size_t k = 0; k < moved; ++k) {
            // Moves in reverse: the queue holds them last first.
            const std::size_t i = moved - 1 - k;
            spheres[i]->GetTransform().SetPosition({NaN, 0, 0});
            expected.insert(expected.begin(), "s" + std::to_string(i));
        }
        PhysicsOf().Raycast({-5, 0, 0}, {1, 0, 0});
        EXPECT_EQ(loggedOrder(), expected) << moved << " moved";
        for (std::size_t i = 0; i < moved; ++i)
            spheres[i]->GetTransform().SetPosition({2.0f * static_cast<float>(i), 0, 0});
        // Two frames: the log folds a line that its source repeats in the very
        // next frame into a count.
        Frames(2);
    }
}

}  // namespace
}  // namespace platform::test3d
