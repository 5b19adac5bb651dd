// Loading a scene file of 10,000 entities.
//
// The figure that matters is the cost per entity beyond parsing the text: the
// loader walks the parsed tree, creates each entity, its transform and its
// component, and reads the fields (a reference among them) through
// reflection. BM_ParseOnly times the bare parse of the same text, BM_LoadScene
// parse plus build; BM_LoadRatio runs both alternately and reports the build
// cost per entity ("build_us_per_entity", target under 5) beside the parse
// cost per entity.
//
// The scene: 1,000 roots with 9 children each; every entity has a position,
// a rotation and one component with a float, a vector, a string, an enum-free
// int and a reference to its root.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/content/content_library.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/json/json_reader.h"

namespace {

using namespace platform;

constexpr int ROOTS = 1000;
constexpr int CHILDREN = 9;
constexpr int ENTITIES = ROOTS * (1 + CHILDREN);

struct Marker : Component {
    float speed = 1.0f;
    Vector3 direction;
    std::string label;
    int rank = 0;
    Ref<Entity> root;
    static void Describe(TypeBuilder& t) {
        t.Field("speed", &Marker::speed)
            .Field("direction", &Marker::direction)
            .Field("label", &Marker::label)
            .Field("rank", &Marker::rank)
            .Field("root", &Marker::root);
    }
};

std::string EntityText(int id, int root, bool withChildren) {
    std::string text = "{\"id\": " + std::to_string(id) + ", \"name\": \"e" + std::to_string(id) +
                       "\", \"position\": [" + std::to_string(id % 17) + ", 0.5, " +
                       std::to_string(id % 13) + "], \"rotation\": [0, " +
                       std::to_string(id % 360) +
                       ", 0], \"components\": [{\"type\": \"Marker\", \"fields\": {\"speed\": 2.5, "
                       "\"direction\": [0, 0, 1], \"label\": \"marker " +
                       std::to_string(id) + "\", \"rank\": " + std::to_string(id % 7) +
                       ", \"root\": {\"entity\": " + std::to_string(root) + "}}}]";
    if (withChildren) {
        text += ", \"children\": [";
        for (int c = 1; c <= CHILDREN; ++c) {
            if (c > 1) text += ", ";
            text += EntityText(id + c, id, false);
        }
        text += "]";
    }
    text += "}";
    return text;
}

const std::string& SceneText() {
    static const std::string text = [] {
        std::string t = "{\"entities\": [\n";
        for (int r = 0; r < ROOTS; ++r) {
            if (r > 0) t += ",\n";
            t += EntityText(r * (1 + CHILDREN), r * (1 + CHILDREN), true);
        }
        t += "\n]}\n";
        return t;
    }();
    return text;
}

double ParseSeconds() {
    const auto start = std::chrono::steady_clock::now();
    JsonParseResult parsed = JsonReader::Parse(SceneText());
    benchmark::DoNotOptimize(parsed);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double LoadSeconds() {
    auto world = std::make_unique<World>();
    ContentLibrary& library = ContentLibrary::Of(*world);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = library.BuildSceneFromText("bench.json", SceneText());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok || !library.Report().Empty() || world->AllEntities().size() != ENTITIES) std::abort();
    return seconds;  // the world's teardown is not timed
}

void BM_ParseOnly(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(ParseSeconds());
    state.counters["bytes"] = static_cast<double>(SceneText().size());
}
BENCHMARK(BM_ParseOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadScene(benchmark::State& state) {
    TypeRegistry::Register<Marker>();
    for (auto _ : state)
        state.SetIterationTime(LoadSeconds());
    state.counters["entities"] = ENTITIES;
}
BENCHMARK(BM_LoadScene)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadRatio(benchmark::State& state) {
    TypeRegistry::Register<Marker>();
    double parse = 0;
    double load = 0;
    for (auto _ : state) {
        const double p = ParseSeconds();
        const double l = LoadSeconds();
        parse += p;
        load += l;
        state.SetIterationTime(l);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["parse_us_per_entity"] = parse / n / ENTITIES * 1e6;
    state.counters["build_us_per_entity"] = (load - parse) / n / ENTITIES * 1e6;
}
BENCHMARK(BM_LoadRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
