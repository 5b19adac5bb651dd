/*
 * Drives the task scheduler through simulated frames and checks when coroutine tasks start,
 * resume, fail and are destroyed. A frame has two halves: the fixture first advances a clock and
 * hands it to the scheduler, then runs the task phase, so a test can start tasks in between. The
 * tasks add lines to a shared trace or store the frame in which they resumed, and a local with a
 * tracing destructor shows when a coroutine frame goes away. Errors that end a task are read back
 * from a captured log.
 */
#include "platform/core/task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/task_scheduler.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;

struct Owner : Object {};

// Records its destruction, to see which frames were destroyed and in what order.
struct Probe {
    Trace* trace;
    std::string name;
    ~Probe() { trace->push_back(name + " destroyed"); }
};

// Adds the scheduler's current frame to the text, so a line such as "leave 0@2" fixes both the
// order and the frame of a resumption.
std::string At(const std::string& what, const TaskScheduler* tasks) {
    return what + "@" + std::to_string(tasks->Clock().frame);
}

// Test tasks are free functions taking pointers to what outlives them, as the
// task contract asks.

Task Steps(Trace* trace, std::string name, int count) {
    // Lives in the coroutine frame: it is built when the body first runs, and its destructor runs
    // when the body ends, throws or is stopped at a wait.
    Probe probe{trace, name};
    for (int i = 0; i < count; ++i) {
        trace->push_back(name + std::to_string(i));
        co_await NextFrame{};
    }
    trace->push_back(name + " end");
}

// Works for all the kinds of wait under test. The wait is moved into the co_await, and the line
// added afterwards carries the frame in which it ended.
template <class Wait>
Task WaitThen(Wait wait, Trace* trace, const TaskScheduler* tasks, std::string name = "resumed") {
    co_await std::move(wait);
    trace->push_back(At(name, tasks));
}

// Lets some frames pass before the wait under test, so that its start time is not 0. With 3 frames
// of 0.02 s the wait begins at 0.06. If the wait does not end, the caller's initial value stays in
// place.
template <class Wait>
Task DelayedWait(int framesBefore, Wait wait, const TaskScheduler* tasks, std::int64_t* resumedAt) {
    for (int i = 0; i < framesBefore; ++i)
        co_await NextFrame{};
    co_await std::move(wait);
    *resumedAt = tasks->Clock().frame;
}

class TaskTest : public testing::Test {
  protected:
    // Hands the new clock over before the task phase, so a task started between the two halves
    // counts this frame as the one in which its wait began.
    void BeginFrame() {
        ++clock.frame;
        // Both times grow by repeated addition, as in a running program, so rounding errors build
        // up from frame to frame. The boundary tests depend on that.
        clock.unscaledTime += frameTime;
        clock.scaledTime += frameTime * timeScale;
        tasks.SetClock(clock);
    }
    void TaskPhase() { tasks.Step(clock); }
    void Frame() {
        BeginFrame();
        TaskPhase();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Declared before the scheduler and so destroyed after it, which keeps the sink in place while
    // the remaining tasks are torn down.
    CaptureLogSink log;
    std::unique_ptr<Owner> owner = std::make_unique<Owner>();
    TaskClock clock;
    // Seconds added to the unscaled clock per frame; the scaled clock gets this times timeScale.
    double frameTime = 0.02;
    double timeScale = 1.0;
    Trace trace;  // outlives the scheduler: its tasks' locals write here when destroyed
    TaskScheduler tasks;
};

TEST_F(TaskTest, StartRunsTheBodyUpToItsFirstWaitAndKeepsOnlyUnfinishedTasks) {
    { Task unstarted = Steps(&trace, "lazy", 1); }
    EXPECT_EQ(trace, Trace{});  // the body never ran, not even up to its probe

    // The body runs inside Start up to its first wait, so "a0" is in the trace before any frame
    // has begun.
    const TaskHandle waiting = tasks.Start(Steps(&trace, "a", 1), owner.get());
    EXPECT_EQ(trace, Trace{"a0"});
    EXPECT_TRUE(tasks.IsRunning(waiting));
    EXPECT_EQ(tasks.Count(), 1u);

    // With a count of 0 the body has no wait and ends inside Start. The handle still tests as
    // true, but the task is neither running nor counted.
    const TaskHandle finished = tasks.Start(Steps(&trace, "b", 0), owner.get());
    EXPECT_TRUE(finished);
    EXPECT_FALSE(tasks.IsRunning(finished));
    EXPECT_EQ(tasks.Count(), 1u);

    Frame();
    EXPECT_EQ(trace, (Trace{"a0", "b end", "b destroyed", "a end", "a destroyed"}));
    EXPECT_FALSE(tasks.IsRunning(waiting));
    EXPECT_EQ(tasks.Count(), 0u);
    EXPECT_EQ(log.Records().size(), 0u);
}

// The frame time as a double and as a float: both must end a wait on the frame
// where the time reaches the deadline, not one frame late from rounding.
class SecondsBoundary : public TaskTest, public testing::WithParamInterface<double> {
  protected:
    SecondsBoundary() { frameTime = GetParam(); }
};

TEST_P(SecondsBoundary, EndsAtTheFirstFrameWhoseTimeReachesTheStartPlusTheWait) {
    struct Case {
        int framesBefore;  // NextFrame waits before the timed one: t0 = 0.02 * framesBefore
        float seconds;
        std::int64_t frame;  // the frame in which the task resumes
    };
    // A wait ends on the first frame at or past its deadline, and on the next frame at the
    // earliest. 0.021 s misses frame 1 at 0.02 and ends on frame 2; {7, 0.3} starts at 0.14, is
    // due at 0.44 and ends on frame 22; {3, 0} is due at once but ends on frame 4.
    const Case cases[] = {
        {0, -1.0f, 1},  {0, 0.0f, 1},      {0, 0.019f, 1}, {0, 0.02f, 1}, {0, 0.021f, 2},
        {0, 0.059f, 3}, {0, 0.06f, 3},     {0, 0.061f, 4}, {0, 0.1f, 5},  {0, 0.2f, 10},
        {0, 1.0f, 50},  {0, 100.0f, 5000}, {3, 0.0f, 4},   {3, 0.1f, 8},  {7, 0.3f, 22},
    };
    // Sized up front because the tasks keep pointers to the elements; growing the vector later
    // would leave those dangling. A value of -1 means the task has not resumed.
    std::vector<std::int64_t> scaled(std::size(cases), -1);
    std::vector<std::int64_t> real(std::size(cases), -1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        tasks.Start(
            DelayedWait(cases[i].framesBefore, Seconds{cases[i].seconds}, &tasks, &scaled[i]),
            owner.get());
        tasks.Start(
            DelayedWait(cases[i].framesBefore, RealSeconds{cases[i].seconds}, &tasks, &real[i]),
            owner.get());
    }
    // The longest case is due on frame 5000; the extra frame lets a late end show up as 5001
    // instead of -1.
    Frames(5001);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("after " + std::to_string(cases[i].framesBefore) + " frames, wait " +
                     std::to_string(cases[i].seconds));
        EXPECT_EQ(scaled[i], cases[i].frame);
        EXPECT_EQ(real[i], cases[i].frame);
    }
}

// As a float 0.02 is slightly too small: 50 such frames add up to about 0.99999998, just short of
// 1, yet a wait of 1 s must still end on frame 50.
INSTANTIATE_TEST_SUITE_P(FrameTimes, SecondsBoundary,
                         testing::Values(0.02, static_cast<double>(0.02f)));

TEST_F(TaskTest, TimedWaitForgivesRoundingButNotATenthOfAMillisecond) {
    std::int64_t scaled = -1;
    std::int64_t real = -1;
    tasks.Start(DelayedWait(0, Seconds{0.1f}, &tasks, &scaled), owner.get());
    tasks.Start(DelayedWait(0, RealSeconds{0.1f}, &tasks, &real), owner.get());
    // A ten-thousandth of a second short of the deadline is a real difference and not rounding, so
    // both waits go on. The clock is given by hand here to hit that exact distance.
    tasks.Step({1, 0.0999, 0.0999});
    EXPECT_EQ(scaled, -1);
    EXPECT_EQ(real, -1);
    tasks.Step({2, 0.0999999, 0.0999999});  // within a microsecond of 0.1
    EXPECT_EQ(scaled, 2);
    EXPECT_EQ(real, 2);
}

struct ScaleCase {
    double scale;
    std::int64_t secondsFrame;  // -1: never within the run
    std::int64_t realSecondsFrame;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "time scale " << c.scale; }
};

class TimeScale : public TaskTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScale, ScalesSecondsButNotRealSeconds) {
    timeScale = GetParam().scale;
    std::int64_t scaled = -1;
    std::int64_t real = -1;
    std::int64_t zero = -1;
    tasks.Start(DelayedWait(0, Seconds{0.1f}, &tasks, &scaled), owner.get());
    tasks.Start(DelayedWait(0, RealSeconds{0.1f}, &tasks, &real), owner.get());
    // A wait of zero is due the moment it begins, so it ends on frame 1 even at scale 0, where the
    // scaled clock stands still.
    tasks.Start(DelayedWait(0, Seconds{0.0f}, &tasks, &zero), owner.get());
    Frames(100);
    EXPECT_EQ(scaled, GetParam().secondsFrame);
    EXPECT_EQ(real, GetParam().realSecondsFrame);
    EXPECT_EQ(zero, 1);
}

// At 0.5, 0.01 s per frame adds up to 0.09999999999999999 on frame 10.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScale,
                         testing::Values(ScaleCase{1.0, 5, 5}, ScaleCase{2.0, 3, 5},
                                         ScaleCase{0.5, 10, 5}, ScaleCase{0.0, -1, 5}));

TEST_F(TaskTest, SecondsFrozenByTimeScaleZeroGoOnWhenTimeDoes) {
    timeScale = 0.0;
    Frames(3);  // the wait begins at scaled time 0 but frame 3
    std::int64_t scaled = -1;
    tasks.Start(DelayedWait(0, Seconds{0.1f}, &tasks, &scaled), owner.get());
    Frames(200);
    EXPECT_EQ(scaled, -1);
    timeScale = 1.0;
    Frames(5);
    // The wait begins on frame 3, sits through 200 frozen frames up to 203, and then needs 5
    // frames of 0.02 s.
    EXPECT_EQ(scaled, 208);
}

TEST_F(TaskTest, NoWaitEndsInTheFrameItBegan) {
    // Both conditions below are met from the start, so only the rule that a wait lasts until a
    // later frame keeps them from ending in frame 1.
    bool always = true;
    // Started in a frame's hooks, before its task phase.
    BeginFrame();
    tasks.Start(WaitThen(NextFrame{}, &trace, &tasks, "next frame"), owner.get());
    tasks.Start(WaitThen(Seconds{0.0f}, &trace, &tasks, "seconds 0"), owner.get());
    tasks.Start(WaitThen(Seconds{-1.0f}, &trace, &tasks, "seconds -1"), owner.get());
    tasks.Start(WaitThen(RealSeconds{0.0f}, &trace, &tasks, "real seconds 0"), owner.get());
    tasks.Start(WaitThen(Until{[&] { return always; }}, &trace, &tasks, "until"), owner.get());
    tasks.Start(WaitThen(WhileTrue{[&] { return !always; }}, &trace, &tasks, "while"), owner.get());
    TaskPhase();
    EXPECT_EQ(trace, Trace{});
    Frame();
    EXPECT_EQ(trace, (Trace{"next frame@2", "seconds 0@2", "seconds -1@2", "real seconds 0@2",
                            "until@2", "while@2"}));
}

// Has no end of its own. If a zero wait could end within the phase that began it, this loop would
// keep Step from ever returning.
Task CountResumptions(int* count) {
    for (;;) {
        co_await Seconds{0.0f};
        ++*count;
    }
}

TEST_F(TaskTest, ZeroWaitsResumeOncePerTaskPhase) {
    int count = 0;
    tasks.Start(CountResumptions(&count), owner.get());
    EXPECT_EQ(count, 0);
    Frames(3);
    EXPECT_EQ(count, 3);
    // The clock still shows the same frame, and the wait began in that frame, so a repeated phase
    // resumes nothing.
    tasks.Step(clock);  // a second phase in the same frame
    EXPECT_EQ(count, 3);
}

// The first step runs in Start and the later ones take a frame each, so three steps need three
// frames to reach the end.
TEST_F(TaskTest, NextFrameResumesInEachFollowingFrame) {
    tasks.Start(Steps(&trace, "a", 3), owner.get());
    Frame();
    EXPECT_EQ(trace, (Trace{"a0", "a1"}));
    Frame();
    Frame();
    EXPECT_EQ(trace, (Trace{"a0", "a1", "a2", "a end", "a destroyed"}));
}

struct ConditionCase {
    const char* name;
    bool until;  // Until (ends on true) or WhileTrue (ends on false)
};

class ConditionWait : public TaskTest, public testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionWait, IsTestedOncePerFrameFromTheNextFrameOn) {
    // Starts at the value that keeps the wait going: false for Until, true for WhileTrue. Flipping
    // it later ends either kind.
    bool flag = !GetParam().until;  // not yet what ends the wait
    int tests = 0;
    std::function<bool()> condition = [&] {
        ++tests;
        return flag;
    };
    if (GetParam().until) {
        tasks.Start(WaitThen(Until{condition}, &trace, &tasks), owner.get());
    } else {
        tasks.Start(WaitThen(WhileTrue{condition}, &trace, &tasks), owner.get());
    }
    // Starting the task does not test the condition; the first test comes with the first frame.
    // After the wait has ended the count stays at 3.
    EXPECT_EQ(tests, 0);
    Frames(2);
    EXPECT_EQ(tests, 2);
    EXPECT_EQ(trace, Trace{});
    flag = !flag;
    Frame();
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(trace, Trace{"resumed@3"});
    Frames(2);
    EXPECT_EQ(tests, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConditionWait,
                         testing::Values(ConditionCase{"Until", true},
                                         ConditionCase{"WhileTrue", false}),
                         [](const auto& param) { return std::string(param.param.name); });

Task Inner(Trace* trace, std::string name, int frames) {
    Probe probe{trace, name};
    trace->push_back(name + " begin");
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    trace->push_back(name + " end");
}

// Awaits one task that needs a frame and one that ends without waiting, to cover both ways in
// which an awaited task can hand control back.
Task Outer(Trace* trace, const TaskScheduler* tasks) {
    trace->push_back("outer begin");
    co_await Inner(trace, "inner", 1);
    trace->push_back(At("outer after inner", tasks));
    co_await Inner(trace, "quick", 0);
    trace->push_back("outer after quick");
    co_await NextFrame{};
    trace->push_back(At("outer end", tasks));
}

TEST_F(TaskTest, AwaitedTaskStartsAtOnceAndItsEndResumesTheOuterInTheSamePhase) {
    const TaskHandle outer = tasks.Start(Outer(&trace, &tasks), owner.get());
    EXPECT_EQ(trace, (Trace{"outer begin", "inner begin"}));
    EXPECT_EQ(tasks.Count(), 1u);  // one task, however deep
    Frame();
    // The inner frame is destroyed before the outer body goes on. The quick task then begins and
    // ends within the same phase, so the outer one stops only at its own NextFrame.
    EXPECT_EQ(trace, (Trace{"outer begin", "inner begin", "inner end", "inner destroyed",
                            "outer after inner@1", "quick begin", "quick end", "quick destroyed",
                            "outer after quick"}));
    trace.clear();
    Frame();
    EXPECT_EQ(trace, Trace{"outer end@2"});
    EXPECT_FALSE(tasks.IsRunning(outer));
}

// Awaits itself down to depth 0, then each level waits on its own after the level below has ended.
// A wait of 0.04 s is two frames, so levels 0, 1 and 2 leave on frames 2, 4 and 6, not all on
// frame 2.
Task Chain(Trace* trace, const TaskScheduler* tasks, int depth) {
    trace->push_back(At("enter " + std::to_string(depth), tasks));
    if (depth > 0) co_await Chain(trace, tasks, depth - 1);
    co_await Seconds{0.04f};
    trace->push_back(At("leave " + std::to_string(depth), tasks));
}

TEST_F(TaskTest, EachLevelOfANestedChainWaitsFromWhereItResumed) {
    tasks.Start(Chain(&trace, &tasks, 2), owner.get());
    Frames(7);
    EXPECT_EQ(trace, (Trace{"enter 2@0", "enter 1@0", "enter 0@0", "leave 0@2", "leave 1@4",
                            "leave 2@6"}));
}

Task Thrower(std::string what, bool wait) {
    // The co_await makes this a coroutine even when wait is false, so the exception comes up when
    // the task runs and not when the function is called.
    if (wait) co_await NextFrame{};
    throw std::runtime_error(what);
}

Task Catcher(Trace* trace) {
    try {
        co_await Thrower("inner failed", true);
    } catch (const std::runtime_error& e) {
        trace->push_back(std::string("caught ") + e.what());
    }
    // Waiting once more shows that a task which has caught an inner failure carries on like any
    // other.
    co_await NextFrame{};
    trace->push_back("catcher end");
}

// Despite its name it catches nothing: the exception passes through this body, which destroys the
// probe and skips the last line.
Task Rethrower(Trace* trace) {
    Probe probe{trace, "rethrower"};
    co_await Thrower("escaped", true);
    trace->push_back("never");
}

TEST_F(TaskTest, ExceptionOfAnAwaitedTaskIsRaisedInTheOuterTask) {
    tasks.Start(Catcher(&trace), owner.get());
    tasks.Start(Rethrower(&trace), owner.get());
    Frames(2);
    EXPECT_EQ(trace, (Trace{"caught inner failed", "rethrower destroyed", "catcher end"}));
    EXPECT_EQ(log.Texts(LogLevel::Error), Trace{"escaped"});  // logged once, by the root
}

Task UseRef(Ref<Owner> ref) {
    co_await NextFrame{};
    // The reference is already dead when the task resumes, so the arrow throws MissingReference
    // before SetName can be called.
    ref->SetName("unreachable");
}

Task ThrowNonStandard() {
    co_await NextFrame{};
    // An int has no what(), so the log gets the scheduler's fixed text for unknown exceptions.
    throw 42;
}

// Throws from the condition of a wait and not from a task's body; that must end the task in the
// same way.
bool FailingCondition() {
    throw std::logic_error("condition failed");
}

TEST_F(TaskTest, ExceptionEndsItsTaskWithALoggedErrorAndTheOthersGoOn) {
    owner->SetName("Turret");
    Ref<Owner> gone;
    {
        // Dies at the closing brace and leaves gone pointing at an object that no longer exists.
        Owner temporary;
        gone = &temporary;
    }
    // The expected text is taken from the exception itself, so the test does not depend on its
    // wording.
    std::string missing;
    try {
        gone.Get();
    } catch (const MissingReference& e) {
        missing = e.what();
    }

    tasks.Start(Steps(&trace, "before", 2), owner.get());
    // Throws before its first wait. Start does not let the exception out: it is logged, and the
    // returned handle is not running.
    const TaskHandle atStart = tasks.Start(Thrower("at start", false), owner.get());
    EXPECT_FALSE(tasks.IsRunning(atStart));
    tasks.Start(Thrower("boom", true), owner.get());
    tasks.Start(UseRef(gone), owner.get());
    tasks.Start(ThrowNonStandard(), owner.get());
    tasks.Start(WaitThen(Until{FailingCondition}, &trace, &tasks), owner.get());
    tasks.Start(Steps(&trace, "after", 2), owner.get());
    Frames(2);

    EXPECT_EQ(log.Texts(LogLevel::Error),
              (Trace{"at start", "boom", missing, std::string(TaskScheduler::UNKNOWN_EXCEPTION),
                     "condition failed"}));
    // The log entry names the task's owner, whatever kind of exception ended the task.
    for (const LogRecord& record : log.Records()) {
        EXPECT_EQ(record.contextName, "Turret");
        EXPECT_EQ(record.contextId, owner->InstanceId());
    }
    EXPECT_EQ(trace, (Trace{"before0", "after0", "before1", "after1", "before end",
                            "before destroyed", "after end", "after destroyed"}));
    EXPECT_EQ(tasks.Count(), 0u);
}

// Ten seconds are 500 frames here, far more than the tests using it run, so this task ends only by
// being stopped or destroyed. A "resumed" line in the trace would mean that a stop had failed.
Task Holding(Trace* trace, std::string name) {
    Probe probe{trace, name};
    co_await Seconds{10.0f};
    trace->push_back(name + " resumed");
}

Task HoldingNested(Trace* trace, std::string name) {
    Probe probe{trace, name};
    co_await Holding(trace, name + ".inner");
}

TEST_F(TaskTest, StopAllEndsTheOwnersTasksAndRunsTheirLocalsDestructorsInnermostFirst) {
    Owner other;
    tasks.Start(HoldingNested(&trace, "a1"), owner.get());
    const TaskHandle kept = tasks.Start(HoldingNested(&trace, "b1"), &other);
    tasks.Start(HoldingNested(&trace, "a2"), owner.get());
    // Has no owner, so no StopAll below may touch it, not even the one with a default id.
    const TaskHandle unowned = tasks.Start(HoldingNested(&trace, "free"), nullptr);
    EXPECT_EQ(tasks.Count(), 4u);

    tasks.StopAll(owner->Id());
    // The awaited frame goes before the one that awaits it, and the owner's tasks go in the order
    // in which they were started.
    EXPECT_EQ(trace,
              (Trace{"a1.inner destroyed", "a1 destroyed", "a2.inner destroyed", "a2 destroyed"}));
    EXPECT_EQ(tasks.Count(), 2u);
    // The owner's last task is gone; a task it starts later is stopped again.
    tasks.Start(HoldingNested(&trace, "a3"), owner.get());
    trace.clear();
    tasks.StopAll(owner->Id());
    EXPECT_EQ(trace, (Trace{"a3.inner destroyed", "a3 destroyed"}));
    EXPECT_EQ(tasks.Count(), 2u);
    tasks.StopAll(ObjectId{});  // no owner names no task
    EXPECT_TRUE(tasks.IsRunning(unowned));
    Frames(3);

    trace.clear();
    tasks.Stop(kept);
    EXPECT_EQ(trace, (Trace{"b1.inner destroyed", "b1 destroyed"}));
    EXPECT_FALSE(tasks.IsRunning(kept));
    tasks.Stop(kept);  // already ended
    EXPECT_EQ(tasks.Count(), 1u);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(TaskTest, DestroyingTheSchedulerDestroysTheFramesOfItsTasks) {
    {
        TaskScheduler local;
        local.Start(HoldingNested(&trace, "held"), owner.get());
    }
    EXPECT_EQ(trace, (Trace{"held.inner destroyed", "held destroyed"}));
}

TEST_F(TaskTest, TaskOfADeadOwnerIsDroppedWithoutResumingOrTestingItsCondition) {
    auto doomed = std::make_unique<Owner>();
    int tests = 0;
    tasks.Start(Steps(&trace, "doomed steps", 5), doomed.get());
    // The condition counts its calls and would need more than 100 of them to end the wait, so the
    // count shows whether it was tested again after the owner's death.
    tasks.Start(WaitThen(Until{[&] { return ++tests > 100; }}, &trace, &tasks), doomed.get());
    tasks.Start(Steps(&trace, "survivor", 5), owner.get());
    Frame();
    EXPECT_EQ(tests, 1);
    trace.clear();

    // The owner dies between two phases and nobody calls StopAll. The next phase must not resume
    // its tasks, so "doomed steps2" is missing, and dropping them is not logged as an error.
    doomed.reset();
    Frame();
    EXPECT_EQ(trace, (Trace{"doomed steps destroyed", "survivor2"}));
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(tasks.Count(), 1u);
    EXPECT_EQ(log.Records().size(), 0u);
}

// Takes a pointer to the handle because Start returns the handle only after the body has reached
// its first wait. The task reads it after that wait, when the caller has stored it.
Task StopsItself(TaskScheduler* tasks, const TaskHandle* self, Trace* trace) {
    Probe probe{trace, "self"};
    co_await NextFrame{};
    // A coroutine that is running cannot be destroyed, so the body goes on to its next wait.
    // IsRunning already answers false before that.
    tasks->Stop(*self);
    trace->push_back(tasks->IsRunning(*self) ? "still running" : "stopped");
    co_await NextFrame{};
    trace->push_back("resumed after its stop");
}

TEST_F(TaskTest, TaskThatStopsItselfRunsToItsNextWaitAndIsThenDestroyed) {
    TaskHandle self;
    self = tasks.Start(StopsItself(&tasks, &self, &trace), owner.get());
    tasks.Start(Steps(&trace, "next", 3), owner.get());
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (Trace{"stopped", "self destroyed", "next1"}));
    EXPECT_EQ(tasks.Count(), 1u);
    Frames(3);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "resumed after its stop"), 0);
}

Task StopsItsOwnersTasks(TaskScheduler* tasks, ObjectId owner, Trace* trace) {
    Probe probe{trace, "stopper"};
    co_await NextFrame{};
    // The calling task has the same owner, so it is among those stopped; its line "never" would
    // show that it had survived its next wait.
    tasks->StopAll(owner);
    trace->push_back("stopper stopped all");
    co_await NextFrame{};
    trace->push_back("never");
}

TEST_F(TaskTest, StopAllFromInsideATaskEndsTheOthersAtOnceAndItselfAtItsWait) {
    tasks.Start(Steps(&trace, "a", 3), owner.get());
    tasks.Start(StopsItsOwnersTasks(&tasks, owner->Id(), &trace), owner.get());
    tasks.Start(Steps(&trace, "c", 3), owner.get());
    trace.clear();
    Frame();
    // "a" was resumed earlier in the phase; "c" is destroyed before its turn.
    EXPECT_EQ(trace, (Trace{"a1", "a destroyed", "c destroyed", "stopper stopped all",
                            "stopper destroyed"}));
    EXPECT_EQ(tasks.Count(), 0u);
}

// Its destructor stops one task and starts another: a stopped task's locals
// may call back into the scheduler while it walks its list.
struct Reentrant {
    TaskScheduler* tasks;
    TaskHandle victim;
    Trace* trace;
    // Runs while the scheduler is destroying frames. The new task gets no owner, so the StopAll in
    // progress cannot end it too.
    ~Reentrant() {
        tasks->Stop(victim);
        tasks->Start(Steps(trace, "spawned", 1), nullptr);
    }
};

Task HoldsReentrant(TaskScheduler* tasks, TaskHandle victim, Trace* trace) {
    Reentrant local{tasks, victim, trace};
    co_await Seconds{10.0f};
}

TEST_F(TaskTest, LocalsDestroyedByAStopMayStartAndStopTasks) {
    Owner other;
    const TaskHandle victim = tasks.Start(HoldingNested(&trace, "victim"), &other);
    // The first destructor to run ends the victim, and the other seven stop a handle that has
    // already ended. All eight spawn a task, which gives 8 running tasks and a single "victim
    // destroyed".
    for (int i = 0; i < 8; ++i)
        tasks.Start(HoldsReentrant(&tasks, victim, &trace), owner.get());
    tasks.StopAll(owner->Id());
    EXPECT_FALSE(tasks.IsRunning(victim));
    EXPECT_EQ(tasks.Count(), 8u);  // the spawned ones
    Frame();
    EXPECT_EQ(tasks.Count(), 0u);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "spawned end"), 8);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "victim destroyed"), 1);
}

Task Spawner(TaskScheduler* tasks, Trace* trace, Object* owner) {
    for (int i = 0; i < 3; ++i) {
        trace->push_back("b" + std::to_string(i));
        // Starts a task in the middle of a phase. Its body runs at once, up to its first wait,
        // which puts "d0" between "b1" and "c1".
        if (i == 1) tasks->Start(Steps(trace, "d", 3), owner);
        co_await NextFrame{};
    }
}

TEST_F(TaskTest, TasksResumeInStartOrderAndOnesStartedInThePhaseWaitForTheNext) {
    tasks.Start(Steps(&trace, "a", 3), owner.get());
    tasks.Start(Spawner(&tasks, &trace, owner.get()), owner.get());
    tasks.Start(Steps(&trace, "c", 3), owner.get());
    EXPECT_EQ(trace, (Trace{"a0", "b0", "c0"}));
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (Trace{"a1", "b1", "d0", "c1"}));
    trace.clear();
    Frame();
    // The task started by b is resumed after c: it takes its place at the end of the start order,
    // not next to the task that started it.
    EXPECT_EQ(trace, (Trace{"a2", "b2", "c2", "d1"}));
}

// Calls Step while the scheduler is already in its task phase. The inner call is refused with a
// logged error, and the task then ends normally.
Task StepsFromInside(TaskScheduler* tasks) {
    co_await NextFrame{};
    tasks->Step(tasks->Clock());
}

TEST_F(TaskTest, MisuseIsLoggedAndHarmless) {
    EXPECT_FALSE(tasks.Start(Task{}, owner.get()));
    // A wait without a condition ends its task with an error and does not resume it, which is why
    // the trace stays empty.
    tasks.Start(WaitThen(Until{}, &trace, &tasks), owner.get());
    tasks.Start(StepsFromInside(&tasks), owner.get());
    // Stopping a default handle, or one that belongs to no task, does nothing and logs nothing:
    // the three expected errors come from the other calls.
    tasks.Stop(TaskHandle{});
    tasks.Stop(TaskHandle{12345});
    EXPECT_FALSE(tasks.IsRunning(TaskHandle{12345}));
    Frame();
    EXPECT_EQ(log.Texts(LogLevel::Error), (Trace{std::string(TaskScheduler::EMPTY_TASK),
                                                 std::string(TaskScheduler::EMPTY_CONDITION),
                                                 std::string(TaskScheduler::NESTED_STEP)}));
    EXPECT_EQ(tasks.Count(), 0u);
    EXPECT_EQ(trace, Trace{});
}

}  // namespace
}  // namespace platform
