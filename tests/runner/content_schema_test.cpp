// The schema that `runner schema` writes, checked by a JSON Schema validator
// from Debian (python3-jsonschema, through tools/check_schema.py): every file
// of the demo passes, and broken files fail where they are broken.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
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

const std::filesystem::path SOURCE = GAME_SOURCE_DIR;
const std::filesystem::path DEMO = SOURCE / "content/demo";

// Each test starts from a newly written schema: SetUp runs the runner's schema command into the
// scratch folder, and Validate hands that file to the external validator.
class ContentSchemaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        runner::InstallRuntimeServices();
        std::ostringstream out, err;
        runner::RunnerIo io{out, err, false};
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // schema.
        ASSERT_EQ(runner::Main({"schema", "--out", schema.string()}, io), runner::EXIT_OK)
            << err.str();
    }
    // The validator's exit status and what it printed.
    int Validate(const std::vector<std::string>& files, std::string& output) {
        std::string command = "/usr/bin/python3 '" + (SOURCE / "tools/check_schema.py").string() +
                              "' '" + schema.string() + "'";
        // Each entry has the form kind:path, and the quotes keep a path with spaces together as
        // one argument.
        for (const std::string& f : files)
            command += " '" + f + "'";
        // popen hands back only standard output, so the redirection is what brings Python's own
        // error messages into the text shown on failure.
        command += " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return -1;
        char buffer[512];
        // A line longer than the buffer arrives in pieces, which appending joins again.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        // pclose gives a wait status, not the exit code, so it has to be unpacked. A validator
        // ended by a signal becomes -1, which matches neither the 0 nor the 1 that the tests
        // expect.
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder folder;
    // Members are initialised in order of declaration, so folder must stay above schema.
    std::filesystem::path schema = folder / "content.schema.json";
};

TEST_F(ContentSchemaTest, EveryDemoFileIsValid) {
    std::vector<std::string> files = {"project:" + (DEMO / "project.json").string()};
    // Files under scenes and templates are both checked as the kind scene; only those under input
    // get the kind input.
    for (const char* sub : {"scenes", "templates", "input"})
        for (const auto& entry : std::filesystem::directory_iterator(DEMO / sub))
            files.push_back(std::string(sub == std::string("input") ? "input" : "scene") + ":" +
                            entry.path().string());
    // Guards against a pass with next to nothing checked, for instance after a folder has been
    // emptied.
    ASSERT_GT(files.size(), 20u);
    std::string output;
    EXPECT_EQ(Validate(files, output), 0) << output;
}

TEST_F(ContentSchemaTest, BrokenFilesAreRejectedWhereTheyAreBroken) {
    struct Case {
        const char* kind;
        const char* text;
        const char* fault;  // part of the validator's line
    };
    // Each case names the place or the wording its own fault must produce, so a file rejected for
    // some other reason still fails the test.
    const Case cases[] = {
        {"scene",
         R"({"entities": [{"name": "E", "components": [{"type": "Enemy", "fields": {"baseVelocty": 2}}]}]})",
         "/entities/0/components/0/fields: Additional properties are not allowed ('baseVelocty'"},
        {"scene",
         R"({"entities": [{"name": "E", "components": [{"type": "Enemy", "fields": {"hazard": "DEADLY"}}]}]})",
         "/entities/0/components/0/fields/hazard: 'DEADLY' is not one of"},
        {"scene", R"({"entities": [{"name": "E", "components": [{"type": "Nope"}]}]})",
         "/entities/0/components/0/type: 'Nope' is not one of"},
        {"scene", R"({"entities": [{"name": "E", "postion": [0, 0, 0]}]})",
         "'postion' was unexpected"},
        {"scene",
         R"({"entities": [{"name": "E", "components": [{"type": "Enemy", "fields": {"baseVelocity": 1e6}}]}]})",
         "/entities/0/components/0/fields/baseVelocity: 1000000.0 is greater than the maximum"},
        {"project", R"({"productName": "x", "colour": 1})", "'colour' was unexpected"},
        {"input", R"({"events": [{"frame": 0, "key": "Space", "down": true}]})", "/events/0"},
    };
    // One validator run for all of them (each start of Python costs a fifth of a second).
    std::vector<std::string> files;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The index in the name ties the validator's output back to its case: the seven cases
        // become broken0.json to broken6.json.
        const std::filesystem::path file = folder / ("broken" + std::to_string(i) + ".json");
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the validator starts.
        std::ofstream(file) << cases[i].text;
        files.push_back(std::string(cases[i].kind) + ":" + file.string());
    }
    std::string output;
    // The status covers the whole run and would be the same if only one file were rejected; the
    // loop below checks each file.
    EXPECT_EQ(Validate(files, output), 1) << output;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string file = (folder / ("broken" + std::to_string(i) + ".json")).string();
        const std::size_t line = output.find(file + ": ");
        ASSERT_NE(line, std::string::npos) << cases[i].text << "\n" << output;
        // If the last line has no newline, find gives npos; npos - line is then still at least the
        // length left, and substr stops at the end of the text.
        const std::string text = output.substr(line, output.find('\n', line) - line);
        EXPECT_NE(text.find(cases[i].fault), std::string::npos) << text;
    }
}

TEST_F(ContentSchemaTest, FieldsCarryTheirMeaningAndEnumerationNames) {
    std::ifstream in(schema);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // These searches run on the raw text, so the space after the colon is part of what must match.
    EXPECT_NE(text.find("\"$schema\": \"https://json-schema.org/draft/2020-12/schema\""),
              std::string::npos);
    EXPECT_NE(text.find("\"fields.SuperTurret\""), std::string::npos);
    EXPECT_NE(text.find("\"EASY\""), std::string::npos);
}

}  // namespace
}  // namespace platform
