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
#include "platform/storage/file_io.h"
#if GAME_HAS_PICTURES
#include "platform/picture/run_pictures.h"
#endif

namespace runner {

void InstallRuntimeServices() {
    host::InstallGameLogic();
    platform::TypeRegistry::Register<KeyShortcut>();
    RunnerServices& services = RunnerServices::Current();
    services.input = [](platform::World& world, const std::string& file, std::string& error) {
        const platform::FileReadResult text = platform::file_io::ReadAll(file);
        if (!text) {
            error = text.FailureKind() == platform::FileReadFailure::TooLarge
                        ? "the file is larger than the read limit of " +
                              platform::ReadLimits::Describe(platform::ReadLimits::DataFileBytes())
                        : "the file can't be read";
            return false;
        }
        platform::InputTimelineResult timeline = platform::InputTimeline::FromJson(text.Bytes());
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
                          bool refit, std::int64_t frame, bool last, std::string& error) {
        platform::RunPictureSettings settings;
        settings.fixedFraming = !refit;
        return platform::TakeRunPicture(world, file, every, frame, last, error, settings);
    };
#endif
}

}  // namespace runner
