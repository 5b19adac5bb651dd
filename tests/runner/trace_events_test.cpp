// The trace's event lines (--events): one short battle of the demo, whose
// turret deploys, fires both cannons, hits the scout until it dies and folds
// up, while a spawned enemy appears under its numbered name. Without the flag
// the same run writes none of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runner/runner.h"
#include "apps/runner/runtime_services.h"
#include "tests/common/temp_folder.h"

namespace platform {
namespace {

const std::string DEMO = std::string(GAME_SOURCE_DIR) + "/content/demo";

std::vector<std::string> EventLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"event\":\"watch\"") == std::string::npos &&
            line.find("\"event\":\"log\"") == std::string::npos)
            lines.push_back(line);
    return lines;
}

class TraceEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        runner::InstallRuntimeServices();
        ::setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    }
    std::vector<std::string> Battle(bool events) {
        const std::filesystem::path trace = folder / "battle.jsonl";
        std::vector<std::string> args = {"run",
                                         DEMO + "/project.json",
                                         "--scene",
                                         "battle_3d",
                                         "--frames=190",
                                         "--fresh",
                                         "--seed=7",
                                         "--input",
                                         DEMO + "/input/battle_3d.json",
                                         "--trace",
                                         trace.string(),
                                         "--quiet"};
        if (events) args.emplace_back("--events");
        std::ostringstream out, err;
        runner::RunnerIo io{out, err, false};
        EXPECT_EQ(runner::Main(args, io), runner::EXIT_OK) << err.str();
        return EventLines(trace);
    }
    TempFolder folder;
};

TEST_F(TraceEventsTest, ShotsHitsKillsSpawnsAndStateChangesWithTheirEntities) {
    const std::vector<std::string> lines = Battle(true);
    const auto count = [&](const std::string& part) {
        std::size_t n = 0;
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    };
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              R"({"frame":0,"time":0,"event":"scene","index":1,"name":"battle_3d"})");
    const std::vector<std::string> expected = {
        R"({"frame":2,"time":0.033333335,"event":"turret state changes","entity":"Turret West","detail":"Idle -> Deploying"})",
        R"({"frame":35,"time":0.5833333,"event":"turret state changes","entity":"Turret West","detail":"Deploying -> Attacking"})",
        R"({"frame":78,"time":1.3,"event":"shots fired","entity":"Turret West/Weapon Cannon L"})",
        R"({"frame":78,"time":1.3,"event":"shots fired","entity":"Turret West/Weapon Cannon R"})",
        R"({"frame":101,"time":1.6833333,"event":"hit","entity":"Scout","detail":"10"})",
        R"({"frame":150,"time":2.5,"event":"enemies spawned","entity":"Enemy Normal#1"})",
        R"({"frame":188,"time":3.1333334,"event":"enemies killed","entity":"Scout"})",
        R"({"frame":189,"time":3.15,"event":"turret state changes","entity":"Turret West","detail":"Attacking -> UnDeploying"})",
    };
    // In this order, with others between them.
    std::size_t at = 0;
    for (const std::string& line : expected) {
        while (at < lines.size() && lines[at] != line)
            ++at;
        EXPECT_LT(at, lines.size()) << "missing or out of order: " << line;
    }
    // Each shot of the two cannons is a line (six volleys); the scout's life of
    // 100 ends at the ninth hit of 10, the blow that leaves no more than it takes.
    EXPECT_EQ(count(R"("event":"shots fired")"), 6u * 2u);
    EXPECT_EQ(count(R"("event":"hit","entity":"Scout")"), 9u);
}

TEST_F(TraceEventsTest, WithoutTheFlagTheTraceHasNone) {
    const std::vector<std::string> lines = Battle(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"event\":\"scene\""), std::string::npos);
}

}  // namespace
}  // namespace platform
