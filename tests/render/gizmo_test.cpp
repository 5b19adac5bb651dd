/*
 * Checks how drawing calls made in components' gizmo hooks become recorded commands. A probe
 * component runs functions supplied by the test, a pass calls the hooks, and the resulting command
 * list is compared. The pass runs the ordinary hooks first and then those for the selection, and
 * gives each component a fresh colour and matrix. Hooks that throw, start another pass or draw bad
 * geometry are logged, and the pass goes on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "platform/render/gizmo_recorder.h"
#include "platform/render/gizmos.h"

namespace platform {
namespace {

// Lets a test supply the body of either hook as a function. Both are checked before the call
// because calling an empty std::function throws, and tests often leave one of them out.
struct GizmoProbe : Component {
    std::function<void()> always;
    std::function<void()> selected;
    void OnDrawGizmos() override {
        if (always) always();
    }
    void OnDrawGizmosSelected() override {
        if (selected) selected();
    }
};

// The tolerance absorbs the rounding of rotated and scaled points. A failure on one axis prints
// the whole vector and the other axes are still checked.
void ExpectNear(const Vector3& got, const Vector3& expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-4f) << got;
    EXPECT_NEAR(got.y, expected.y, 1e-4f) << got;
    EXPECT_NEAR(got.z, expected.z, 1e-4f) << got;
}

class GizmoTest : public ::testing::Test {
  protected:
    // The functions run later, during a pass, so whatever they capture by reference must live
    // until the last pass of the test.
    GizmoProbe& AddProbe(Entity& entity, std::function<void()> always,
                         std::function<void()> selected = {}) {
        GizmoProbe& probe = entity.AddComponent<GizmoProbe>();
        probe.always = std::move(always);
        probe.selected = std::move(selected);
        return probe;
    }
    GizmoRecorder& gizmos() { return world.GetService<GizmoRecorder>(); }
    // Runs a pass without stepping the world. The result is a reference to the recorder's list,
    // whose content the next pass replaces, so check it before calling this again.
    const std::vector<GizmoCommand>& Pass() {
        gizmos().DrawPass();
        return gizmos().Commands();
    }

    CaptureLogSink log;
    World world;
};

TEST_F(GizmoTest, LinesCarryTheColourAndMatrixInEffect) {
    Entity& turret = world.CreateEntity("Turret");
    turret.GetTransform().SetPositionAndRotation({1.0f, 0.0f, 2.0f},
                                                 Quaternion::Euler(0.0f, 90.0f, 0.0f));
    turret.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    AddProbe(turret, [&turret] {
        Gizmos::SetColor(Color::Red());
        Gizmos::SetMatrix(turret.GetTransform().LocalToWorldMatrix());
        Gizmos::DrawLine({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 3.0f});
        // Colour and matrix are stored with a command when it is drawn; changing them here leaves
        // the first line red and in the turret's space.
        Gizmos::SetColor(Color::Blue());
        Gizmos::SetMatrix(Matrix4::Identity());
        Gizmos::DrawLine({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    });
    const std::vector<GizmoCommand>& drawn = Pass();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, GizmoKind::Line);
    EXPECT_EQ(drawn[0].color, Color::Red());
    // Turned to face +x and scaled by 2: local z 1..3 is world x 3..7.
    ExpectNear(drawn[0].WorldFrom(), {3.0f, 0.0f, 2.0f});
    // The turret's own x of 1 is added to the scaled distances: 1 + 2 * 1 = 3 for the start and 1
    // + 2 * 3 = 7 for the end. Its z of 2 carries over.
    ExpectNear(drawn[0].WorldTo(), {7.0f, 0.0f, 2.0f});
    EXPECT_EQ(drawn[1].color, Color::Blue());
    ExpectNear(drawn[1].WorldTo(), {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(drawn[0].sourceName, "Turret");
    EXPECT_FALSE(drawn[0].selected);

    EXPECT_EQ(Pass().size(), 2u) << "each pass replaces the list";
}

TEST_F(GizmoTest, ColourAndMatrixAreResetForEachComponent) {
    Entity& a = world.CreateEntity("A");
    AddProbe(a, [] {
        Gizmos::SetColor(Color::Green());
        Gizmos::SetMatrix(Matrix4::Translate({5.0f, 0.0f, 0.0f}));
        Gizmos::DrawSphere({0.0f, 0.0f, 0.0f}, 0.3f);
    });
    Entity& b = world.CreateEntity("B");
    // Sets neither colour nor matrix, so the white and the identity expected below show that
    // nothing of A's state leaks into it.
    AddProbe(b, [] { Gizmos::DrawWireSphere({0.0f, 0.0f, 0.0f}, 1.0f); });
    const std::vector<GizmoCommand>& drawn = Pass();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, GizmoKind::Sphere);
    // The sphere was drawn at the local origin; the 5 comes from the matrix alone.
    ExpectNear(drawn[0].WorldCenter(), {5.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(drawn[0].radius, 0.3f);
    EXPECT_EQ(drawn[1].kind, GizmoKind::WireSphere);
    EXPECT_EQ(drawn[1].color, Color::White());
    EXPECT_TRUE(drawn[1].matrix.IsIdentity());
}

TEST_F(GizmoTest, OnlyEnabledComponentsOfActiveEntitiesDrawAndSelectionReachesChildren) {
    std::vector<std::string> calls;
    // The inner function copies the text because the parameter is gone once record returns, while
    // the list is shared by reference so that all hooks write to one place.
    auto record = [&calls](std::string what) { return [&calls, what] { calls.push_back(what); }; };
    Entity& parent = world.CreateEntity("Parent");
    Entity& child = world.CreateEntity("Child");
    child.GetTransform().SetParent(&parent.GetTransform());
    Entity& other = world.CreateEntity("Other");
    AddProbe(parent, record("parent"), record("parent selected"));
    AddProbe(child, record("child"), record("child selected"));
    AddProbe(other, record("other"), record("other selected"));
    // A second probe on the same entity: "other" is still expected, so disabling works per
    // component and not per entity.
    GizmoProbe& disabled = AddProbe(other, record("disabled"));
    disabled.SetEnabled(false);
    Entity& hidden = world.CreateEntity("Hidden");
    AddProbe(hidden, record("hidden"));
    // Here the component stays enabled and its entity is what keeps it from drawing.
    hidden.SetActive(false);

    gizmos().Select(parent);
    gizmos().DrawPass();
    EXPECT_EQ(calls, (std::vector<std::string>{"parent", "child", "other", "parent selected",
                                               "child selected"}));
    EXPECT_TRUE(gizmos().IsSelected(parent));
    // The child's selected hook ran because its parent is selected; that does not make the child
    // itself selected.
    EXPECT_FALSE(gizmos().IsSelected(child));

    // The calls of the first pass would otherwise stay in front of those of the second.
    calls.clear();
    gizmos().Deselect(parent);
    gizmos().Select(other);
    gizmos().DrawPass();
    EXPECT_EQ(calls, (std::vector<std::string>{"parent", "child", "other", "other selected"}));
}

TEST_F(GizmoTest, SelectedStepsAreMarkedAndAFailingHookDoesNotEndThePass) {
    Entity& bad = world.CreateEntity("Bad");
    AddProbe(bad, [] {
        Gizmos::DrawLine({}, {1.0f, 0.0f, 0.0f});
        // Thrown after the line was drawn, to show that the command is kept and that the pass
        // carries on to the next entity.
        throw MissingReference("bodyController is missing");
    });
    Entity& good = world.CreateEntity("Good");
    AddProbe(good, {}, [this] {
        // If this pass really ran, it would call this same hook again and never end.
        gizmos().DrawPass();  // refused: the pass is running
        Gizmos::DrawWireCube({0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    });
    gizmos().Select(good);
    const std::vector<GizmoCommand>& drawn = Pass();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, GizmoKind::Line) << "what was drawn before the error stays";
    EXPECT_EQ(drawn[1].kind, GizmoKind::WireCube);
    EXPECT_TRUE(drawn[1].selected);
    EXPECT_EQ(drawn[1].size, Vector3(2.0f, 2.0f, 2.0f));
    // The thrown error comes first because ordinary hooks run before selected ones. The second
    // record is the refused inner pass.
    ASSERT_EQ(log.Records().size(), 2u);
    EXPECT_EQ(log.Records()[0].text, "bodyController is missing");
    EXPECT_EQ(log.Records()[0].contextName, "Bad");
    EXPECT_EQ(log.Records()[1].text,
              "GizmoRecorder::DrawPass was called from a gizmo hook; the call is ignored.");
}

TEST_F(GizmoTest, BadGeometryIsRefusedWithALoggedError) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Entity& e = world.CreateEntity("Turret");
    AddProbe(e, [nan] {
        Gizmos::DrawSphere({}, -1.0f);
        Gizmos::DrawWireSphere({nan, 0.0f, 0.0f}, 1.0f);
        Gizmos::DrawLine({}, {0.0f, std::numeric_limits<float>::infinity(), 0.0f});
        // One negative axis is enough to refuse the whole cube.
        Gizmos::DrawCube({}, {1.0f, -1.0f, 1.0f});
        Gizmos::DrawSphere({}, 0.0f);  // a point: allowed
    });
    // The refused calls do not throw: the hook runs to its end, leaving four errors and the one
    // sphere of radius 0.
    const std::vector<GizmoCommand>& drawn = Pass();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].radius, 0.0f);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "Gizmos.DrawSphere needs a finite centre and a finite radius of at least 0; nothing "
            "is drawn.",
            "Gizmos.DrawWireSphere needs a finite centre and a finite radius of at least 0; "
            "nothing is drawn.",
            "Gizmos.DrawLine needs finite end points; nothing is drawn.",
            "Gizmos.DrawCube needs a finite centre and a finite size of at least 0 on each axis; "
            "nothing is drawn."}));
    // The hook passes no context itself; the errors still name the entity whose hook was running.
    for (const LogRecord& r : log.Records())
        EXPECT_EQ(r.contextName, "Turret");
}

}  // namespace
}  // namespace platform
