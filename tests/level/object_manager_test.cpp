/*
 * Drives an ObjectManager frame by frame and checks when each of its signs goes on and off.
 * Manager() builds the signs and a manager over them; Watch() steps the world and turns what it
 * sees into one Shown per sign, which the tests compare with times worked out by hand. Enable time
 * and duration both count from the start of an object's turn, and the next turn starts where the
 * last one ended. Frame lengths and times are sums of powers of two, so the doubles are exact and
 * can be compared with ==.
 */
#include "level/object_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/level/level_test_support.h"

namespace level::test {
namespace {

using platform::Entity;

// When each object was switched on and off, in seconds since start, as the
// manager's own frames saw it (each object is watched at the end of every frame).
struct Shown {
    // A negative time means the change was not seen. Watch() relies on this to record only the
    // first on and the first off.
    double on = -1.0;
    double off = -1.0;
    friend bool operator==(const Shown&, const Shown&) = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "(on " << s.on << ", off " << s.off << ")";
}

class ObjectManagerTest : public LevelTest {
  protected:
    // Appends to `signs` and hands the whole vector to the manager, so a test that calls this
    // again must clear `signs` first. The lists are filled after the component is added, so this
    // has to be complete before the first Step.
    ObjectManager& Manager(int count, std::vector<float> enableTimes,
                           std::vector<float> durations) {
        for (int i = 0; i < count; ++i)
            signs.push_back(&Plain("Sign " + std::to_string(i)));
        ObjectManager& m = world.CreateEntity("Signs").AddComponent<ObjectManager>();
        for (Entity* sign : signs)
            m.Objects().emplace_back(sign);
        m.EnableTimes() = std::move(enableTimes);
        m.Durations() = std::move(durations);
        return m;
    }
    // Runs `frames` frames of `delta` seconds and notes the changes of each sign.
    std::vector<Shown> Watch(int frames, double delta, const std::function<void(int)>& each = {}) {
        std::vector<Shown> shown(signs.size());
        for (int frame = 1; frame <= frames; ++frame) {
            // The hook runs before the step, so what it does in frame n is noted at n * delta:
            // frame 12 at 1/16 s gives 0.75.
            if (each) each(frame);
            world.Step(delta);
            const double now = frame * delta;
            for (std::size_t i = 0; i < signs.size(); ++i) {
                if (!signs[i]) continue;
                // Signs begin active, so a manager that did not switch them off in its first frame
                // would show up here as an on time of one frame.
                if (signs[i]->ActiveSelf() && shown[i].on < 0) shown[i].on = now;
                if (!signs[i]->ActiveSelf() && shown[i].on >= 0 && shown[i].off < 0)
                    shown[i].off = now;
            }
        }
        return shown;
    }

    std::vector<Entity*> signs;
};

struct TimelineCase {
    const char* name;
    double delta;
    std::vector<Shown> expected;
};

class ObjectManagerTimeline : public ObjectManagerTest,
                              public ::testing::WithParamInterface<TimelineCase> {};

// Sign 1's duration (0.125) is shorter than its enable time (0.25): it goes off
// on the frame after it came on, and sign 2's turn starts from there.
TEST_P(ObjectManagerTimeline, TurnsAreMeasuredFromTheirStart) {
    const TimelineCase& c = GetParam();
    ObjectManager& m = Manager(3, {0.5f, 0.25f, 1.0f}, {1.0f, 0.125f, 2.0f});
    // Four seconds are 64 or 256 frames, enough for the last change at 3.3125.
    EXPECT_EQ(Watch(static_cast<int>(4.0 / c.delta), c.delta), c.expected);
    EXPECT_TRUE(m.AllObjectsEnabled());
    EXPECT_EQ(m.CurrentIndex(), 3);
    EXPECT_FALSE(m.Enabled());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    FrameRates, ObjectManagerTimeline,
    ::testing::Values(
        // Turn starts: 0, 1.0, 1.3125 at 16 frames a second.
        TimelineCase{"At16Fps", 1.0 / 16, {{0.5, 1.0}, {1.25, 1.3125}, {2.3125, 3.3125}}},
        // Turn starts: 0, 1.0, 1.265625 at 64 frames a second.
        TimelineCase{"At64Fps", 1.0 / 64, {{0.5, 1.0}, {1.25, 1.265625}, {2.265625, 3.265625}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ObjectManagerTest, StartSwitchesEveryObjectOffAndShowsOneAtATime) {
    Manager(4, {0.25f, 0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f, 0.5f});
    // Four turns of 0.5 s end at 2 s, well within these 6.25 s, so the check after the loop sees a
    // finished run.
    for (int frame = 0; frame < 200; ++frame) {
        world.Step(1.0 / 32);
        int active = 0;
        for (const Entity* sign : signs)
            active += sign->ActiveSelf() ? 1 : 0;
        ASSERT_LE(active, 1) << "frame " << frame;
    }
    for (const Entity* sign : signs)
        EXPECT_FALSE(sign->ActiveSelf());
}

TEST_F(ObjectManagerTest, AnObjectSwitchedOnEarlyCountsAsShownAndGoesOffAtItsDuration) {
    ObjectManager& m = Manager(2, {0.25f, 1.0f}, {0.5f, 1.5f});
    // Sign 1's turn starts at 0.5; something else switches it on at 0.75.
    const std::vector<Shown> shown = Watch(48, 1.0 / 16, [&](int frame) {
        if (frame == 12) signs[1]->SetActive(true);
    });
    EXPECT_EQ(shown[0], (Shown{0.25, 0.5}));
    // Off at 0.5 + 1.5 = 2.0: the duration counts from the start of the turn. Counted from the
    // early switch-on it would be 2.25.
    EXPECT_EQ(shown[1], (Shown{0.75, 2.0}));
    EXPECT_TRUE(m.AllObjectsEnabled());
}

TEST_F(ObjectManagerTest, AnObjectThatNoLongerExistsStillHasItsTurn) {
    Manager(3, {0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f});
    world.DestroyNow(signs[1]);
    // Watch() dereferences every entry that is not null, so the pointer to the destroyed entity
    // has to go.
    signs[1] = nullptr;
    const std::vector<Shown> shown = Watch(40, 1.0 / 16);
    EXPECT_EQ(shown[0], (Shown{0.25, 0.5}));
    // The vanished sign's turn still runs from 0.5 to 1.0, so sign 2 comes on at 1.0 + 0.25 and
    // goes off at 1.0 + 0.5.
    EXPECT_EQ(shown[2], (Shown{1.25, 1.5}));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(ObjectManagerTest, EnabledAgainAfterFinishingItStaysFinished) {
    ObjectManager& m = Manager(2, {0.0f, 0.0f}, {0.125f, 0.125f});
    Watch(16, 1.0 / 16);
    ASSERT_TRUE(m.AllObjectsEnabled());
    ASSERT_FALSE(m.Enabled());
    m.SetEnabled(true);
    Watch(16, 1.0 / 16);
    EXPECT_FALSE(m.Enabled());
    EXPECT_FALSE(signs[0]->ActiveSelf());
    EXPECT_FALSE(signs[1]->ActiveSelf());
    EXPECT_EQ(m.CurrentIndex(), 2);
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(ObjectManagerTest, AnIncompleteSetUpIsRefusedWithOneErrorAndChangesNothing) {
    struct Case {
        const char* what;
        int objects;
        std::vector<float> enableTimes, durations;
    };
    const Case cases[] = {
        {"no objects", 0, {1.0f}, {1.0f}},
        {"an enable time short", 2, {1.0f}, {1.0f, 1.0f}},
        {"a duration short", 2, {1.0f, 1.0f}, {1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Manager() appends, so signs left over from the last case would spoil this case's object
        // count.
        signs.clear();
        log.Clear();
        ObjectManager& m = Manager(c.objects, c.enableTimes, c.durations);
        Watch(40, 1.0 / 16);
        EXPECT_EQ(log.Texts(platform::LogLevel::Error),
                  (std::vector<std::string>{std::string(ObjectManager::SETUP_REFUSED) + "Signs"}));
        EXPECT_FALSE(m.Enabled());
        for (const Entity* sign : signs)
            EXPECT_TRUE(sign->ActiveSelf());
        m.SetEnabled(true);
        Watch(4, 1.0 / 16);
        // The log was not cleared after the first run, so a count that is still 1 means enabling
        // the manager again reports nothing new.
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
        EXPECT_EQ(m.CurrentIndex(), 0);
        world.DestroyNow(m.GetEntity());
    }
}

}  // namespace
}  // namespace level::test
