#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace platform {

// Names a started task. Stays valid (and keeps naming nothing) after the task
// ends; ids are never reused.
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TaskHandle, TaskHandle) = default;
};

// The frame loop's clock as the tasks see it. `frame` goes up by one per frame;
// both times are seconds since start, accumulated in double.
struct TaskClock {
    std::int64_t frame = 0;
    double scaledTime = 0.0;
    double unscaledTime = 0.0;
};

// Holds the running tasks and resumes them in the frame's task phase.
//
// When a wait ends. A wait begins when its task suspends, at the clock of that
// moment: the clock of the Step that resumed the task, or for a task run by
// Start outside a Step, the clock given to the last SetClock or Step. A wait
// never ends in the frame in which it began (a Step whose clock.frame is not
// above the wait's frame leaves it alone); after that:
//   - NextFrame ends at the first such Step;
//   - Seconds{d} ends at the first such Step whose scaledTime >= t0 + d, where
//     t0 is the scaledTime at which the wait began; a d of 0 or less ends at the
//     first such Step. The comparison forgives rounding of one part in a
//     million of d (at least a microsecond), so that a 0.1 s wait at 0.02 s
//     frames ends on the fifth frame whether the frame time was a float or a
//     double. While the time scale is 0, a wait longer than that allowance
//     does not end;
//   - RealSeconds{d} is the same in unscaledTime;
//   - Until{pred} tests pred once in each such Step and ends in the one where
//     it returns true; WhileTrue{pred} ends where it returns false.
// A task whose wait ends is resumed in that Step, in start order, and runs to
// its next wait or its end; a task awaiting another resumes in the same Step
// as the inner task ends.
//
// Owners. A task started with an owner is dropped, without resuming, by the
// first Step that finds the owner dead, whatever it waits for (a condition of
// a dead owner is not tested). StopAll(owner) ends an owner's tasks at once.
// Dropping or stopping a task destroys its coroutine frame, which runs the
// destructors of its locals, innermost task first.
//
// Errors. An exception escaping a task (MissingReference included) is logged
// as an error whose text is the exception's what(), with the owner (when
// alive) as context; the task ends and the others go on.
//
// Re-entrancy. A task body, a condition or a destructor of a task's local may
// Start, Stop and StopAll freely. A task that stops itself (directly or through
// StopAll) goes on to its next wait or its end and is then destroyed without
// resuming; it no longer counts as running from the Stop on.
//
// Main thread only. Step itself allocates nothing (what the resumed bodies,
// conditions and error logs do is theirs); Start allocates only when the task
// list grows.
class TaskScheduler {
  public:
    static constexpr std::string_view EMPTY_TASK = "A task was started without a coroutine.";
    static constexpr std::string_view EMPTY_CONDITION = "A task waited on an empty condition.";
    static constexpr std::string_view UNKNOWN_EXCEPTION =
        "A task raised an exception that is not a std::exception.";
    static constexpr std::string_view NESTED_STEP =
        "TaskScheduler::Step called from inside a task.";

    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    // Destroys the frames of all tasks still held.
    ~TaskScheduler();

    // Runs the task at once, up to its first wait, then keeps it unless it has
    // ended. `owner` may be null (a task that only Stop or its end ends). The
    // handle of a task that ended during Start is returned too, and is not
    // running. An empty Task is logged as an error and yields no handle.
    TaskHandle Start(Task task, Object* owner);

    // The clock that waits begun outside a Step are measured from. The frame
    // loop sets it when a frame's time is known, before any hook of that frame
    // runs; Step sets it too.
    void SetClock(const TaskClock& clock) { clock_ = clock; }
    const TaskClock& Clock() const { return clock_; }

    // The task phase: resumes every held task whose wait is over, in start
    // order. Tasks started during the Step are not resumed by it.
    void Step(const TaskClock& clock);

    // Ends the task now (see the class comment for a task stopping itself). No
    // effect on a task that has ended or on no handle.
    void Stop(TaskHandle handle);
    // Ends every task whose owner is `owner`; the runtime calls it when the
    // owner is destroyed or its entity deactivated. No effect for no owner.
    void StopAll(ObjectId owner);

    bool IsRunning(TaskHandle handle) const;
    // The number of tasks held and not stopped.
    std::size_t Count() const { return count_; }

  private:
    struct Entry {
        std::uint64_t id = 0;
        Task::Handle root;  // none once the task has ended; the entry is swept later
        ObjectId owner;
        bool running = false;        // inside its own resumption
        bool stopRequested = false;  // stopped while running
        detail::TaskWaitKind kind = detail::TaskWaitKind::None;
        std::int64_t beginFrame = 0;
        double deadline = 0.0;  // Seconds: scaled time; RealSeconds: unscaled time
        const std::function<bool()>* condition = nullptr;
    };

    // Resumes the task of entries_[index] and deals with how it suspended.
    void Run(std::size_t index);
    bool WaitIsOver(std::size_t index);
    void Anchor(Entry& entry);
    void LogException(const Entry& entry, std::exception_ptr exception) const;
    void RequestStop(std::size_t index);
    void Destroy(std::size_t index);
    std::size_t Find(TaskHandle handle) const;
    void SweepIfIdle();
    static std::uint64_t OwnerKey(ObjectId owner) {
        return (std::uint64_t{owner.generation} << 32) | owner.index;
    }

    // Sorted by id (start order); ended entries stay as holes until no loop
    // walks the list, so that indices hold across re-entrant calls.
    std::vector<Entry> entries_;
    // Live tasks per owner, so that StopAll for an owner without tasks (most
    // of the components a destruction stops) costs one lookup, not a walk.
    std::unordered_map<std::uint64_t, std::size_t> owned_;
    TaskClock clock_;
    std::uint64_t lastId_ = 0;
    std::size_t count_ = 0;
    std::size_t holes_ = 0;
    int busy_ = 0;  // depth of walks over entries_ and of resumptions
    bool stepping_ = false;
    bool closing_ = false;
};

}  // namespace platform
