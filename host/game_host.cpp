// One place that wires every module of the tree into the runtime. A module that
// content can name adds its registration here, one line, and its include.
#include "host/game_host.h"

#include <string>
#include <utility>
#include <vector>

#include "layout_customizer/layout_customizer_types.h"
#include "level/register_level_types.h"
#include "localization/localization_types.h"
#include "platform/content/content_settings.h"
#include "platform/content/runtime_types.h"
#include "platform/core/world.h"
#include "platform/render/display.h"
#include "platform/render/quality_state.h"
#include "settings/settings_types.h"
#include "turret/register_turret_types.h"
#include "turret/setup_checks.h"

namespace host {
namespace {

void InstallSettingsSlots() {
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
}

}  // namespace

void InstallGameLogic() {
    platform::RegisterRuntimeTypes();
    InstallSettingsSlots();
    // One line per module.
    turret::RegisterTurretTypes();
    turret::RegisterTurretSetupChecks();
    localization::RegisterLocalizationTypes();
    layout_customizer::RegisterLayoutCustomizerTypes();
    level::RegisterLevelTypes();
    settings::RegisterSettingsTypes();
}

}  // namespace host
