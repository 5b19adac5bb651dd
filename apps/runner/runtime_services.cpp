// What the runner adds to the runtime: every gameplay type (so that content can
// name it), the project's settings slots, scripted input and pictures.
#include "apps/runner/runtime_services.h"

#include <fstream>
#include <sstream>

#include "apps/runner/key_shortcut.h"
#include "apps/runner/runner.h"
#include "layout_customizer/layout_customizer_types.h"
#include "level/register_level_types.h"
#include "localization/localization_types.h"
#include "platform/content/content_settings.h"
#include "platform/content/runtime_types.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/picture/run_pictures.h"
#include "platform/render/display.h"
#include "platform/render/quality_state.h"
#include "turret/register_turret_types.h"

namespace runner {

void InstallRuntimeServices() {
    platform::RegisterRuntimeTypes();
    platform::TypeRegistry::Register<KeyShortcut>();
    turret::RegisterTurretTypes();
    localization::RegisterLocalizationTypes();
    layout_customizer::RegisterLayoutCustomizerTypes();
    level::RegisterLevelTypes();
    platform::ContentSettingsHandlers& settings = platform::ContentSettings::Handlers();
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
    // Every N frames to out-<frame>.png and the last frame to out.png; trails
    // for bullets; the plane from the scene.
    services.picture = [](platform::World& world, const std::string& file, std::int64_t every,
                          std::int64_t frame, bool last, std::string& error) {
        return platform::TakeRunPicture(world, file, every, frame, last, error);
    };
}

}  // namespace runner
