// The layout customizer's costs against the bare work they must do.
//
//   BM_LoadRatio   the customizer's LoadSetup in a scene of 50 customizable
//                  controls with a saved setup (one preference read, the parse,
//                  every control placed and faded), beside the bare work: one
//                  preference read and a parse of the same text, into our node
//                  tree ("bare") and into RapidJSON's document ("bare_rapidjson",
//                  ratio "ratio_rapidjson"). Target: within 2x.
//   BM_ApplyRatio  ApplyModifications with 50 controls and the end-of-frame
//                  commit of the SQLite store, beside serializing the same setup,
//                  one preference write and the commit. Target: within 2x.
//   BM_MarkDrag    one drag event on a mark (the mark input's hook to the Move
//                  of mark and control), control and customizer in canvases of
//                  different scale factors. Target: under 2 us.
// The ratio benchmarks time the two sides alternately, so that a busy machine
// weighs on both alike, and report ours / bare as the counter "ratio".

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "layout_customizer/layout_customizer_types.h"
#include "layout_customizer/layout_setup_data.h"
#include "layout_customizer/qx_layout_customizer.h"
#include "layout_customizer/qx_layout_customizer_settings.h"
#include "layout_customizer/qx_layout_mark.h"
#include "layout_customizer/qx_mark_input.h"
#include "layout_customizer/qx_modifiable_layout.h"
#include "platform/core/application.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/json/json_reader.h"
#include "platform/storage/sqlite_preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace {

using namespace layout_customizer;
using platform::Entity;
using platform::UiRect;
using platform::Vector2;
using Clock = std::chrono::steady_clock;

constexpr int CONTROLS = 50;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A scene of CONTROLS controls on a 10 x 5 grid (none overlapping, all on
// screen) in a canvas of scale factor 1.5, and the customizer with its mark
// template in a canvas of scale factor 1; preferences in a SQLite file.
class Scene {
  public:
    Scene() {
        platform::Log::SetConsoleMuted(true);
        platform::Application::SetProductName("Bench");
        folder_ =
            std::filesystem::temp_directory_path() / ("layout-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        store = std::make_unique<platform::SqlitePreferenceStore>(folder_ / "prefs.db");
        platform::PreferenceStore::SetCurrent(store.get());
        RegisterLayoutCustomizerTypes();
        platform::Assets::Register("LayoutCustomizerSettings",
                                   std::make_shared<qx_LayoutCustomizerSettings>());
        qx_LayoutCustomizerSettings::ResetCache();

        platform::Canvas& controlCanvas = MakeCanvas("Controls", 1.5f);
        platform::Canvas& editor = MakeCanvas("Editor", 1.0f);
        Entity& markTemplate = world.CreateTemplate<UiRect>("Mark");
        qx_LayoutMark& mark = markTemplate.AddComponent<qx_LayoutMark>();
        markTemplate.AddComponent<qx_MarkInput>().layoutMark = mark;

        // The saved setup: every control moved a little.
        LayoutSetupData saved;
        for (int i = 0; i < CONTROLS; ++i) {
            auto record = std::make_shared<LayoutRectData>();
            record->AnchorPosition = Grid(i) + Vector2(3, 2);
            record->SizeDelta = {70, 70};
            record->AnchorMin = record->AnchorMax = record->Pivot = {0.5f, 0.5f};
            record->Opacity = 0.8f;
            saved.AddData("control-" + std::to_string(i), record);
        }
        LayoutSetupData::SaveFor("default", saved);
        store->Save();

        for (int i = 0; i < CONTROLS; ++i) {
            UiRect& rect = MakeRect("Control " + std::to_string(i), controlCanvas.GetTransform());
            rect.SetSizeDelta({60, 60});
            rect.SetAnchoredPosition(Grid(i));
            rect.GetEntity().SetActive(false);
            qx_ModifiableLayout& control = rect.GetEntity().AddComponent<qx_ModifiableLayout>();
            control.layoutKey = "control-" + std::to_string(i);
            rect.GetEntity().SetActive(true);
            this->controls.push_back(&control);
        }
        UiRect& root = MakeRect("Layout Customizer", editor.GetTransform());
        root.GetEntity().SetActive(false);
        customizer = &root.GetEntity().AddComponent<qx_LayoutCustomizer>();
        customizer->markUITemplate = mark;
        customizer->marksPanel = MakeRect("Marks Panel", root);
        root.GetEntity().SetActive(true);
        world.Step(1.0 / 60);
    }
    ~Scene() {
        platform::PreferenceStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(folder_);
    }

    static Vector2 Grid(int i) {
        return {static_cast<float>(i % 10) * 80.0f - 360.0f,
                static_cast<float>(i / 10) * 80.0f - 160.0f};
    }

    platform::World world;
    std::unique_ptr<platform::SqlitePreferenceStore> store;
    std::vector<qx_ModifiableLayout*> controls;
    qx_LayoutCustomizer* customizer = nullptr;

  private:
    platform::Canvas& MakeCanvas(const std::string& name, float scale) {
        Entity& entity = world.CreateEntity<UiRect>(name);
        platform::Canvas& canvas = entity.AddComponent<platform::Canvas>();
        canvas.SetScaleFactor(scale);
        canvas.UpdateLayout();
        return canvas;
    }
    UiRect& MakeRect(const std::string& name, platform::Transform& parent) {
        Entity& entity = world.CreateEntity<UiRect>(name);
        UiRect& rect = *UiRect::Of(entity.GetTransform());
        rect.SetParent(&parent, false);
        return rect;
    }

    std::filesystem::path folder_;
};

void BareLoad(const Scene& scene, const std::string& key) {
    const std::string text = scene.store->GetString(key);
    platform::JsonParseResult parsed = platform::JsonReader::Parse(text);
    benchmark::DoNotOptimize(parsed);
}

void BareLoadRapidJson(const Scene& scene, const std::string& key) {
    const std::string text = scene.store->GetString(key);
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    benchmark::DoNotOptimize(document);
}

void BM_LoadRatio(benchmark::State& state) {
    Scene scene;
    const std::string key = LayoutSetupData::PreferenceKeyFor("default");
    double ours = 0;
    double bare = 0;
    double rapid = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        scene.customizer->LoadSetup();
        ours += Since(start);
        start = Clock::now();
        BareLoad(scene, key);
        bare += Since(start);
        start = Clock::now();
        BareLoadRapidJson(scene, key);
        rapid += Since(start);
    }
    state.counters["ratio_rapidjson"] = ours / rapid;
    state.counters["bare_rapidjson_us"] = 1e6 * rapid / static_cast<double>(state.iterations());
    if (scene.controls[7]->ThisRectData()->Opacity != 0.8f) state.SkipWithError("not loaded");
    state.counters["ratio"] = ours / bare;
    state.counters["ours_us"] = 1e6 * ours / static_cast<double>(state.iterations());
    state.counters["bare_us"] = 1e6 * bare / static_cast<double>(state.iterations());
    state.counters["stored_bytes"] = static_cast<double>(scene.store->GetString(key).size());
}
BENCHMARK(BM_LoadRatio)->Unit(benchmark::kMicrosecond);

void BM_ApplyRatio(benchmark::State& state) {
    Scene scene;
    const std::string key = LayoutSetupData::PreferenceKeyFor("bare");
    double ours = 0;
    double bare = 0;
    int round = 0;
    for (auto _ : state) {
        scene.customizer->ActiveCustomizer();
        // A change each time, so that each commit writes.
        if (qx_LayoutMark* mark = scene.controls[0]->LayoutMark())
            mark->Move({(round++ % 2) == 0 ? 3.0f : -3.0f, 0.0f});
        Clock::time_point start = Clock::now();
        scene.customizer->ApplyModifications();
        scene.store->CommitFrame();
        ours += Since(start);
        start = Clock::now();
        const std::string text = LayoutSetupData::ToJsonText(*scene.customizer->LayoutData());
        scene.store->SetString(key, text + (round % 2 == 0 ? "" : " "));
        scene.store->CommitFrame();
        bare += Since(start);
    }
    state.counters["ratio"] = ours / bare;
    state.counters["ours_us"] = 1e6 * ours / static_cast<double>(state.iterations());
    state.counters["bare_us"] = 1e6 * bare / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ApplyRatio)->Unit(benchmark::kMicrosecond);

void BM_MarkDrag(benchmark::State& state) {
    Scene scene;
    scene.customizer->ActiveCustomizer();
    qx_LayoutMark* mark = scene.controls[12]->LayoutMark();
    if (mark == nullptr) {
        state.SkipWithError("no mark");
        return;
    }
    qx_MarkInput* input = mark->GetEntity().GetComponent<qx_MarkInput>();
    if (input == nullptr) {
        state.SkipWithError("no mark input");
        return;
    }
    platform::PointerEvent event;
    event.position = {900, 500};
    float direction = 1.0f;
    for (auto _ : state) {
        event.delta = {2.0f * direction, 1.0f};
        direction = -direction;
        input->OnDrag(event);
    }
}
BENCHMARK(BM_MarkDrag)->Unit(benchmark::kNanosecond);

}  // namespace
