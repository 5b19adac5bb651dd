// The task scheduler.
//
// Each started task is one entry in a list kept in start order (ids only grow,
// and entries are appended). A task's coroutine may await other tasks; the
// chain's innermost coroutine is the one that waits, and the root promise
// records which one it is and what it waits for. After every resumption the
// scheduler copies that wait into the entry and anchors it to the clock, so
// that a Step walks the contiguous entries and touches a coroutine frame only
// to test a condition or to resume.
//
// Task bodies and the destructors run by destroying frames call back into the
// scheduler. So an entry is never erased while anything walks the list or a
// task runs: ending a task only empties its entry, and the holes are swept
// once the outermost call returns. A running task's own frame cannot be
// destroyed under it, so stopping it only marks it, and it is destroyed when
// it next suspends.

#include "platform/core/task_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/log.h"

namespace platform {
namespace {

using detail::TaskWaitKind;

// Rounding forgiven when a timed wait is compared with the clock, per second
// of wait (and at least this much in seconds).
constexpr double WAIT_TOLERANCE = 1e-6;

double Deadline(double start, float seconds) {
    const double duration = static_cast<double>(seconds);
    return start + duration - WAIT_TOLERANCE * std::max(1.0, duration);
}

// Keeps the list from being swept while the scope lasts.
class BusyScope {
  public:
    explicit BusyScope(int& busy) : busy_(busy) { ++busy_; }
    ~BusyScope() { --busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    int& busy_;
};

}  // namespace

TaskScheduler::~TaskScheduler() {
    closing_ = true;
    ++busy_;
    // Indexed: a destructor run here may still stop tasks.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].root) Destroy(i);
    }
}

TaskHandle TaskScheduler::Start(Task task, Object* owner) {
    if (!task) {
        Log::Error(EMPTY_TASK, owner);
        return {};
    }
    // A local's destructor may start a task while the scheduler is torn down;
    // `task` then destroys the frame unrun.
    if (closing_) return {};

    Entry entry;
    entry.id = ++lastId_;
    entry.root = task.Release();
    if (owner != nullptr) {
        entry.owner = owner->Id();
        ++owned_[OwnerKey(entry.owner)];
    }
    entries_.push_back(entry);
    ++count_;
    {
        BusyScope busy(busy_);
        Run(entries_.size() - 1);
    }
    SweepIfIdle();
    return TaskHandle{entry.id};
}

void TaskScheduler::Step(const TaskClock& clock) {
    if (stepping_) {
        Log::Error(NESTED_STEP);
        return;
    }
    clock_ = clock;
    stepping_ = true;
    {
        BusyScope busy(busy_);
        // Tasks started from here on ran to their first wait already.
        const std::size_t started = entries_.size();
        for (std::size_t i = 0; i < started; ++i) {
            if (!entries_[i].root) continue;
            const ObjectId owner = entries_[i].owner;
            if (owner.index != 0 && !Object::IsAlive(owner)) {
                Destroy(i);
                continue;
            }
            if (WaitIsOver(i)) Run(i);
        }
    }
    stepping_ = false;
    SweepIfIdle();
}

void TaskScheduler::Stop(TaskHandle handle) {
    const std::size_t index = Find(handle);
    if (index == entries_.size()) return;
    {
        BusyScope busy(busy_);
        RequestStop(index);
    }
    SweepIfIdle();
}

void TaskScheduler::StopAll(ObjectId owner) {
    if (owner.index == 0 || !owned_.contains(OwnerKey(owner))) return;
    {
        BusyScope busy(busy_);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].root && entries_[i].owner == owner) RequestStop(i);
        }
    }
    SweepIfIdle();
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    const std::size_t index = Find(handle);
    return index != entries_.size() && !entries_[index].stopRequested;
}

void TaskScheduler::Run(std::size_t index) {
    Task::Handle root = entries_[index].root;
    Task::promise_type& promise = root.promise();
    const Task::Handle leaf = promise.leaf ? promise.leaf : root;
    promise.wait = {};
    entries_[index].running = true;
    leaf.resume();
    // The body may have started tasks: entries_ may have moved.
    Entry& entry = entries_[index];
    entry.running = false;
    if (root.done()) {
        if (promise.exception) LogException(entry, std::exchange(promise.exception, nullptr));
        Destroy(index);
    } else if (entry.stopRequested) {
        Destroy(index);
    } else {
        Anchor(entry);
        if ((entry.kind == TaskWaitKind::Until || entry.kind == TaskWaitKind::WhileTrue) &&
            !*entry.condition) {
            Log::Error(EMPTY_CONDITION, Object::Find(entry.owner));
            Destroy(index);
        }
    }
}

void TaskScheduler::Anchor(Entry& entry) {
    const detail::TaskWait& wait = entry.root.promise().wait;
    entry.kind = wait.kind;
    entry.beginFrame = clock_.frame;
    entry.condition = wait.condition;
    switch (wait.kind) {
        case TaskWaitKind::Seconds:
            entry.deadline = Deadline(clock_.scaledTime, wait.seconds);
            break;
        case TaskWaitKind::RealSeconds:
            entry.deadline = Deadline(clock_.unscaledTime, wait.seconds);
            break;
        default:
            entry.deadline = 0.0;
            break;
    }
}

bool TaskScheduler::WaitIsOver(std::size_t index) {
    const Entry& entry = entries_[index];
    if (clock_.frame <= entry.beginFrame) return false;
    switch (entry.kind) {
        case TaskWaitKind::NextFrame:
            return true;
        case TaskWaitKind::Seconds:
            return clock_.scaledTime >= entry.deadline;
        case TaskWaitKind::RealSeconds:
            return clock_.unscaledTime >= entry.deadline;
        case TaskWaitKind::Until:
        case TaskWaitKind::WhileTrue:
            break;
        case TaskWaitKind::None:
            return true;  // unreachable: only the waits suspend a task
    }
    // The condition is part of the task: it may stop tasks (itself included) or
    // raise, and is dealt with as the body would be.
    const bool until = entry.kind == TaskWaitKind::Until;
    const std::function<bool()>& condition = *entry.condition;
    bool result = false;
    entries_[index].running = true;
    try {
        result = condition();
    } catch (...) {
        entries_[index].running = false;
        LogException(entries_[index], std::current_exception());
        Destroy(index);
        return false;
    }
    Entry& after = entries_[index];
    after.running = false;
    if (after.stopRequested) {
        Destroy(index);
        return false;
    }
    return result == until;
}

void TaskScheduler::LogException(const Entry& entry, std::exception_ptr exception) const {
    std::string text;
    try {
        std::rethrow_exception(std::move(exception));
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = UNKNOWN_EXCEPTION;
    }
    Log::Error(text, Object::Find(entry.owner));
}

void TaskScheduler::RequestStop(std::size_t index) {
    Entry& entry = entries_[index];
    if (!entry.root || entry.stopRequested) return;
    if (entry.running) {
        entry.stopRequested = true;
        --count_;
    } else {
        Destroy(index);
    }
}

void TaskScheduler::Destroy(std::size_t index) {
    Entry& entry = entries_[index];
    if (!entry.stopRequested) --count_;
    entry.stopRequested = true;  // IsRunning of the emptied entry stays false
    const Task::Handle root = std::exchange(entry.root, {});
    ++holes_;
    if (root && entry.owner.index != 0) {
        const auto owned = owned_.find(OwnerKey(entry.owner));
        if (owned != owned_.end() && --owned->second == 0) owned_.erase(owned);
    }
    // Last: the destructors it runs may call back into the scheduler.
    root.destroy();
}

std::size_t TaskScheduler::Find(TaskHandle handle) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), handle.id,
                                     [](const Entry& e, std::uint64_t id) { return e.id < id; });
    if (it == entries_.end() || it->id != handle.id || !it->root) return entries_.size();
    return static_cast<std::size_t>(it - entries_.begin());
}

void TaskScheduler::SweepIfIdle() {
    if (busy_ != 0 || holes_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.root; });
    holes_ = 0;
}

}  // namespace platform
