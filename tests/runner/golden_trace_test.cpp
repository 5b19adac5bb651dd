// Golden traces of the demo battles and the level scene: each is played for
// its whole script with a fixed seed, and the trace (turret states and
// targets, enemy lives; the level's switched objects, wanderers, tanks and
// camera; every log line) and the gameplay counters must equal the checked-in
// files under tests/data/golden/. Any change of behaviour shows as a diff of
// those files; when the change is meant, regenerate them with
// tools/golden and review the diff in the same commit.
//
// With GAME_UPDATE_GOLDEN=1 in the environment the test writes the files
// instead of comparing them (tools/golden does this).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runner/runner.h"
#include "apps/runner/runtime_services.h"
#include "tests/common/files.h"
#include "tests/common/temp_folder.h"

namespace platform {
namespace {

const std::string DEMO = std::string(GAME_SOURCE_DIR) + "/content/demo";
const std::filesystem::path GOLDEN = std::filesystem::path(GAME_SOURCE_DIR) / "tests/data/golden";

struct GoldenRun {
    std::string scene;
    std::vector<std::string> watches;
    // The demo's whole script (tools/demo's 30 seconds) unless the scene leaves earlier.
    int frames = 1800;
};

std::vector<std::string> BattleWatches(const std::vector<std::string>& enemyNames) {
    std::vector<std::string> watches;
    for (const char* turret : {"Turret West", "Turret East"}) {
        watches.push_back(std::string(turret) + ":SuperTurret.currentStateID");
        watches.push_back(std::string(turret) + ":SuperTurret.bestCandidateTarget");
    }
    // A watch follows the first root entity of its name, so each enemy kind's
    // oldest living copy is followed until it dies, then the next one.
    for (const std::string& name : enemyNames)
        watches.push_back(name + ":Enemy.life");
    return watches;
}

// The level scene: what each trigger, sequence, wanderer, tank and the pinch change.
const std::vector<std::string> LEVEL_WATCHES = {
    "Crate 1:Transform.active",
    "Changer:Transform.active",
    "Door:Transform.active",
    "Lamp:Transform.active",
    "Ledge:BoxCollider.enabled",
    "Sign 1:Transform.active",
    "Sign 2:Transform.active",
    "Sign 3:Transform.active",
    "Sign 4:Transform.active",
    "Wanderer 1:Controller.randomSpot",
    "Wanderer 2:Controller.randomSpot",
    "Balloon:Transform.active",
    "Brazier Fire:Transform.active",
    "Player Tank:TankController.engineRunning",
    "Player Tank:TankController.headlightsOn",
    "Parked Tank:TankController.headlightsOn",
    "Player Tank:GunController.ShotsFired",
    "Player Tank:GunController.CurrentAmmunition",
    "Hit Marker:Transform.active",
    "Main Camera:Camera.fieldOfView",
    "Player Tank/Tank Camera:Camera.enabled",
};

const GoldenRun RUNS[] = {
    {"battle_3d", BattleWatches({"Scout", "Enemy", "Enemy Normal", "Enemy Hard"})},
    {"battle_2d", BattleWatches({"Scout", "Enemy 2D Easy", "Enemy 2D Normal", "Enemy 2D Hard"})},
    // Up to the frame before its player walks through the gate to the menu.
    {"level", LEVEL_WATCHES, 860},
};

// The counter lines of the runner's summary ("    shots fired: 112").
std::string Counters(const std::string& summary) {
    std::istringstream in(summary);
    std::string counters;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "  counters:") {
            inside = true;
        } else if (inside && line.rfind("    ", 0) == 0) {
            counters += line.substr(4) + "\n";
        } else {
            inside = false;
        }
    }
    return counters;
}

// The first line where the two texts differ, for a readable failure.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual);
    std::istringstream e(expected);
    std::string la;
    std::string le;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreE = static_cast<bool>(std::getline(e, le));
        if (!moreA && !moreE) return "no difference";
        if (!moreA || !moreE || la != le) {
            return "line " + std::to_string(line) + "\n  expected: " + (moreE ? le : "<end>") +
                   "\n  actual:   " + (moreA ? la : "<end>");
        }
    }
}

class GoldenTraceTest : public ::testing::TestWithParam<GoldenRun> {
  protected:
    void SetUp() override {
        runner::InstallRuntimeServices();
        ::setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    }

    TempFolder folder;
};

TEST_P(GoldenTraceTest, BattleTraceIsTheCheckedInOne) {
    const GoldenRun& run = GetParam();
    const std::filesystem::path trace = folder / (run.scene + ".jsonl");
    std::vector<std::string> args = {"run",
                                     DEMO + "/project.json",
                                     "--scene",
                                     run.scene,
                                     "--frames",
                                     std::to_string(run.frames),
                                     "--fresh",
                                     "--seed",
                                     "7",
                                     "--input",
                                     DEMO + "/input/" + run.scene + ".json",
                                     "--trace",
                                     trace.string()};
    for (const std::string& watch : run.watches) {
        args.emplace_back("--watch");
        args.emplace_back(watch);
    }
    std::ostringstream out;
    std::ostringstream err;
    runner::RunnerIo io{out, err, false};
    ASSERT_EQ(runner::Main(args, io), runner::EXIT_OK) << err.str();

    const std::string actualTrace = ReadAll(trace);
    const std::string actualCounters = Counters(out.str());
    ASSERT_FALSE(actualTrace.empty());
    ASSERT_FALSE(actualCounters.empty()) << out.str();

    const std::filesystem::path traceFile = GOLDEN / (run.scene + ".jsonl");
    const std::filesystem::path countersFile = GOLDEN / (run.scene + ".counters.txt");
    const char* update = std::getenv("GAME_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(GOLDEN);
        WriteAll(traceFile, actualTrace);
        WriteAll(countersFile, actualCounters);
        return;
    }

    const std::string expectedTrace = ReadAll(traceFile);
    const std::string expectedCounters = ReadAll(countersFile);
    if (actualTrace != expectedTrace) {
        // Kept beside the build's test files for a diff against the golden one.
        WriteAll(folder.Path().parent_path() / ("golden_actual_" + run.scene + ".jsonl"),
                 actualTrace);
    }
    EXPECT_TRUE(actualTrace == expectedTrace)
        << traceFile.string() << " differs at " << FirstDifference(actualTrace, expectedTrace)
        << "\n(tools/golden regenerates the golden files when the change is meant)";
    EXPECT_EQ(actualCounters, expectedCounters) << countersFile.string();
}

INSTANTIATE_TEST_SUITE_P(Demo, GoldenTraceTest, ::testing::ValuesIn(RUNS),
                         [](const ::testing::TestParamInfo<GoldenRun>& param) {
                             return param.param.scene;
                         });

}  // namespace
}  // namespace platform
