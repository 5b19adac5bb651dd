// Each part is compiled in when its module is part of the tree, so the runner
// picks up a subsystem or a runtime service as soon as it lands.
#include "apps/runner/runtime_services.h"

#include <fstream>
#include <sstream>

#include "apps/runner/key_shortcut.h"
#include "apps/runner/runner.h"
#include "platform/content/content_settings.h"
#include "platform/content/runtime_types.h"
#include "platform/core/world.h"

#if __has_include("turret/register_turret_types.h")
#include "turret/register_turret_types.h"
#define RUNNER_HAS_TURRET 1
#endif
#if __has_include("localization/localization_types.h")
#include "localization/localization_types.h"
#define RUNNER_HAS_LOCALIZATION 1
#endif
#if __has_include("platform/render/display.h") && __has_include("platform/render/quality_state.h")
#include "platform/render/display.h"
#include "platform/render/quality_state.h"
#define RUNNER_HAS_RENDER 1
#endif
#if __has_include("platform/picture/run_pictures.h")
#include "platform/picture/run_pictures.h"
#define RUNNER_HAS_PICTURE 1
#endif
#if __has_include("platform/input/input_system.h")
#include "platform/input/input_system.h"
#define RUNNER_HAS_INPUT 1
#endif

namespace runner {

void InstallRuntimeServices() {
    platform::RegisterRuntimeTypes();
    platform::TypeRegistry::Register<KeyShortcut>();
#ifdef RUNNER_HAS_TURRET
    turret::RegisterTurretTypes();
#endif
#ifdef RUNNER_HAS_LOCALIZATION
    localization::RegisterLocalizationTypes();
#endif
    platform::ContentSettingsHandlers& settings = platform::ContentSettings::Handlers();
    (void)settings;
#ifdef RUNNER_HAS_RENDER
    settings.screenSize = [](platform::World& world, int width, int height) {
        world.GetService<platform::Display>().SetSize(width, height);
    };
    // A level the project names like a built-in one takes its settings.
    settings.qualityLevels = [](platform::World& world, const std::vector<std::string>& names) {
        const std::vector<platform::QualityLevel> builtIn = platform::QualityState::DefaultLevels();
        std::vector<platform::QualityLevel> levels;
        for (const std::string& name : names) {
            platform::QualityLevel level;
            for (const platform::QualityLevel& known : builtIn)
                if (known.name == name) level = known;
            level.name = name;
            levels.push_back(level);
        }
        world.GetService<platform::QualityState>().SetLevels(std::move(levels));
    };
#endif
    RunnerServices& services = RunnerServices::Current();
    (void)services;
#ifdef RUNNER_HAS_INPUT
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
#endif
#ifdef RUNNER_HAS_PICTURE
    // Every N frames to out-<frame>.png and the last frame to out.png; trails
    // for bullets; the plane from the scene.
    services.picture = [](platform::World& world, const std::string& file, std::int64_t every,
                          std::int64_t frame, bool last, std::string& error) {
        return platform::TakeRunPicture(world, file, every, frame, last, error);
    };
#endif
}

}  // namespace runner
