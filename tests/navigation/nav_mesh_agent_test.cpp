/*
 * Steps a world at 30 frames a second and checks how a NavMeshAgent plans, walks, turns, stops and
 * reports bad requests. SetDestination plans at once, World::Step then moves the entity's
 * transform along the path, and HasPath turns false on arrival. The fixture shares one world, its
 * courtyard mesh and a log sink between these steps; messages are compared word for word, so a
 * test clears the sink before it looks at the next group. A separate test replays whole runs from
 * a seed to compare them.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "platform/navigation/nav_mesh.h"
#include "scenes/navigation_scenes.h"

namespace platform {
namespace {

constexpr double FRAME = 1.0 / 30.0;
// Step takes the double; the float copy serves distance sums, which are in float.
constexpr float FRAME_F = static_cast<float>(FRAME);
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Gives each test a fresh world with the courtyard loaded. The members are built before the
// constructor body runs, so the scene can be put into mesh there, with the log sink already in
// place.
class NavMeshAgentTest : public ::testing::Test {
  protected:
    NavMeshAgentTest() { scenes::Courtyard(mesh); }

    // Places the entity exactly where asked, on the mesh or not; some tests rely on starting
    // outside it.
    NavMeshAgent& MakeAgent(const Vector3& at, float speed = 3.5f) {
        Entity& entity = world.CreateEntity("walker");
        entity.GetTransform().SetPosition(at);
        NavMeshAgent& agent = entity.AddComponent<NavMeshAgent>();
        agent.speed = speed;
        return agent;
    }

    // Steps frames until the agent has no path; the number of frames, or -1.
    int WalkUntilArrived(NavMeshAgent& agent, int maxFrames) {
        // Counting starts at 1, so a result above 0 always means arrival and callers can test for
        // that alone. An agent without a path returns 1, after one step.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            world.Step(FRAME);
            if (!agent.HasPath()) return frame;
        }
        return -1;
    }

    World world;
    // Refers to the mesh that belongs to world, so world has to be declared above it.
    NavMesh& mesh = NavMesh::Of(world);
    CaptureLogSink log;
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallToASampledPoint) {
    NavMeshAgent& agent = MakeAgent({-6.0f, 0.0f, 0.0f});
    // Until something is requested, the destination reads as the agent's own position.
    EXPECT_EQ(agent.Destination(), Vector3(-6.0f, 0.0f, 0.0f));
    // The asked point floats 0.5 above the ground; the hit lies on the mesh and serves as the goal
    // from here on.
    const std::optional<NavMeshHit> goal = mesh.SamplePosition({6.0f, 0.5f, 0.0f}, 2.0f);
    ASSERT_TRUE(goal.has_value());
    EXPECT_FALSE(agent.HasPath());
    ASSERT_TRUE(agent.SetDestination(goal->position));
    EXPECT_TRUE(agent.HasPath());
    // Taken before the first step, as the distance shrinks with walking. Two straight legs from x
    // = -6 and x = 6 to (0, 6.5), just past the wall's end, are about 8.85 each, or 17.7 together.
    const float planned = agent.RemainingDistance();
    EXPECT_GT(planned, 17.0f);  // round the wall, not through it (12 straight)

    Transform& transform = agent.GetTransform();
    float walked = 0.0f;
    Vector3 last = transform.Position();
    int frames = 0;
    // 300 frames are 10 seconds, or 35 units at the default speed of 3.5, so the cap only matters
    // when the agent fails to arrive.
    while (agent.HasPath() && frames < 300) {
        world.Step(FRAME);
        ++frames;
        const Vector3 now = transform.Position();
        // Summing the small moves measures the real track; a jump or a detour would make it differ
        // from the planned length.
        walked += Vector3::Distance(last, now);
        last = now;
        ASSERT_GT(scenes::DistanceToWall(now), 0.4f) << "frame " << frames << " at " << now;
        EXPECT_NEAR(now.y, 0.0f, 0.01f);
    }
    ASSERT_FALSE(agent.HasPath());
    EXPECT_LT(Vector3::Distance(transform.Position(), goal->position), 0.05f);
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.Destination(), goal->position);
    // It walked the planned path at its speed: about planned / 3.5 seconds.
    EXPECT_NEAR(walked, planned, 0.05f);
    // The time is rounded to whole frames, so two frames of slack are allowed.
    EXPECT_NEAR(frames * FRAME, planned / 3.5f, 2.0 * FRAME);
    // It faces the way it walked last (towards +x, round the wall's end).
    EXPECT_GT(transform.Forward().x, 0.5f);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(NavMeshAgentTest, RemainingDistanceShrinksBySpeedAndStoppingDistanceEndsTheWalk) {
    struct Case {
        float stoppingDistance;
        float stopsAt;  // distance from the destination at arrival
    };
    // The start is 10 units from the destination. With 1.5 the agent halts at x = -11.5; with 20
    // it is in reach from the start and stays 10 away.
    const Case cases[] = {{0.0f, 0.0f}, {1.5f, 1.5f}, {20.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stoppingDistance);
        NavMeshAgent& agent = MakeAgent({-20.0f, 0.0f, 15.0f}, 2.0f);
        agent.stoppingDistance = c.stoppingDistance;
        ASSERT_TRUE(agent.SetDestination({-10.0f, 0.0f, 15.0f}));
        EXPECT_NEAR(agent.RemainingDistance(), 10.0f, 0.01f);
        if (c.stoppingDistance >= 10.0f) {
            // Already within reach: the first step arrives without moving.
            world.Step(FRAME);
            EXPECT_FALSE(agent.HasPath());
            EXPECT_NEAR(agent.GetTransform().Position().x, -20.0f, 1e-3f);
        } else {
            for (int i = 0; i < 30; ++i)
                world.Step(FRAME);
            // The distance is counted to the destination itself, not to where the agent will stop,
            // so it reads 10 - 2 = 8 with a stopping distance of 1.5 too.
            EXPECT_NEAR(agent.RemainingDistance(), 8.0f, 0.01f);  // 1 s at 2 units/s
            EXPECT_NEAR(agent.Velocity().x, 2.0f, 1e-3f);
            // 200 frames at 2 units a second cover about 13 units, ample for the 8 that remain.
            EXPECT_GT(WalkUntilArrived(agent, 200), 0);
            EXPECT_NEAR(agent.GetTransform().Position().x, -10.0f - c.stopsAt, 0.01f);
        }
        EXPECT_EQ(agent.RemainingDistance(), 0.0f);
        // The agent may still have moved in the step in which it arrived, so its velocity is read
        // after one more.
        world.Step(FRAME);
        EXPECT_EQ(agent.Velocity(), Vector3::Zero());
        // The next case starts at the same spot, so this walker is removed first.
        world.DestroyNow(agent.GetEntity());
    }
}

TEST_F(NavMeshAgentTest, TurnsToFaceItsWayAtItsAngularSpeed) {
    NavMeshAgent& turning = MakeAgent({-20.0f, 0.0f, 15.0f});
    // 90 degrees a second is 3 degrees per frame, so the quarter turn from +z to +x takes exactly
    // 30 frames.
    turning.angularSpeed = 90.0f;
    NavMeshAgent& fixed = MakeAgent({-20.0f, 0.0f, 10.0f});
    fixed.updateRotation = false;
    ASSERT_TRUE(turning.SetDestination({-5.0f, 0.0f, 15.0f}));  // along +x, facing +z
    ASSERT_TRUE(fixed.SetDestination({-5.0f, 0.0f, 10.0f}));
    world.Step(FRAME);
    EXPECT_NEAR(Vector3::Angle(turning.GetTransform().Forward(), Vector3::Forward()), 3.0f, 0.01f);
    // Starts at 1 because one step has already run; together they make 30.
    for (int i = 1; i < 30; ++i)
        world.Step(FRAME);
    EXPECT_NEAR(Vector3::Angle(turning.GetTransform().Forward(), Vector3::Right()), 0.0f, 0.05f);
    EXPECT_EQ(fixed.GetTransform().Rotation(), Quaternion::Identity());
    // Both walked the same way meanwhile: turning does not steer.
    EXPECT_NEAR(turning.GetTransform().Position().x, fixed.GetTransform().Position().x, 1e-4f);
}

// Repeating a request must neither restart the walk nor hold it up. The way is sqrt(4 * 4 + 3 * 3)
// = 5 units, about 1.43 seconds at 3.5 units a second, the same as with a single request.
TEST_F(NavMeshAgentTest, SentToTheSamePlaceEveryFrameItKeepsWalkingAndArrives) {
    NavMeshAgent& agent = MakeAgent({10.0f, 0.0f, -10.0f});
    const Vector3 spot{14.0f, 0.0f, -7.0f};
    int frames = 0;
    // What a wandering character does: set, step, until it stands at the spot.
    while (Vector3::Distance(agent.GetTransform().Position(), spot) >= 0.05f && frames < 100) {
        ASSERT_TRUE(agent.SetDestination(spot));
        world.Step(FRAME);
        ++frames;
    }
    EXPECT_NEAR(frames * FRAME, 5.0 / 3.5, 2.0 * FRAME);
    // The step that brought the agent to the spot must also have ended the path, although it was
    // requested anew just before.
    EXPECT_FALSE(agent.HasPath());
    // Standing there, a new request has a path again until the next step.
    ASSERT_TRUE(agent.SetDestination(spot));
    EXPECT_TRUE(agent.HasPath());
    world.Step(FRAME);
    EXPECT_FALSE(agent.HasPath());
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationEndsAtTheNearestReachablePoint) {
    // Replaces the courtyard's sources with two plates, x from -8 to -2 and from 2 to 8, with a
    // gap that cannot be crossed.
    mesh.SetSources({NavMeshSource::Box({-5.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 6.0f}),
                     NavMeshSource::Box({5.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 6.0f})});
    NavMeshAgent& agent = MakeAgent({-6.0f, 0.0f, 1.0f});
    // A partial path still counts as success; only IsPathPartial tells the caller that the goal
    // itself will not be reached.
    ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(agent.IsPathPartial());
    EXPECT_GT(WalkUntilArrived(agent, 100), 0);
    // The plate ends at x = -2 and the mesh stops an agent radius of 0.5 short of that.
    EXPECT_NEAR(agent.GetTransform().Position().x, -2.5f, 0.2f);
    EXPECT_NEAR(agent.GetTransform().Position().z, 1.0f, 0.2f);
    // The flag describes the current path, so it goes back to false once the path has ended.
    EXPECT_FALSE(agent.IsPathPartial());
}

TEST_F(NavMeshAgentTest, RequestsThatCannotGiveAPath) {
    NavMeshAgent& agent = MakeAgent({-20.0f, 0.0f, -20.0f});
    // Gives the agent a path first, so that the failing requests below show whether they keep it
    // or drop it.
    ASSERT_TRUE(agent.SetDestination({-15.0f, 0.0f, -20.0f}));

    // Not finite: logged, and the path it walks stays.
    EXPECT_FALSE(agent.SetDestination({NaN, 0.0f, 0.0f}));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.Destination(), Vector3(-15.0f, 0.0f, -20.0f));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"NavMeshAgent.SetDestination: the destination "
                                                    "is not finite; the path is unchanged."});
    log.Clear();

    // Far from the mesh (in the sky, beyond the ground, inside the wall): no
    // path and no complaint, the agent stops.
    for (const Vector3 target :
         {Vector3(0.0f, 30.0f, 0.0f), Vector3(40.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)}) {
        // The first target takes away the path the agent still had; the other two must not bring
        // one back.
        EXPECT_FALSE(agent.SetDestination(target)) << target;
        EXPECT_FALSE(agent.HasPath());
    }
    const Vector3 before = agent.GetTransform().Position();
    world.Step(FRAME);
    EXPECT_EQ(agent.GetTransform().Position(), before);
    EXPECT_TRUE(log.Records().empty());

    // An agent off the mesh says so once, however often it is asked.
    NavMeshAgent& stray = MakeAgent({0.0f, 0.0f, 40.0f});
    // Three refusals but one message: the sink is expected to hold a single text afterwards.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(stray.SetDestination({0.0f, 0.0f, 20.0f}));
    EXPECT_FALSE(stray.IsOnNavMesh());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"NavMeshAgent.SetDestination: the agent is not "
                                                    "on the navigation mesh; no path."});
    // Put on the mesh, it walks.
    EXPECT_TRUE(stray.Warp({0.0f, 0.0f, 24.0f}));
    EXPECT_TRUE(stray.IsOnNavMesh());
    EXPECT_TRUE(stray.SetDestination({0.0f, 0.0f, 20.0f}));
    log.Clear();

    // Carried to a place that is not a place: it stops, nothing breaks.
    ASSERT_TRUE(agent.SetDestination({-15.0f, 0.0f, -20.0f}));
    // The transform accepts the NaN; the agent has to notice it in its next step and give up its
    // path.
    agent.GetTransform().SetPosition({NaN, 0.0f, 0.0f});
    world.Step(FRAME);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.SetDestination({-15.0f, 0.0f, -20.0f}));
    log.Clear();

    // A disabled agent plans nothing and forgets its path.
    stray.SetEnabled(false);
    // The path to (0, 0, 20) was still being walked: only one step of a 4 unit way had run since
    // the request.
    EXPECT_FALSE(stray.HasPath());
    EXPECT_FALSE(stray.SetDestination({0.0f, 0.0f, 20.0f}));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"NavMeshAgent.SetDestination: the agent is not "
                                                    "active and enabled; no path."});
}

TEST_F(NavMeshAgentTest, AMoveByOthersOrARebuiltMeshMakesItRePlan) {
    NavMeshAgent& agent = MakeAgent({-10.0f, 0.0f, -20.0f});
    ASSERT_TRUE(agent.SetDestination({10.0f, 0.0f, -20.0f}));
    world.Step(FRAME);

    // Carried elsewhere: it walks from there.
    agent.GetTransform().SetPosition({-10.0f, 0.0f, 20.0f});
    world.Step(FRAME);
    // At most one frame's walk, 3.5 / 30 or about 0.117 units, away from the new place. A larger
    // distance would mean it went on along the old path.
    EXPECT_LT(Vector3::Distance(agent.GetTransform().Position(), {-10.0f, 0.0f, 20.0f}),
              3.5f * FRAME_F + 1e-3f);
    // Round the wall that now lies between.
    EXPECT_GT(agent.RemainingDistance(), std::sqrt(400.0f + 1600.0f));

    // A new wall across its way: the path goes round it.
    ASSERT_TRUE(agent.SetDestination({10.0f, 0.0f, 20.0f}));
    const float straight = agent.RemainingDistance();
    // The obstacle covers x from -0.5 to 0.5 and z from 15 to 25, across the direct way along z =
    // 20. No request follows: the changed mesh alone has to trigger the new plan.
    mesh.AddSource(
        NavMeshSource::Box({0.0f, 1.0f, 20.0f}, {1.0f, 2.0f, 10.0f}, NavMeshSourceKind::Obstacle));
    Vector3 at;
    for (int frame = 0; frame < 300 && (frame == 0 || agent.HasPath()); ++frame) {
        world.Step(FRAME);
        at = agent.GetTransform().Position();
        // Tests the centre of the agent against the obstacle's footprint and stops at the first
        // frame inside it.
        ASSERT_FALSE(std::abs(at.x) < 0.5f && std::abs(at.z - 20.0f) < 5.0f) << at;
    }
    EXPECT_FALSE(agent.HasPath());
    EXPECT_LT(Vector3::Distance(at, {10.0f, 0.0f, 20.0f}), 0.05f);
    EXPECT_GT(straight, 0.0f);
}

// Positions of several agents over a run, bit for bit.
std::vector<float> Trace(std::uint64_t seed) {
    World world;
    // The seed is set before the first draw from the world's random numbers.
    world.SetSeed(seed);
    NavMesh& mesh = NavMesh::Of(world);
    scenes::PillarField(mesh, 5);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        Entity& e = world.CreateEntity("agent");
        e.GetTransform().SetPosition({-14.0f + static_cast<float>(i), 0.0f, -14.0f});
        NavMeshAgent& agent = e.AddComponent<NavMeshAgent>();
        agent.speed = 2.0f + static_cast<float>(i);
        agents.push_back(&agent);
    }
    std::vector<float> trace;
    for (int frame = 0; frame < 240; ++frame) {
        for (NavMeshAgent* agent : agents) {
            if (agent->HasPath()) continue;
            const Vector3 p{static_cast<float>(world.GetRandom().Range(-15, 15)), 0.0f,
                            static_cast<float>(world.GetRandom().Range(-15, 15))};
            // A point with no mesh within 2 units is dropped; the agent stays idle and draws again
            // next frame.
            if (const auto hit = mesh.SamplePosition(p, 2.0f)) agent->SetDestination(hit->position);
        }
        world.Step(FRAME);
        for (NavMeshAgent* agent : agents) {
            const Vector3 at = agent->GetTransform().Position();
            trace.insert(trace.end(), {at.x, at.y, at.z});
        }
    }
    return trace;
}

TEST(NavMeshAgentDeterminism, TheSameInputsGiveTheSameWalk) {
    const std::vector<float> a = Trace(7);
    const std::vector<float> b = Trace(7);
    ASSERT_EQ(a.size(), b.size());
    // Floats are compared exactly, since a tolerance would hide small drift. The run with seed 8
    // shows that the trace does depend on the seed.
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "value " << i;
    EXPECT_NE(Trace(8), a);
}

// Bad values can be written to the fields freely; they are reported while the agent runs, one
// message per setting over three steps, and the path survives.
TEST_F(NavMeshAgentTest, BadSettingsAreLoggedOnce) {
    NavMeshAgent& agent = MakeAgent({-20.0f, 0.0f, -20.0f}, -1.0f);
    agent.stoppingDistance = NaN;
    ASSERT_TRUE(agent.SetDestination({-15.0f, 0.0f, -20.0f}));
    for (int i = 0; i < 3; ++i)
        world.Step(FRAME);
    EXPECT_NEAR(agent.GetTransform().Position().x, -20.0f, 1e-3f);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "NavMeshAgent: speed must be finite and 0 or more (got -1); the agent stands "
                  "still.",
                  "NavMeshAgent: stoppingDistance must be finite and 0 or more (got NaN); 0 is "
                  "used."}));
    // A valid speed takes effect without a new request: 5 units at 5 units a second take about 30
    // of the 60 frames. The stopping distance is still NaN and counts as 0, so the walk ends at
    // the destination.
    agent.speed = 5.0f;
    EXPECT_GT(WalkUntilArrived(agent, 60), 0);
    EXPECT_NEAR(agent.GetTransform().Position().x, -15.0f, 0.01f);
}

}  // namespace
}  // namespace platform
