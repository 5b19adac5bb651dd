/*
 * Checks how long lines drawn through the static Debug functions stay listed in the world's
 * DebugLineRecorder. A DrawsOnUpdate component runs the test's lambda inside an update, each Step
 * advances time by FRAME, and Shown takes a copy of the lines left afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/debug.h"
#include "platform/render/debug_line_recorder.h"

namespace platform {
namespace {

struct DrawsOnUpdate : Component {
    std::function<void()> draw;
    void OnUpdate() override {
        // Calling an empty std::function throws, so a component without a lambda does nothing.
        if (draw) draw();
    }
};

class DebugLinesTest : public ::testing::Test {
  protected:
    static constexpr double FRAME = 0.1;

    std::vector<DebugLine> Shown() { return world.GetService<DebugLineRecorder>().Lines(); }

    CaptureLogSink log;
    World world;
};

TEST_F(DebugLinesTest, ALineLastsItsFrameOrItsDurationInUnscaledTime) {
    int frame = 0;
    DrawsOnUpdate& probe = world.CreateEntity("Bullet").AddComponent<DrawsOnUpdate>();
    probe.draw = [&frame] {
        ++frame;
        // Draws on the first frame alone, so lines listed later are ones that lasted, not new
        // ones.
        if (frame == 1) {
            Debug::DrawLine({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, Color::Red());
            Debug::DrawRay({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, Color::Magenta(), 0.25f);
        }
    };
    world.GetTime().SetTimeScale(0.0f);  // a paused game keeps its debug timing

    world.Step(FRAME);
    std::vector<DebugLine> lines = Shown();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].end, Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(lines[0].color, Color::Red());
    EXPECT_EQ(lines[1].start, Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(lines[1].end, Vector3(0.0f, 1.0f, 2.0f)) << "a ray's direction is its length";
    EXPECT_EQ(lines[1].color, Color::Magenta());
    EXPECT_FLOAT_EQ(lines[1].duration, 0.25f);
    EXPECT_EQ(lines[1].frame, 1u);

    // Frames 2 and 3 begin 0.1 and 0.2 s after it: only the timed ray is left.
    for (int i = 0; i < 2; ++i) {
        world.Step(FRAME);
        lines = Shown();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].color, Color::Magenta());
    }
    // At 0.2 s the ray was still within its 0.25 s; 0.3 s is past it.
    world.Step(FRAME);  // 0.3 s later
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DebugLinesTest, ADurationThatIsNegativeOrNotANumberLastsOneFrame) {
    DrawsOnUpdate& probe = world.CreateEntity("Bullet").AddComponent<DrawsOnUpdate>();
    bool draw = true;
    probe.draw = [&draw] {
        if (!draw) return;
        Debug::DrawLine({}, {1.0f, 0.0f, 0.0f}, Color::White(), -3.0f);
        Debug::DrawLine({}, {1.0f, 0.0f, 0.0f}, Color::White(),
                        std::numeric_limits<float>::quiet_NaN());
    };
    world.Step(FRAME);
    ASSERT_EQ(Shown().size(), 2u);
    // Both odd durations are stored as 0, the value of a line that lasts one frame.
    EXPECT_EQ(Shown()[0].duration, 0.0f);
    EXPECT_EQ(Shown()[1].duration, 0.0f);
    // Without this the next step would list two fresh lines and hide whether the old ones had
    // ended.
    draw = false;
    world.Step(FRAME);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace platform
