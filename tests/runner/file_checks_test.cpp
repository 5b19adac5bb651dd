// runner check on the files that content does not build: the language file and
// the input timelines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/runner/runner.h"
#include "apps/runner/runtime_services.h"
#include "platform/core/assets.h"
#include "platform/storage/packaged_files.h"
#include "tests/common/temp_folder.h"

namespace platform {
namespace {

// Write lays out a small project in the scratch folder, and Check runs the runner's check command
// on it, returning the report and leaving the exit status in code. A test can change files between
// calls, as each Check starts a new run.
class FileChecksTest : public ::testing::Test {
  protected:
    void SetUp() override { runner::InstallRuntimeServices(); }
    void Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        // The name may contain a subfolder, as in data/language_data.json, and opening a stream
        // does not create one.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Assets and PackagedFiles hold state outside the fixture, so it is cleared here before
    // another test runs.
    void TearDown() override {
        Assets::Clear();
        PackagedFiles::Reset();
    }
    // The report with the project folder's path taken out.
    std::string Check() {
        std::ostringstream out;
        std::ostringstream err;
        runner::RunnerIo io{out, err, false};
        code = runner::Main({"check", (folder / "project.json").string()}, io);
        std::string text = out.str();
        // The prefix goes through DisplayPath so that it has the form in which the report prints
        // paths.
        const std::string prefix = runner::DisplayPath(folder.Path().string()) + "/";
        // The search restarts from the beginning each time and ends because every pass shortens
        // the text.
        for (std::size_t at; (at = text.find(prefix)) != std::string::npos;)
            text.erase(at, prefix.size());
        return text;
    }

    TempFolder folder;
    int code = -1;
};

TEST_F(FileChecksTest, TheLanguageFileAndEveryInputTimelineAreRead) {
    // Greek is active here but absent from the language file below, while Klingon is in the file
    // but not active; each leads to its own warning.
    Write("project.json", R"({"scenes": [], "shippedData": {"folder": "data"},
  "assets": [{"name": "Active Languages", "type": "ActiveLanguagesSet",
              "fields": {"activeLanguagesList": ["English", "German", "Greek"]}}]})");
    // Line breaks and spacing matter, because the report gives line and column. On the third line
    // the value 3 of count stands in column 39, and on the fourth the second play key starts in
    // column 31, the first in column 12.
    Write("data/language_data.json",
          "{\n"
          "\"English\": {\"play\": \"Play\", \"quit\": \"Quit\",\n"
          "  \"menu\": {\"title\": \"Menu\"}, \"count\": 3},\n"
          "\"German\": {\"play\": \"Spielen\", \"play\": \"Los\"},\n"
          "\"Klingon\": {\"play\": \"Q\xFF\"}\n"
          "}");
    Write("input/good.json", R"({"events": [{"frame": 1, "key": "Space", "down": true}]})");
    Write("input/bad.json", R"({"events": [{"frame": 1, "key": "Spacebar", "down": true}]})");
    // Must not show up in the report; the last check counts one input timeline while this file
    // still lies beside good.json.
    Write("input/notes.txt", "not a timeline");
    // Errors come first and only they are counted: six warnings follow, yet the total is 2. The
    // four keys are those of English, including count with its wrong value, so German, which has
    // only play, lacks three.
    EXPECT_EQ(Check(),
              "data/language_data.json:3:39: /English/count: expected a text (a string) or an "
              "object of texts (strings)\n"
              "input/bad.json:1:33: /events/0/key: unknown key name \"Spacebar\"\n"
              "warning: data/language_data.json:5:23: 1 malformed UTF-8 sequence(s), first here; "
              "the game reads each as U+FFFD\n"
              "warning: data/language_data.json:4:31: /German/play: the key appears again; the "
              "game uses the first one, at line 4, column 12\n"
              "warning: data/language_data.json:5:12: /Klingon: 'Klingon' is not a device "
              "language name, so only a typed default language selects it\n"
              "warning: data/language_data.json: German lacks 3 of the 4 keys: \"quit\", "
              "\"menu\", \"count\"\n"
              "warning: data/language_data.json: Klingon lacks 3 of the 4 keys: \"quit\", "
              "\"menu\", \"count\"\n"
              "warning: data/language_data.json: the active language Greek has no texts in the "
              "file, so every label of it fails\n"
              "2 content errors.\n");
    EXPECT_EQ(code, runner::EXIT_CONTENT_ERRORS);

    // English is now an array, whose bracket in column 13 is the place reported. It then counts as
    // having no texts, so all three active languages get a warning.
    Write("data/language_data.json", "{\"English\": [\"Play\"]}");
    std::filesystem::remove(folder / "input" / "bad.json");
    EXPECT_EQ(Check(),
              "data/language_data.json:1:13: /English: expected the texts of English as an "
              "object\n"
              "warning: data/language_data.json: the active language English has no texts in the "
              "file, so every label of it fails\n"
              "warning: data/language_data.json: the active language German has no texts in the "
              "file, so every label of it fails\n"
              "warning: data/language_data.json: the active language Greek has no texts in the "
              "file, so every label of it fails\n"
              "1 content error.\n");

    // The comma before the last brace breaks the syntax, and the error points at that brace in
    // column 30. A file that does not parse yields this one error and no language warnings.
    Write("data/language_data.json", "{\"English\": {\"play\": \"Play\"},}");
    EXPECT_EQ(Check(),
              "data/language_data.json:1:30: not valid JSON: expected a member name in double "
              "quotes\n"
              "1 content error.\n");

    Write("data/language_data.json", "{\"English\": {\"play\": \"Play\"}}");
    // Without the asset no language is active, so the missing German and Greek no longer cause
    // warnings and the report is the single summary line.
    Write("project.json", R"({"scenes": [], "shippedData": {"folder": "data"}})");
    EXPECT_EQ(Check(), "No content errors: 0 scenes, 0 templates, 1 language, 1 input timeline.\n");
    EXPECT_EQ(code, runner::EXIT_OK);
}

}  // namespace
}  // namespace platform
