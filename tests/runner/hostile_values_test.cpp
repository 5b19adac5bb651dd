// Designer values that no scene means (zero, negative, huge, infinite, NaN) set
// on every numeric field of the demo's turret and weapon types, from code,
// after the battle is built: the battle plays on, every transform stays finite,
// and the log does not fill with one line per frame.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "apps/runner/runtime_services.h"
#include "platform/content/project.h"
#include "platform/core/application.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/input_timeline.h"
#include "platform/storage/memory_preference_store.h"
#include "tests/common/temp_folder.h"

namespace platform {
namespace {

const std::string DEMO = std::string(GAME_SOURCE_DIR) + "/content/demo";

constexpr int FRAMES = 2000;  // about a second under the sanitizers

// The types whose numbers are turned hostile.
constexpr std::string_view HOSTILE_TYPES[] = {
    "SuperTurret",      "ExampleWeapon",   "RecoilController", "BodyController",
    "CannonController", "ExampleBullet3D", "EnemySpawner",     "Enemy"};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Sets every numeric field of every component of the hostile types; returns how many.
int MakeHostile(World& world, double value) {
    int set = 0;
    for (Entity* entity : world.AllEntities()) {
        for (std::size_t i = 0; i < entity->ComponentCount(); ++i) {
            Component& component = entity->ComponentAt(i);
            const TypeInfo* type = component.Type();
            if (type == nullptr) continue;
            bool hostile = false;
            for (std::string_view name : HOSTILE_TYPES)
                hostile = hostile || component.TypeName() == name;
            if (!hostile) continue;
            for (const FieldInfo& field : type->fields) {
                if (field.setNumber == nullptr) continue;
                field.setNumber(field.address(static_cast<Object*>(&component)), value);
                ++set;
            }
        }
    }
    return set;
}

class HostileValues : public ::testing::TestWithParam<double> {};

TEST_P(HostileValues, NoTransformBecomesNonFiniteAndTheLogStaysShort) {
    TempFolder folder;
    runner::InstallRuntimeServices();
    Application::Reset();
    Assets::Clear();
    MemoryPreferenceStore preferences;
    PreferenceStore::SetCurrent(&preferences);
    CaptureLogSink log;
    {
        World world;
        ContentReport report;
        report.SetLogging(false);
        const std::unique_ptr<Project> project =
            Project::Load(std::filesystem::path(DEMO) / "project.json", report);
        ASSERT_NE(project, nullptr);
        world.SetSeed(3);
        project->Apply(world);
        Application::SetWritableDataPath(folder.Path().string());
        InputTimeline timeline;
        const KeyCode keys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
        for (int frame = 20, i = 0; frame < FRAMES; frame += 90, ++i)
            timeline.KeyDown(frame, keys[i % 3]).KeyUp(frame + 2, keys[i % 3]);
        world.GetService<InputSystem>().Play(std::move(timeline));
        world.LoadScene(*project->FindScene("battle_3d"));
        world.Step(1.0 / 60);  // everything created and started
        ASSERT_GT(MakeHostile(world, GetParam()), 20);

        for (int frame = 1; frame <= FRAMES; ++frame) {
            world.Step(1.0 / 60);
            if (frame % 10 == 0) MakeHostile(world, GetParam());  // new enemies and bullets too
            if (frame % 50 != 0) continue;
            for (Entity* entity : world.AllEntities()) {
                const Transform& t = entity->GetTransform();
                ASSERT_TRUE(Finite(t.Position()) && Finite(t.Rotation()))
                    << "'" << entity->Name() << "' at frame " << frame;
            }
        }
        // A fault is reported once per component (or folded), not once a frame.
        EXPECT_LT(log.Count(LogLevel::Error), 400u)
            << testing::PrintToString(log.Texts(LogLevel::Error));
    }
    PreferenceStore::SetCurrent(nullptr);
    Assets::Clear();
    Application::Reset();
}

INSTANTIATE_TEST_SUITE_P(Extremes, HostileValues,
                         ::testing::Values(0.0, -1.0, 1e-30, 1e30, -1e30,
                                           std::numeric_limits<double>::max(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::quiet_NaN()));

}  // namespace
}  // namespace platform
