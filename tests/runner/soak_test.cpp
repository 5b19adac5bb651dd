// Long runs do not grow: the 3D demo battle with its three spawners fed all
// the time keeps a bounded number of entities and a bounded memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/runner/runtime_services.h"
#include "platform/content/project.h"
#include "platform/core/application.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/input_timeline.h"
#include "platform/storage/memory_preference_store.h"
#include "tests/common/temp_folder.h"
#include "turret/abstract_enemy.h"

namespace platform {
namespace {

const std::string DEMO = std::string(GAME_SOURCE_DIR) + "/content/demo";

// The whole run in every build: a shorter one, still filling up with its
// first enemies and effects in its early half, would read as growth.
constexpr int FRAMES = 20000;
constexpr int SPAWN_EVERY = 150;  // frames between two spawns, cycling the three spawners
constexpr int SAMPLE_EVERY = 500;

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// Every entity outside the hierarchy of a live enemy: how many enemies are
// alive at one moment is the battle's business (the hard ones take a while).
std::size_t EntitiesBesidesEnemies(const World& world) {
    std::size_t count = 0;
    for (Entity* entity : world.AllEntities()) {
        bool inEnemy = false;
        for (Transform* t = &entity->GetTransform(); t != nullptr && !inEnemy; t = t->Parent())
            inEnemy = t->GetEntity().GetComponent<turret::AbstractEnemy>() != nullptr;
        if (!inEnemy) ++count;
    }
    return count;
}

TEST(Soak, TheBattleWithItsSpawnersStaysBounded) {
    TempFolder folder;
    runner::InstallRuntimeServices();
    Application::Reset();
    Assets::Clear();
    MemoryPreferenceStore preferences;
    PreferenceStore::SetCurrent(&preferences);
    CaptureLogSink log;
    Log::SetConsoleMuted(true);
    {
        World world;
        ContentReport report;
        const std::unique_ptr<Project> project =
            Project::Load(std::filesystem::path(DEMO) / "project.json", report);
        ASSERT_NE(project, nullptr);
        world.SetSeed(7);
        project->Apply(world);
        Application::SetWritableDataPath(folder.Path().string());

        InputTimeline timeline;
        const KeyCode keys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
        for (int frame = 30, i = 0; frame < FRAMES; frame += SPAWN_EVERY, ++i)
            timeline.KeyDown(frame, keys[i % 3]).KeyUp(frame + 2, keys[i % 3]);
        world.GetService<InputSystem>().Play(std::move(timeline));
        world.LoadScene(*project->FindScene("battle_3d"));

        std::vector<std::size_t> counts;
        std::size_t residentAtQuarter = 0;
        for (int frame = 1; frame <= FRAMES; ++frame) {
            world.Step(1.0 / 60);
            if (frame % SAMPLE_EVERY == 0) counts.push_back(EntitiesBesidesEnemies(world));
            if (frame == FRAMES / 4) residentAtQuarter = ResidentBytes();
        }
        const std::size_t residentAtEnd = ResidentBytes();
        std::map<std::string, int> names;
        for (Entity* e : world.AllEntities())
            ++names[e->Name()];
        std::string byName;
        for (const auto& [name, n] : names)
            if (n > 2) byName += name + " x" + std::to_string(n) + "; ";

        // Enemies come and die all the time; besides them what stays is the
        // scene and the effects of the moment. Effects that never ended would
        // add one entity per kill (a hundred and more over the run).
        const std::size_t half = counts.size() / 2;
        const std::size_t earlyMax =
            *std::max_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(half));
        const std::size_t lateMax =
            *std::max_element(counts.begin() + static_cast<std::ptrdiff_t>(half), counts.end());
        EXPECT_LE(lateMax, earlyMax + 5) << testing::PrintToString(counts) << "\n" << byName;
        EXPECT_LT(residentAtEnd, residentAtQuarter + 32u * 1024 * 1024);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u)
            << testing::PrintToString(log.Texts(LogLevel::Error));
    }
    PreferenceStore::SetCurrent(nullptr);
    Log::SetConsoleMuted(false);
    Assets::Clear();
    Application::Reset();
}

}  // namespace
}  // namespace platform
