// Each part is compiled in when its module is part of the tree, so the runner
// picks up a subsystem or a runtime service as soon as it lands.
#include "apps/runner/runtime_services.h"

#include <fstream>
#include <sstream>

#include "apps/runner/runner.h"
#include "platform/content/content_settings.h"

#if __has_include("turret/register_turret_types.h")
#include "turret/register_turret_types.h"
#define RUNNER_HAS_TURRET 1
#endif
#if __has_include("localization/localization_types.h")
#include "localization/localization_types.h"
#define RUNNER_HAS_LOCALIZATION 1
#endif
#if __has_include("platform/core/assets.h")
#include "platform/core/assets.h"
#define RUNNER_HAS_ASSETS 1
#endif
#if __has_include("platform/input/input_system.h")
#include "platform/input/input_system.h"
#define RUNNER_HAS_INPUT 1
#endif

namespace runner {

void InstallRuntimeServices() {
#ifdef RUNNER_HAS_TURRET
    turret::RegisterTurretTypes();
#endif
#ifdef RUNNER_HAS_LOCALIZATION
    localization::RegisterLocalizationTypes();
#endif
    platform::ContentSettingsHandlers& settings = platform::ContentSettings::Handlers();
    (void)settings;
#ifdef RUNNER_HAS_ASSETS
    settings.namedAsset = [](const std::string& name,
                             const std::shared_ptr<platform::Object>& asset) {
        platform::Assets::Register(name, asset);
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
}

}  // namespace runner
