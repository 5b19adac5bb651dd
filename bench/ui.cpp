// The UI toolkit's costs, each beside what it is compared with in the same run:
//  - a pointer hit test through 1,000 graphics in three canvases, beside a
//    bare loop over the same graphics' precomputed screen rectangles in the
//    same topmost-first order (both stop at the first hit);
//  - a frame in which nothing in the UI changed, with 1,000 graphics and with
//    none (the difference is the per-graphic cost of a quiet frame);
//  - a size change of a parent over 1,000 stretched rectangles (relayout,
//    dimension hooks, marks), and with their 1,000 quads rebuilt;
//  - one rebuild of a 16-vertex, 8-triangle custom mesh.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/random.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace platform;

UiRect& RectOf(Entity& e) {
    return *UiRect::Of(e.GetTransform());
}

Entity& Child(World& world, Transform& parent, Vector2 size, Vector2 at) {
    Entity& e = world.CreateEntity<UiRect>("Item");
    e.GetTransform().SetParent(&parent, false);
    RectOf(e).SetSizeDelta(size);
    RectOf(e).SetAnchoredPosition(at);
    return e;
}

// 1,000 images of 24 x 24 in three overlay canvases (sort orders 0, 1, 2),
// each canvas a grid over the 1280 x 720 screen under one panel.
struct HitScene {
    World world;
    std::vector<Vector2> points;

    explicit HitScene(int graphics = 1000) {
        Screen::SetSize(1280, 720);
        Random random(7);
        for (int c = 0; c < 3; ++c) {
            Entity& canvasEntity = world.CreateEntity<UiRect>("Canvas");
            Canvas& canvas = canvasEntity.AddComponent<Canvas>();
            canvas.sortOrder = c;
            Entity& panel = Child(world, canvasEntity.GetTransform(), {1280, 720}, {0, 0});
            const int count = graphics / 3 + (c < graphics % 3 ? 1 : 0);
            for (int i = 0; i < count; ++i) {
                const Vector2 at{random.Range(-620.0f, 620.0f), random.Range(-340.0f, 340.0f)};
                Child(world, panel.GetTransform(), {24, 24}, at).AddComponent<UiImage>();
            }
        }
        world.Step(1.0 / 60.0);
        for (int i = 0; i < 1024; ++i)
            points.push_back({random.Range(0.0f, 1280.0f), random.Range(0.0f, 720.0f)});
    }
};

void BM_PointerHitTest(benchmark::State& state) {
    HitScene scene;
    PointerEvents& pointer = scene.world.GetService<PointerEvents>();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        hits += pointer.Raycast(scene.points[i++ & 1023]) != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointerHitTest);

void BM_BareScreenRectLoop(benchmark::State& state) {
    HitScene scene;
    // The same graphics' screen rectangles, topmost first: canvases by sort
    // order from the top, each in reverse hierarchy order.
    std::vector<platform::Rect> rects;
    const auto canvases = scene.world.GetService<UiSystem>().Canvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const Transform& panel = (*c)->GetTransform().GetChild(0);
        for (std::size_t k = panel.ChildCount(); k-- > 0;) {
            const auto corners = UiRect::Of(panel.GetChild(k))->WorldCorners();
            rects.push_back(
                platform::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y));
        }
    }
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Vector2 p = scene.points[i++ & 1023];
        int found = -1;
        for (std::size_t k = 0; k < rects.size(); ++k) {
            const platform::Rect& r = rects[k];
            if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) {
                found = static_cast<int>(k);
                break;
            }
        }
        hits += found >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareScreenRectLoop);

void BM_QuietFrame(benchmark::State& state) {
    HitScene scene(static_cast<int>(state.range(0)));
    const std::uint64_t before = scene.world.GetService<UiSystem>().RebuildCount();
    for (auto _ : state)
        scene.world.Step(1.0 / 60.0);
    state.counters["rebuilt"] =
        static_cast<double>(scene.world.GetService<UiSystem>().RebuildCount() - before);
}
BENCHMARK(BM_QuietFrame)->Arg(0)->Arg(1000);

// A parent panel whose width changes every iteration over 1,000 stretched
// children (anchors 0..1): each child's rect changes.
struct StretchScene {
    World world;
    UiRect* panel = nullptr;
    explicit StretchScene(bool graphics) {
        Screen::SetSize(1280, 720);
        Entity& canvas = world.CreateEntity<UiRect>("Canvas");
        canvas.AddComponent<Canvas>();
        Entity& p = Child(world, canvas.GetTransform(), {600, 400}, {0, 0});
        panel = &RectOf(p);
        for (int i = 0; i < 1000; ++i) {
            Entity& e = Child(world, p.GetTransform(), {-10, -10}, {0, 0});
            RectOf(e).SetAnchorMin({0, 0});
            RectOf(e).SetAnchorMax({1, 1});
            if (graphics) e.AddComponent<UiImage>();
        }
        world.Step(1.0 / 60.0);
    }
};

void BM_ParentResize1000Rects(benchmark::State& state) {
    StretchScene scene(false);
    float width = 600.0f;
    for (auto _ : state) {
        width = width == 600.0f ? 601.0f : 600.0f;
        scene.panel->SetSizeDelta({width, 400.0f});
    }
    state.counters["per rect"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParentResize1000Rects);

void BM_ParentResize1000ImagesAndRebuild(benchmark::State& state) {
    StretchScene scene(true);
    UiSystem& ui = scene.world.GetService<UiSystem>();
    float width = 600.0f;
    for (auto _ : state) {
        width = width == 600.0f ? 601.0f : 600.0f;
        scene.panel->SetSizeDelta({width, 400.0f});
        ui.RebuildNow();
    }
    state.counters["per rect"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParentResize1000ImagesAndRebuild);

// A frame: four bands of four vertices, two triangles each, mitred corners.
struct Frame final : UiGraphic {
    void OnRebuildGeometry(MeshBuilder& mesh) override {
        UiGraphic::OnRebuildGeometry(mesh);
        mesh.Clear();
        const platform::Rect r = GetPixelAdjustedRect();
        const ColorBytes c(GetColor());
        const float t = 3.0f;
        const float xL = r.XMin(), xR = r.XMax(), yB = r.YMin(), yT = r.YMax();
        const float bands[4][4][2] = {{{xL, yB}, {xR, yB}, {xR - t, yB + t}, {xL + t, yB + t}},
                                      {{xL, yT}, {xR, yT}, {xR - t, yT - t}, {xL + t, yT - t}},
                                      {{xL, yB}, {xL, yT}, {xL + t, yT - t}, {xL + t, yB + t}},
                                      {{xR - t, yB + t}, {xR - t, yT - t}, {xR, yT}, {xR, yB}}};
        for (int b = 0; b < 4; ++b) {
            const int first = mesh.VertexCount();
            for (int v = 0; v < 4; ++v)
                mesh.AddVertex({bands[b][v][0], bands[b][v][1], 0.0f}, c, {0.0f, 0.0f});
            mesh.AddTriangle(first, first + 2, first + 1);
            mesh.AddTriangle(first, first + 3, first + 2);
        }
    }
};

void BM_FrameMeshRebuild(benchmark::State& state) {
    World world;
    Entity& canvas = world.CreateEntity<UiRect>("Canvas");
    canvas.AddComponent<Canvas>();
    Frame& frame = Child(world, canvas.GetTransform(), {110, 110}, {0, 0}).AddComponent<Frame>();
    world.Step(1.0 / 60.0);
    for (auto _ : state) {
        frame.RebuildGeometry();
        benchmark::DoNotOptimize(frame.Mesh().Vertices().data());
    }
    state.counters["vertices"] = frame.Mesh().VertexCount();
}
BENCHMARK(BM_FrameMeshRebuild);

}  // namespace
