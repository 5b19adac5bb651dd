// Frames per second of the viewer on the demo's scenes at 1280 x 720 under
// SDL's offscreen driver: world step, drawing with the picture painter and the
// blit to the window, every frame drawn (the viewer drops draws, never steps,
// when it falls behind; this measures the case where it draws them all).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "apps/runner/runtime_services.h"
#include "apps/viewer/viewer.h"

namespace {

const std::string DEMO = std::string(GAME_SOURCE_DIR) + "/content/demo/project.json";
constexpr std::int64_t FRAMES = 240;

void BM_ViewerFrames(benchmark::State& state, const char* scene) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    static const bool installed = (runner::InstallRuntimeServices(), true);
    (void)installed;
    viewer::ViewerOptions options;
    std::string help, error;
    if (!viewer::ParseViewerArguments({DEMO, "--scene", scene, "--fresh", "--frames",
                                       std::to_string(FRAMES), "--as-fast-as-possible"},
                                      options, help, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ostringstream out, err;
    runner::RunnerIo io{out, err, false};
    for (auto _ : state) {
        if (viewer::RunViewer(options, io) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(FRAMES) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_ViewerFrames, battle_3d, "battle_3d")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_ViewerFrames, battle_2d, "battle_2d")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_ViewerFrames, simple_turret, "simple_turret")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_ViewerFrames, languages, "languages")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
