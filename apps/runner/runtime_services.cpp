// What the runner adds to the host's wiring (host/game_host.h): its own content
// type (KeyShortcut), scripted input and pictures.
#include "apps/runner/runtime_services.h"

#include <fstream>
#include <sstream>

#include "apps/runner/key_shortcut.h"
#include "apps/runner/runner.h"
#include "host/game_host.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#if GAME_HAS_PICTURES
#include "platform/picture/run_pictures.h"
#endif

namespace runner {

void InstallRuntimeServices() {
    host::InstallGameLogic();
    platform::TypeRegistry::Register<KeyShortcut>();
    RunnerServices& services = RunnerServices::Current();
    services.input = [](platform::World& world, const std::string& file, std::string& error) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "the file can't be read";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        platform::InputTimelineResult timeline = platform::InputTimeline::FromJson(text.str());
        if (!timeline) {
            error = timeline.Error().ToString();
            return false;
        }
        world.GetService<platform::InputSystem>().Play(std::move(timeline.Timeline()));
        return true;
    };
#if GAME_HAS_PICTURES
    // Every N frames to out-<frame>.png and the last frame to out.png; trails
    // for bullets; the plane from the scene.
    services.picture = [](platform::World& world, const std::string& file, std::int64_t every,
                          std::int64_t frame, bool last, std::string& error) {
        return platform::TakeRunPicture(world, file, every, frame, last, error);
    };
#endif
}

}  // namespace runner
