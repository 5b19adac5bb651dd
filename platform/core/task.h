#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// A resumable task: the return type of a coroutine that waits on frames, time
// or conditions.
//
//     Task Fire(Ref<Light> light) {
//         light->SetEnabled(true);
//         co_await Seconds{0.1f};
//         light->SetEnabled(false);
//     }
//
// A Task does nothing until it is handed to TaskScheduler::Start (or awaited by
// another task); it owns its coroutine frame until then, and destroying an
// unstarted Task destroys the frame without running any of the body.
//
// Contract: the frame keeps copies of the parameters, not of what they refer
// to. Take parameters by value (Ref<T>, ids, numbers); a lambda coroutine's
// captures live in the lambda object, which is gone long before the task
// resumes, so write tasks as member or free functions instead.
class Task {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // True while this object holds a coroutine frame.
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // `co_await Other();` runs the inner task at once, up to its first wait, and
    // resumes the outer task as soon as the inner one ends, in the same task
    // phase. An exception escaping the inner task is raised again in the outer
    // one at the co_await.
    class Awaiter;
    Awaiter operator co_await() && noexcept;

  private:
    friend class TaskScheduler;
    explicit Task(Handle handle) : handle_(handle) {}
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

// Waits for `seconds` of scaled time (frame time x time scale). The wait ends
// at the first later frame whose scaled time reaches the time at which the wait
// began plus `seconds`; a wait of 0 or less ends at the next frame. With a time
// scale of 0 a wait of positive length does not end.
struct Seconds {
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Task::Handle task) const noexcept;
    void await_resume() const noexcept {}
};

// Like Seconds, in unscaled time: it ends whatever the time scale.
struct RealSeconds {
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Task::Handle task) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the task phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Task::Handle task) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until `condition` returns true. It is tested once per frame in the task
// phase, first in the next frame (never at the co_await itself), and the task
// resumes in the phase that finds it true. An empty condition is logged as an
// error and ends the task.
struct Until {
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Task::Handle task) const noexcept;
    void await_resume() const noexcept {}
};

// Waits while `condition` returns true: Until with the test inverted.
struct WhileTrue {
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Task::Handle task) const noexcept;
    void await_resume() const noexcept {}
};

namespace detail {

enum class TaskWaitKind : std::uint8_t { None, NextFrame, Seconds, RealSeconds, Until, WhileTrue };

// What the innermost running coroutine of a task waits for, as the awaitable
// left it; the scheduler anchors it to the clock when the task suspends.
struct TaskWait {
    TaskWaitKind kind = TaskWaitKind::None;
    float seconds = 0.0f;
    // Points into the waiting coroutine's frame, which outlives the wait.
    const std::function<bool()>* condition = nullptr;
};

template <class A>
concept TaskAwaitable =
    std::same_as<A, Seconds> || std::same_as<A, RealSeconds> || std::same_as<A, NextFrame> ||
    std::same_as<A, Until> || std::same_as<A, WhileTrue> || std::same_as<A, Task>;

}  // namespace detail

struct Task::promise_type {
    Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) const noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    // Only the waits above can suspend a task: any other awaitable would stop it
    // without telling the scheduler when to resume it.
    template <class A>
    requires detail::TaskAwaitable<std::remove_cvref_t<A>> A && await_transform(A&& awaitable)
    const noexcept { return std::forward<A>(awaitable); }

    // A task awaiting another forms a chain; the outermost promise (the root)
    // holds the chain's state, since only its innermost coroutine can wait.
    promise_type* root = this;
    Handle parent;          // the coroutine awaiting this one, if any
    Handle leaf;            // root only: the coroutine that waits; none means the root
    detail::TaskWait wait;  // root only
    std::exception_ptr exception;
};

class Task::Awaiter {
  public:
    explicit Awaiter(Handle inner) : inner_(inner) {}
    bool await_ready() const noexcept { return !inner_ || inner_.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) const noexcept;
    void await_resume() const;

  private:
    Handle inner_;
};

inline Task::Awaiter Task::operator co_await() && noexcept {
    return Awaiter(handle_);
}

namespace detail {
inline void SetTaskWait(Task::Handle task, TaskWaitKind kind, float seconds,
                        const std::function<bool()>* condition) noexcept {
    task.promise().root->wait = TaskWait{kind, seconds, condition};
}
}  // namespace detail

inline void Seconds::await_suspend(Task::Handle task) const noexcept {
    detail::SetTaskWait(task, detail::TaskWaitKind::Seconds, seconds, nullptr);
}
inline void RealSeconds::await_suspend(Task::Handle task) const noexcept {
    detail::SetTaskWait(task, detail::TaskWaitKind::RealSeconds, seconds, nullptr);
}
inline void NextFrame::await_suspend(Task::Handle task) const noexcept {
    detail::SetTaskWait(task, detail::TaskWaitKind::NextFrame, 0.0f, nullptr);
}
inline void Until::await_suspend(Task::Handle task) const noexcept {
    detail::SetTaskWait(task, detail::TaskWaitKind::Until, 0.0f, &condition);
}
inline void WhileTrue::await_suspend(Task::Handle task) const noexcept {
    detail::SetTaskWait(task, detail::TaskWaitKind::WhileTrue, 0.0f, &condition);
}

}  // namespace platform
