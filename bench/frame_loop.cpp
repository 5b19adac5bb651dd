// Frame-loop overhead against a plain loop of virtual calls over the same
// components, component lookup by type, and the existence test of a reference.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/world.h"

namespace platform {
namespace {

struct Empty : Component {
    void OnUpdate() override { benchmark::ClobberMemory(); }
};

constexpr int COMPONENTS = 10000;

void BM_FrameLoop_10000EmptyUpdates(benchmark::State& state) {
    World world;
    for (int i = 0; i < COMPONENTS; ++i)
        world.CreateEntity("e").AddComponent<Empty>();
    world.Step(0.02);  // starts
    for (auto _ : state)
        world.Step(0.02);
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
}
BENCHMARK(BM_FrameLoop_10000EmptyUpdates);

// The same components, called through a plain vector of base pointers.
void BM_PlainVirtualLoop_10000(benchmark::State& state) {
    World world;
    std::vector<Component*> components;
    for (int i = 0; i < COMPONENTS; ++i)
        components.push_back(&world.CreateEntity("e").AddComponent<Empty>());
    for (auto _ : state)
        for (Component* c : components)
            c->OnUpdate();
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
}
BENCHMARK(BM_PlainVirtualLoop_10000);

template <int N>
struct Slot : Component {};
struct Wanted : Component {};

void BM_GetComponent_8Components(benchmark::State& state) {
    World world;
    Entity& e = world.CreateEntity("e");
    e.AddComponent<Slot<1>>();
    e.AddComponent<Slot<2>>();
    e.AddComponent<Slot<3>>();
    e.AddComponent<Slot<4>>();
    e.AddComponent<Slot<5>>();
    e.AddComponent<Slot<6>>();
    e.AddComponent<Wanted>();  // 8th with the transform
    for (auto _ : state)
        benchmark::DoNotOptimize(e.GetComponent<Wanted>());
}
BENCHMARK(BM_GetComponent_8Components);

void BM_RefExists(benchmark::State& state) {
    World world;
    Ref<Entity> ref(world.CreateEntity("e"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ref);
        benchmark::DoNotOptimize(static_cast<bool>(ref));
    }
}
BENCHMARK(BM_RefExists);

}  // namespace
}  // namespace platform
