// Cost of raising an Event<int> with 1 to 8 listeners, beside the bare cost of
// the calls it makes: the same listeners called through a plain array of
// pointers (one virtual call each) and through std::function. The listener
// bodies are out of line in every case, so the ratio is the event's overhead.

#include "platform/core/event.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace {

using platform::Connection;
using platform::Event;
using platform::Object;

struct Listener {
    virtual ~Listener() = default;
    virtual void OnValue(int value) = 0;
};

struct Counter final : Listener {
    [[gnu::noinline]] void OnValue(int value) override { total += value; }
    long total = 0;
};

// Deriving from Object as well as Listener is the one difference from Counter, so the two
// BM_EventMethods runs differ just in the kind of target.
struct CounterObject final : Listener, Object {
    [[gnu::noinline]] void OnValue(int value) override { total += value; }
    long total = 0;
};

// Both lambda benchmarks call this function, so they differ in what stores and calls the lambda,
// not in the work done.
[[gnu::noinline]] void AddTo(long& total, int value) {
    total += value;
}

// Makes as many listeners as the benchmark's argument asks for. Each has its own allocation, so
// its address holds while the vector grows and is returned, and pointers or subscriptions taken
// later stay valid as long as the vector lives.
template <class T>
std::vector<std::unique_ptr<T>> MakeListeners(benchmark::State& state) {
    std::vector<std::unique_ptr<T>> listeners;
    for (int i = 0; i < state.range(0); ++i)
        listeners.push_back(std::make_unique<T>());
    return listeners;
}

void BM_BareVirtualCalls(benchmark::State& state) {
    auto owned = MakeListeners<Counter>(state);
    std::vector<Listener*> listeners;
    for (auto& l : owned)
        listeners.push_back(l.get());
    int value = 1;
    for (auto _ : state) {
        // Makes the compiler treat value as unknown, so it can't build the constant 1 into the
        // calls.
        benchmark::DoNotOptimize(value);
        for (Listener* l : listeners)
            l->OnValue(value);
        // Forces the totals out to memory in each round, so the additions can't be dropped or
        // merged across rounds.
        benchmark::ClobberMemory();
    }
    // Counts one item per listener call: 1,000 rounds with 8 listeners are 8,000 items, so item
    // rates compare across listener counts.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareStdFunctionCalls(benchmark::State& state) {
    // Sized before the lambdas take references to its elements; growing it later could leave them
    // dangling.
    std::vector<long> totals(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(int)>> listeners;
    for (long& total : totals)
        listeners.emplace_back([&total](int v) { AddTo(total, v); });
    int value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        for (auto& l : listeners)
            l(value);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class T>
void BM_EventMethods(benchmark::State& state) {
    // Declared before the event and so destroyed after it: the targets outlive the event that
    // calls them.
    auto listeners = MakeListeners<T>(state);
    Event<int> event;
    for (auto& l : listeners)
        event.Subscribe(static_cast<Listener&>(*l), &Listener::OnValue);
    int value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        event.Invoke(value);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EventLambdas(benchmark::State& state) {
    std::vector<long> totals(static_cast<std::size_t>(state.range(0)));
    Event<int> event;
    std::vector<Connection> connections;
    for (long& total : totals)
        connections.push_back(event.Subscribe([&total](int v) { AddTo(total, v); }));
    int value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        event.Invoke(value);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The fixed cost of Invoke with nothing subscribed. There are no listener calls to count, so it
// sets no item rate.
void BM_EventNoListeners(benchmark::State& state) {
    Event<int> event;
    int value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        event.Invoke(value);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_BareVirtualCalls)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
BENCHMARK(BM_BareStdFunctionCalls)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
// Non-Object targets: the caller guarantees their lifetime.
BENCHMARK(BM_EventMethods<Counter>)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
// Object targets: each call first checks that the object lives.
BENCHMARK(BM_EventMethods<CounterObject>)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
BENCHMARK(BM_EventLambdas)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
BENCHMARK(BM_EventNoListeners);

}  // namespace
