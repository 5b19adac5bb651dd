/*
 * Checks how empty or missing layout keys are found, filled and warned about, and how saved
 * layouts travel through the layout command. Tables of small JSON texts go straight to
 * FillLayoutKeys, which edits text in memory with a key maker given by the caller. The fixture
 * builds a two-scene project in a temporary folder and drives the whole program through its Main
 * helper, reading back the files and both output streams. Import and export meet in a preference
 * file, so a test must import a layout before exporting it and pass the same --prefs path to both.
 */
#include "apps/runner/layout_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runner/runner.h"
#include "platform/content/project.h"
#include "tests/common/files.h"
#include "tests/common/temp_folder.h"

namespace runner {
namespace {

// One row of the fill table: the scene text given, the exact text expected back, and how many keys
// must be reported as filled.
struct FillCase {
    const char* name;
    const char* before;
    const char* after;  // with the keys K1, K2, ... in the order they were made
    std::size_t filled;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in
// failures; without it the struct would be shown as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillLayoutKeysTable : public testing::TestWithParam<FillCase> {};

// Compares the whole text, not the parsed JSON, so a fill that reformats or reorders anything
// around the key fails too.
TEST_P(FillLayoutKeysTable, ChangesOnlyTheKeys) {
    const FillCase& c = GetParam();
    // Raised before use, so the first key is K1 and the numbers record the order in which keys
    // were asked for.
    int made = 0;
    std::string text = c.before;
    // No case expects 99, so a call that forgets to set the count fails, even in the case that
    // expects 0.
    std::size_t filled = 99;
    std::string error;
    ASSERT_TRUE(FillLayoutKeys(
        text, [&] { return "K" + std::to_string(++made); }, filled, error))
        << error;
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(filled, c.filled);
}

// An absent key goes in at the front of "fields", and an absent "fields" goes in at the front of
// the component, ahead of "type". Inserted text has a space after its colon even in compact input.
// In NestedInOrder the parent's component comes first in the text and gets K1, the child's gets
// K2. A set key, or an empty one on a Button, is left alone, giving a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillLayoutKeysTable,
    testing::Values(
        FillCase{"EmptyString",
                 "{\"components\": [\n  {\"type\": \"qx_ModifiableLayout\",\n   \"fields\": "
                 "{\"layoutKey\": \"\", \"allowModifySize\": false}}\n]}",
                 "{\"components\": [\n  {\"type\": \"qx_ModifiableLayout\",\n   \"fields\": "
                 "{\"layoutKey\": \"K1\", \"allowModifySize\": false}}\n]}",
                 1},
        FillCase{"Null", R"([{"type":"qx_ModifiableLayout","fields":{"layoutKey":null}}])",
                 R"([{"type":"qx_ModifiableLayout","fields":{"layoutKey":"K1"}}])", 1},
        FillCase{"MissingFromFields",
                 R"([{"type": "qx_ModifiableLayout", "fields": {"allowModifyOpacity": true}}])",
                 R"([{"type": "qx_ModifiableLayout", "fields": {"layoutKey": "K1", )"
                 R"("allowModifyOpacity": true}}])",
                 1},
        FillCase{"EmptyFields", R"([{"type": "qx_ModifiableLayout", "fields": {}}])",
                 R"([{"type": "qx_ModifiableLayout", "fields": {"layoutKey": "K1"}}])", 1},
        FillCase{"NoFields", R"([{"type": "qx_ModifiableLayout"}])",
                 R"([{"fields": {"layoutKey": "K1"}, "type": "qx_ModifiableLayout"}])", 1},
        FillCase{"SetKeysAndOtherTypesStay",
                 R"({"a":{"type":"qx_ModifiableLayout","fields":{"layoutKey":"fire"}},)"
                 R"("b":{"type":"Button","fields":{"layoutKey":""}}})",
                 R"({"a":{"type":"qx_ModifiableLayout","fields":{"layoutKey":"fire"}},)"
                 R"("b":{"type":"Button","fields":{"layoutKey":""}}})",
                 0},
        FillCase{
            "NestedInOrder",
            R"({"entities":[{"components":[{"type":"qx_ModifiableLayout","fields":{}}],)"
            R"("children":[{"components":[{"type":"qx_ModifiableLayout"}]}]}]})",
            R"({"entities":[{"components":[{"type":"qx_ModifiableLayout","fields":{"layoutKey": "K1"}}],)"
            R"("children":[{"components":[{"fields": {"layoutKey": "K2"}, "type":"qx_ModifiableLayout"}]}]}]})",
            2}),
    [](const testing::TestParamInfo<FillCase>& param) { return std::string(param.param.name); });

// The pattern pins the version digit 4 and a variant digit of 8, 9, a or b. The groups add up to
// 8+4+4+4+12 = 32 digits plus 4 dashes, the 36 characters that the scene file test below counts
// on.
TEST(LayoutKeysTest, NewKeysAreLowercaseUuidsAndDiffer) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const std::string a = NewLayoutKey();
    const std::string b = NewLayoutKey();
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_EQ(a.size(), 36u);
    EXPECT_NE(a, b);
}

// The text breaks off inside the first object. The refusal must leave the caller's string as it
// was and name the line of the fault.
TEST(LayoutKeysTest, MalformedSceneTextIsRefusedUnchanged) {
    std::string text = R"([{"type":"qx_ModifiableLayout")";
    std::size_t filled = 0;
    std::string error;
    EXPECT_FALSE(FillLayoutKeys(text, NewLayoutKey, filled, error));
    EXPECT_EQ(text, R"([{"type":"qx_ModifiableLayout")");
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

// Gives each test its own project on disk, with one empty key ("Fire") and one key used twice
// ("jump").
class LayoutCommandsTest : public testing::Test {
  protected:
    LayoutCommandsTest() {
        platform::WriteAll(
            folder / "project.json",
            R"({"productName": "Pad", "scenes": ["scenes/a.json", "scenes/b.json"]})");
        platform::WriteAll(
            folder / "scenes/a.json",
            "{\"entities\": [\n"
            "  {\"name\": \"Fire\", \"components\": [\n"
            "    {\"type\": \"qx_ModifiableLayout\", \"fields\": {\"layoutKey\": \"\"}}]},\n"
            "  {\"name\": \"Jump\", \"components\": [\n"
            "    {\"type\": \"qx_ModifiableLayout\", \"fields\": {\"layoutKey\": \"jump\"}}]},\n"
            "  {\"name\": \"Jump 2\", \"components\": [\n"
            "    {\"type\": \"qx_ModifiableLayout\", \"fields\": {\"layoutKey\": \"jump\"}}]}\n"
            "]}\n");
        // A scene without controls: the keys command must not mention it, since its output is
        // compared whole.
        platform::WriteAll(folder / "scenes/b.json", R"({"entities": []})");
    }

    // Empties both streams first, so a test sees the output of its latest call alone.
    int Main(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        RunnerIo io{out, err, false};
        return runner::Main(args, io);
    }
    std::string Project() const { return (folder / "project.json").string(); }
    // Passed with --prefs to keep layouts in the test's folder; calls within one test share the
    // file, which is how export finds what import stored.
    std::string Prefs() const { return (folder / "prefs.db").string(); }

    platform::TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

// Follows one project from two warnings, through a fill, to a second fill that has nothing to do.
TEST_F(LayoutCommandsTest, KeysFillsTheSceneFileOnceAndCheckWarnsAboutWhatIsLeft) {
    platform::ContentReport report;
    report.SetLogging(false);
    const auto project = platform::Project::Load(folder / "project.json", report);
    ASSERT_NE(project, nullptr);
    std::vector<std::string> warnings = LayoutKeyWarnings(*project);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].rfind("scenes/a.json:3:5: /entities/0/components/0: ", 0), 0u)
        << warnings[0];
    EXPECT_NE(warnings[0].find("no layoutKey"), std::string::npos);
    EXPECT_EQ(warnings[1].rfind("scenes/a.json:7:", 0), 0u) << warnings[1];
    EXPECT_NE(warnings[1].find("\"jump\" is also the key of the control at line 5"),
              std::string::npos)
        << warnings[1];

    const std::string before = platform::ReadAll(folder / "scenes/a.json");
    ASSERT_EQ(Main({"layout", "keys", Project()}), EXIT_OK) << err.str();
    EXPECT_EQ(out.str(), "scenes/a.json: 1 layout key filled\n");
    const std::string after = platform::ReadAll(folder / "scenes/a.json");
    // The "" of the empty key became "<36 characters>"; nothing else changed.
    const std::size_t quote = before.find("\"\"") + 1;
    // quote is the index of the closing quotation mark, one past the opening one. The key is
    // inserted there, so the old text from quote onwards must reappear exactly 36 characters
    // later.
    ASSERT_EQ(after.size(), before.size() + 36);
    EXPECT_EQ(after.substr(0, quote), before.substr(0, quote));
    EXPECT_EQ(after.substr(quote + 36), before.substr(quote));

    // With no empty key left, a second run must report that and leave the file's bytes as they
    // are, rather than make new keys.
    ASSERT_EQ(Main({"layout", "keys", Project()}), EXIT_OK);
    EXPECT_EQ(out.str(), "Every layout key is set.\n");
    EXPECT_EQ(platform::ReadAll(folder / "scenes/a.json"), after);
    // The project object was loaded before the fill, yet the filled key must no longer be warned
    // about.
    warnings = LayoutKeyWarnings(*project);
    ASSERT_EQ(warnings.size(), 1u);  // the duplicate is the author's to resolve
}

// The stored form of the preset: one line, without spaces, with every member written out. Its
// fractions are exact in binary, so the numbers come back with the same digits.
constexpr std::string_view PRESET =
    R"({"Layouts":[{"Key":"fire","Data":{"AnchorPosition":{"x":-140.5,"y":96.25},)"
    R"("SizeDelta":{"x":187.5,"y":187.5},"AnchorMin":{"x":0.5,"y":0.5},)"
    R"("AnchorMax":{"x":0.5,"y":0.5},"Pivot":{"x":0.5,"y":0.5},)"
    R"("Rotation":{"x":0,"y":0,"z":0},"Scale":{"x":1,"y":1,"z":1},"Opacity":0.75}}]})";

// The preset here is spread over lines and leaves out Rotation and Scale; the export must be
// compact and hold them as 0 and 1.
TEST_F(LayoutCommandsTest, ExportGivesBackWhatImportStored) {
    platform::WriteAll(folder / "preset.json",
                       "{\n  \"Layouts\": [{\"Key\": \"fire\", \"Data\": {\n" +
                           std::string("\"AnchorPosition\": {\"x\": -140.5, \"y\": "
                                       "96.25}, \"SizeDelta\": {\"x\": 187.5, \"y\": "
                                       "187.5}, \"AnchorMin\": {\"x\": 0.5, \"y\": "
                                       "0.5}, \"AnchorMax\": {\"x\": 0.5, \"y\": 0.5}, "
                                       "\"Pivot\": {\"x\": 0.5, \"y\": 0.5}, "
                                       "\"Opacity\": 0.75}}]\n}\n"));
    ASSERT_EQ(Main({"layout", "import", Project(), "default", (folder / "preset.json").string(),
                    "--prefs", Prefs()}),
              EXIT_OK)
        << err.str();
    // The storage name is the project's productName, then ".layoutsetup.", then the layout name.
    EXPECT_EQ(out.str(), "Imported 1 control as the layout 'default' (Pad.layoutsetup.default)\n");

    // Stored in the compact stored form, which export writes as it is.
    ASSERT_EQ(Main({"layout", "export", Project(), "default", (folder / "out.json").string(),
                    "--prefs", Prefs()}),
              EXIT_OK)
        << err.str();
    EXPECT_EQ(platform::ReadAll(folder / "out.json"), PRESET);

    // Importing an export under a second name must give the same bytes again, so repeated trips do
    // not alter a layout.
    ASSERT_EQ(Main({"layout", "import", Project(), "second", (folder / "out.json").string(),
                    "--prefs", Prefs()}),
              EXIT_OK);
    ASSERT_EQ(Main({"layout", "export", Project(), "second", (folder / "out2.json").string(),
                    "--prefs", Prefs()}),
              EXIT_OK);
    EXPECT_EQ(platform::ReadAll(folder / "out2.json"), PRESET);

    // A name that was never saved is an error that quotes the full storage name, and no output
    // file may be left behind.
    EXPECT_EQ(Main({"layout", "export", Project(), "portrait", (folder / "none.json").string(),
                    "--prefs", Prefs()}),
              EXIT_CONTENT_ERRORS);
    EXPECT_NE(err.str().find("no layout is saved under 'Pad.layoutsetup.portrait'"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(folder / "none.json"));
}

// One bad preset and a piece of the message that must explain its refusal.
struct RefusedCase {
    const char* name;
    const char* text;
    const char* reason;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class RefusedImport : public LayoutCommandsTest, public testing::WithParamInterface<RefusedCase> {};

// Stores a good layout, then imports a bad one under the same name. The closing export checks what
// is really stored, not just the message that claims it is unchanged.
TEST_P(RefusedImport, LeavesTheStoredLayoutUnchanged) {
    platform::WriteAll(folder / "good.json", std::string(PRESET));
    ASSERT_EQ(Main({"layout", "import", Project(), "default", (folder / "good.json").string(),
                    "--prefs", Prefs()}),
              EXIT_OK);
    platform::WriteAll(folder / "bad.json", GetParam().text);
    EXPECT_EQ(Main({"layout", "import", Project(), "default", (folder / "bad.json").string(),
                    "--prefs", Prefs()}),
              EXIT_CONTENT_ERRORS);
    EXPECT_NE(err.str().find(GetParam().reason), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("the stored layout is unchanged"), std::string::npos);

    ASSERT_EQ(Main({"layout", "export", Project(), "default", (folder / "out.json").string(),
                    "--prefs", Prefs()}),
              EXIT_OK);
    EXPECT_EQ(platform::ReadAll(folder / "out.json"), PRESET);
}

// Faults inside an entry are located by JSON path: for a repeated key it is the second entry,
// /Layouts/1, that is blamed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedImport,
    testing::Values(
        RefusedCase{"NotJson", "{\"Layouts\": [", "line 1"},
        RefusedCase{"NoLayouts", "{}", "no \"Layouts\""},
        RefusedCase{"WrongType", R"({"Layouts":[{"Key":"a","Data":{"Pivot":{"x":"left"}}}]})",
                    "/Layouts/0/Data/Pivot/x"},
        RefusedCase{"NoKey", R"({"Layouts":[{"Data":{}}]})", "/Layouts/0: the entry has no"},
        RefusedCase{"NoRecord", R"({"Layouts":[{"Key":"a"}]})", "no \"Data\""},
        RefusedCase{"TwiceTheKey", R"({"Layouts":[{"Key":"a","Data":{}},{"Key":"a","Data":{}}]})",
                    "/Layouts/1: the key \"a\" is given twice"},
        RefusedCase{"OpacityOutOfRange", R"({"Layouts":[{"Key":"a","Data":{"Opacity":1.5}}]})",
                    "opacity is not within 0 to 1"}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

// In turn: no subcommand, an export without its file, --prefs given to keys, and an empty layout
// name.
TEST_F(LayoutCommandsTest, BadCommandLinesAreRefused) {
    EXPECT_EQ(Main({"layout"}), EXIT_USAGE);
    EXPECT_EQ(Main({"layout", "export", Project(), "default"}), EXIT_USAGE);
    EXPECT_EQ(Main({"layout", "keys", Project(), "--prefs", Prefs()}), EXIT_USAGE);
    EXPECT_EQ(Main({"layout", "import", Project(), "", "x.json"}), EXIT_USAGE);
}

}  // namespace
}  // namespace runner
