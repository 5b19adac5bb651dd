// Cost of the task phase. Each figure is per task and per Step; BM_BareResume
// is the bare cost of resuming a coroutine, which a Step that resumes every task
// cannot avoid, so BM_StepResumeAll / BM_BareResume is the scheduler's
// overhead. The phase must not allocate: a benchmark that sees an allocation
// inside its timed loop fails.

#include "platform/core/task_scheduler.h"

#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace {
std::size_t allocations = 0;
}  // namespace

// Not inlined, like the deletes below: the compiler would see a malloc()
// pointer given to operator delete (or the reverse) and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using platform::NextFrame;
using platform::Object;
using platform::Seconds;
using platform::Task;
using platform::TaskClock;
using platform::TaskScheduler;
using platform::Until;

struct Owner : Object {};

Task WaitLong() {
    co_await Seconds{1e9f};
}

Task EveryFrame() {
    for (;;)
        co_await NextFrame{};
}

Task UntilFlag(const bool* flag) {
    co_await Until{[flag] { return *flag; }};
}

template <class Make>
void RunSteps(benchmark::State& state, Make make) {
    const auto count = static_cast<int>(state.range(0));
    Owner owner;
    TaskScheduler tasks;
    for (int i = 0; i < count; ++i)
        tasks.Start(make(), &owner);
    TaskClock clock;
    const std::size_t before = allocations;
    for (auto _ : state) {
        ++clock.frame;
        clock.scaledTime += 0.02;
        clock.unscaledTime += 0.02;
        tasks.Step(clock);
    }
    const std::size_t allocated = allocations - before;
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocs_per_step"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    if (allocated != 0) state.SkipWithError("the task phase allocated");
}

void BM_StepWaiting(benchmark::State& state) {
    RunSteps(state, [] { return WaitLong(); });
}

void BM_StepResumeAll(benchmark::State& state) {
    RunSteps(state, [] { return EveryFrame(); });
}

void BM_StepUntil(benchmark::State& state) {
    static const bool never = false;
    RunSteps(state, [] { return UntilFlag(&never); });
}

// A coroutine with nothing but a suspension point.
struct Bare {
    struct promise_type {
        Bare get_return_object() {
            return Bare{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

Bare BareLoop() {
    for (;;)
        co_await std::suspend_always{};
}

void BM_BareResume(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::coroutine_handle<Bare::promise_type>> handles;
    for (std::size_t i = 0; i < count; ++i)
        handles.push_back(BareLoop().handle);
    for (auto _ : state) {
        for (auto handle : handles)
            handle.resume();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (auto handle : handles)
        handle.destroy();
}

BENCHMARK(BM_BareResume)->Arg(1000);
BENCHMARK(BM_StepResumeAll)->Arg(1000);
BENCHMARK(BM_StepWaiting)->Arg(1000);
BENCHMARK(BM_StepUntil)->Arg(1000);

}  // namespace
