// Loading a scene of 1,000 / 10,000 / 100,000 entities up to its first frame.
//
// Each entity has a position, a rotation, a SphereCollider and one component
// with a few designer fields, and stands at a random place on a square whose
// side grows with the square root of the count (a constant density, as in a
// larger level). Timed: building the scene from its parsed text (creation and
// enable hooks, the colliders' registration), the first frame and the first
// physics step, which hands every collider to the backend; the text is parsed
// as part of the load (its parse alone is timed by bench_content_load).
// Reported per entity: the time of loading the scene again
// ("us_per_entity", target: at 100,000 within 1.3x of that at 10,000), the heap
// in use after the first step ("bytes_per_entity", from malloc's own
// statistics and the runtime's pool), the kernel's part, and the same for the
// first load of the size in the process ("first_load_*"); beside them, the
// sizes of the objects an entity makes.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "platform/content/content_library.h"
#include "platform/core/log.h"
#include "platform/core/memory_pool.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/json/json_reader.h"
#include "platform/math/random.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/sphere_collider.h"

namespace {

using namespace platform;

struct Walker : Component {
    float speed = 1.0f;
    Vector3 direction;
    int rank = 0;
    static void Describe(TypeBuilder& t) {
        t.Field("speed", &Walker::speed)
            .Field("direction", &Walker::direction)
            .Field("rank", &Walker::rank);
    }
};

// `grid`: on a square grid row by row, as a generated level lists them;
// otherwise at random places.
std::string SceneText(int entities, bool grid) {
    Random random(3);
    const float side = std::sqrt(static_cast<float>(entities)) * 3.0f;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(entities))));
    std::string t = "{\"entities\": [\n";
    char line[512];
    for (int i = 0; i < entities; ++i) {
        std::snprintf(line, sizeof line,
                      "%s{\"id\": %d, \"name\": \"e%d\", \"position\": [%.3f, 0.5, %.3f], "
                      "\"rotation\": [0, %d, 0], \"components\": [{\"type\": \"SphereCollider\", "
                      "\"fields\": {\"radius\": 0.5}}, {\"type\": \"Walker\", \"fields\": "
                      "{\"speed\": 2.5, \"direction\": [0, 0, 1], \"rank\": %d}}]}",
                      i > 0 ? ",\n" : "", i, i,
                      grid ? 3.0 * (i % columns) : static_cast<double>(random.Range(0.0f, side)),
                      grid ? 3.0 * (i / columns) : static_cast<double>(random.Range(0.0f, side)),
                      i % 360, i % 7);
        t += line;
    }
    t += "\n]}\n";
    return t;
}

// What one load to the first step cost.
struct LoadCost {
    double seconds = 0.0;
    double bytes = 0.0;  // heap and pool in use after it
    double faults = 0.0;
    double systemSeconds = 0.0;
};

LoadCost LoadOnce(const std::string& text, int entities) {
    const auto usage = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u;
    };
    const auto seconds_of = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    const std::size_t before = mallinfo2().uordblks + detail::PoolBytesInUse();
    auto world = std::make_unique<World>();
    ContentLibrary& library = ContentLibrary::Of(*world);
    Physics& physics = Physics::Of(*world);
    const rusage usageBefore = usage();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = library.BuildSceneFromText("bench.json", text);
    world->Step(1.0 / 60.0);  // the physics step runs at its end
    const auto end = std::chrono::steady_clock::now();
    const rusage usageAfter = usage();
    if (!ok || physics.ColliderCount() != static_cast<std::size_t>(entities)) std::abort();
    LoadCost cost;
    cost.seconds = std::chrono::duration<double>(end - start).count();
    cost.faults = static_cast<double>(usageAfter.ru_minflt - usageBefore.ru_minflt);
    cost.systemSeconds = seconds_of(usageAfter.ru_stime) - seconds_of(usageBefore.ru_stime);
    cost.bytes = static_cast<double>(mallinfo2().uordblks + detail::PoolBytesInUse() - before);
    return cost;  // the world's teardown is not timed
}

void Load(benchmark::State& state, bool grid) {
    const int entities = static_cast<int>(state.range(0));
    RegisterPhysicsTypes();
    TypeRegistry::Register<Walker>();
    const std::string text = SceneText(entities, grid);
    CaptureLogSink quiet;
    // The first load of a size touches memory the process has not used yet
    // (in a virtual machine, often memory the machine has not used since it
    // started); the timed loads are the same scene loaded again, as a level
    // is after each defeat.
    const LoadCost first = LoadOnce(text, entities);
    LoadCost sum;
    for (auto _ : state) {
        const LoadCost cost = LoadOnce(text, entities);
        state.SetIterationTime(cost.seconds);
        sum.seconds += cost.seconds;
        sum.bytes += cost.bytes;
        sum.faults += cost.faults;
        sum.systemSeconds += cost.systemSeconds;
    }
    const double n = static_cast<double>(state.iterations()) * entities;
    state.counters["us_per_entity"] = 1e6 * sum.seconds / n;
    state.counters["bytes_per_entity"] = sum.bytes / n;
    // The kernel's share: page faults on fresh memory, and the time spent in them.
    state.counters["page_faults_per_entity"] = sum.faults / n;
    state.counters["system_share"] = sum.systemSeconds / sum.seconds;
    state.counters["first_load_us_per_entity"] = 1e6 * first.seconds / entities;
    state.counters["first_load_page_faults_per_entity"] = first.faults / entities;
    state.counters["first_load_system_share"] = first.systemSeconds / first.seconds;
}

void BM_SceneLoad(benchmark::State& state) {
    Load(state, false);
}
// The same entities on a grid, listed row by row.
void BM_SceneLoadGrid(benchmark::State& state) {
    Load(state, true);
}
// Sizes with the iterations that keep each a second or two.
void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("entities")->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SceneLoad)->Apply(Sizes)->Arg(1000)->Iterations(20);
BENCHMARK(BM_SceneLoad)->Apply(Sizes)->Arg(10000)->Iterations(5);
BENCHMARK(BM_SceneLoad)->Apply(Sizes)->Arg(100000)->Iterations(2);
BENCHMARK(BM_SceneLoadGrid)->Apply(Sizes)->Arg(1000)->Iterations(20);
BENCHMARK(BM_SceneLoadGrid)->Apply(Sizes)->Arg(10000)->Iterations(5);
BENCHMARK(BM_SceneLoadGrid)->Apply(Sizes)->Arg(100000)->Iterations(2);

// Where an entity's bytes go: the objects each one makes, by size.
void BM_EntityFootprint(benchmark::State& state) {
    for (auto _ : state) {
    }
    state.counters["Entity"] = sizeof(Entity);
    state.counters["Transform"] = sizeof(Transform);
    state.counters["SphereCollider"] = sizeof(SphereCollider);
    state.counters["Walker"] = sizeof(Walker);
    state.counters["ColliderProxy"] = sizeof(detail::ColliderProxy);
    state.counters["btCollisionObject"] = sizeof(btCollisionObject);
    state.counters["btSphereShape"] = sizeof(btSphereShape);
    state.counters["TreeEntry"] = sizeof(detail::TreeEntry);  // Bullet's entry, with ours
    state.counters["btDbvtNode"] = sizeof(btDbvtNode);
}
BENCHMARK(BM_EntityFootprint)->Iterations(1);

}  // namespace
