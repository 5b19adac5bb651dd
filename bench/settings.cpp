// The settings subsystem's per-frame and per-load costs beside the bare work
// they need, in the same run.
//
//   BM_FaderFrame           one ScreenFader step and GUI pass (target: under 100 ns)
//   BM_BareGuiTexture       the GUI texture draw alone, as the fader makes it
//   BM_RemoverReapply       MorselRemover's re-application after a scene load: the
//                           search over 20,000 entities for its 1,000 marked ones,
//                           and showing them (target: within 2x of the bare walk)
//   BM_BareActiveWalk       the walk over the scene's active entities that the search
//                           needs: every entity, its activity, a component lookup
//
// The fader's hooks are called directly; every 1,024 calls one world frame
// passes (inside the timing, about 1 ns a call) so that the GUI's per-frame
// list starts afresh as it does in a game.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/gui.h"
#include "platform/render/texture2d.h"
#include "platform/storage/memory_preference_store.h"
#include "settings/morsel_remover.h"
#include "settings/removable_object.h"
#include "settings/screen_fader.h"

namespace {

using platform::Entity;
using platform::World;
using settings::RemovableObject;

constexpr int FRAME_EVERY = 1024;

void BM_FaderFrame(benchmark::State& state) {
    World world;
    settings::ScreenFader& fader =
        world.CreateEntity("fader").AddComponent<settings::ScreenFader>();
    fader.fadeSpeed = 0.5f;
    int calls = 0;
    for (auto _ : state) {
        fader.OnUpdate();
        fader.OnGui();
        if (++calls == FRAME_EVERY) {
            calls = 0;
            fader.fadeBalance = 0.0f;
            fader.fadeState = settings::ScreenFader::FadeState::In;
            world.Step(1.0 / 60.0);
        }
    }
}
BENCHMARK(BM_FaderFrame);

void BM_BareGuiTexture(benchmark::State& state) {
    World world;
    platform::Texture2D texture(1, 1, "black");
    const platform::Ref<platform::Texture2D> ref(texture);
    int calls = 0;
    for (auto _ : state) {
        platform::Gui::DrawTexture(platform::Rect(0, 0, 1280, 720), ref);
        if (++calls == FRAME_EVERY) {
            calls = 0;
            world.Step(1.0 / 60.0);
        }
    }
}
BENCHMARK(BM_BareGuiTexture);

struct Filler : platform::Component {};

// 20,000 entities, every 20th marked as decorative; each carries one other
// component so that the walk looks past something.
void Populate(World& world) {
    for (int i = 0; i < 20000; ++i) {
        Entity& e = world.CreateEntity("e");
        e.AddComponent<Filler>();
        if (i % 20 == 0) e.AddComponent<RemovableObject>();
    }
}

void BM_RemoverReapply(benchmark::State& state) {
    platform::MemoryPreferenceStore store;
    platform::PreferenceStore::SetCurrent(&store);
    {
        World world;
        Populate(world);
        world.CreateEntity("remover").AddComponent<settings::MorselRemover>();
        const platform::Scene& scene = world.ActiveScene();
        for (auto _ : state)
            world.SceneLoaded().Invoke(scene);
        const settings::MorselRemover* remover = settings::MorselRemover::Instance();
        if (remover != nullptr && remover->ObjectsToRemove())
            state.counters["found"] = static_cast<double>(remover->ObjectsToRemove()->size());
    }
    platform::PreferenceStore::SetCurrent(nullptr);
}
BENCHMARK(BM_RemoverReapply)->Unit(benchmark::kMicrosecond);

void BM_BareActiveWalk(benchmark::State& state) {
    World world;
    Populate(world);
    std::vector<RemovableObject*> found;
    for (auto _ : state) {
        found.clear();
        for (Entity* e : world.AllEntities())
            if (e->ActiveInHierarchy())
                if (RemovableObject* marked = e->GetComponent<RemovableObject>())
                    found.push_back(marked);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_BareActiveWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
