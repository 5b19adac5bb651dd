/*
 * Writes project files into a folder, loads them with Project::Load, and checks what was read,
 * what was reported and what Project::Apply then changes. Loading gives its errors to the report
 * the test passes in, while applying hands the settings to a World, to the ContentSettings slots
 * and to process-wide statics such as Application and ReadLimits. Scene files are opened later, by
 * World::LoadScene, so their errors land in the ContentLibrary report of that world. The tests
 * therefore load, apply and then load scenes, in that order, and the shared statics are put back
 * before the next test.
 */
#include "platform/content/project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content_library.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/storage/packaged_files.h"
#include "platform/storage/read_limits.h"
#include "tests/content/content_files.h"
#include "tests/content/content_test_types.h"

namespace platform {
namespace {

using content_test::Strategy;

class ProjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content_test::RegisterTypes();
        Application::Reset();
    }
    // The slots hold lambdas that capture a test's locals by reference. Left in place, they would
    // be called with dangling references by the next test that applies a project, so they are
    // emptied here with the other shared state.
    void TearDown() override {
        ContentSettings::Handlers() = {};
        Assets::Clear();
        PackagedFiles::Reset();
        Application::Reset();
    }
    // Flattens a report to its printed form, so that one comparison covers file, position, path,
    // message, order and number of errors.
    std::vector<std::string> Errors(const ContentReport& report) const {
        std::vector<std::string> out;
        for (const ContentError& e : report.Errors())
            out.push_back(e.ToString());
        return out;
    }

    CaptureLogSink log;
    ContentFolder files;
};

// Covers both scene forms, a bare path and a name with a file. "Least life" names "Plain" as its
// fallback before "Plain" is declared, so assets can't be resolved in a single pass from top to
// bottom.
constexpr std::string_view PROJECT = R"({
  "productName": "Battles",
  "scenes": ["scenes/battle.json", {"name": "Menu", "file": "scenes/./menu.json"}],
  "layers": {"Enemies": 8, "Walls": 9},
  "tags": ["Enemy"],
  "qualityLevels": ["Low", "High"],
  "assets": [
    {"name": "Least life", "type": "Strategy", "fields": {"weight": 2, "fallback": {"asset": "Plain"}}},
    {"name": "Plain", "type": "Strategy"}],
  "shippedData": {"package": "data.zip", "inside": "assets"},
  "screen": [1280, 720],
  "inputAxes": [{"name": "Turn", "negative": ["Q"], "positive": ["E", "RightArrow"]}],
  "systemLanguage": "Russian"
})";

TEST_F(ProjectTest, ApplyingSetsTheApplicationTheWorldAndTheSettingsSlots) {
    std::vector<std::string> quality;
    std::pair<int, int> screen;
    ShippedDataSource shipped;
    std::vector<std::string> assetNames;
    std::shared_ptr<Object> leastLife;
    // The slots must be filled before Apply, which is what calls them. They write into the locals
    // above, so those have to outlive the call.
    ContentSettingsHandlers& slots = ContentSettings::Handlers();
    slots.qualityLevels = [&](World&, const std::vector<std::string>& names) { quality = names; };
    slots.screenSize = [&](World&, int w, int h) { screen = {w, h}; };
    slots.shippedData = [&](World&, const ShippedDataSource& source) { shipped = source; };
    slots.namedAsset = [&](World&, const std::string& name, const std::shared_ptr<Object>& asset) {
        assetNames.push_back(name);
        if (name == "Least life") leastLife = asset;
    };

    files.Write("project.json", PROJECT);
    files.Write("scenes/battle.json", R"({"entities": [{"name": "Enemy", "tag": "Enemy",
        "layer": "Enemies", "components": [{"type": "Tower", "fields": {"strategy": {"asset": "Least life"}}}]}]})");
    // The tag "Boss" is missing from the project's tag list on purpose. The error for it is
    // expected only after this scene is loaded below.
    files.Write("scenes/menu.json", R"({"entities": [{"name": "Title", "tag": "Boss"}]})");
    ContentReport report;
    const std::unique_ptr<Project> project = Project::Load(files.Path() / "project.json", report);
    ASSERT_NE(project, nullptr);
    // The streamed part is evaluated only when the check fails, so indexing [0] is never reached
    // with an empty list.
    EXPECT_TRUE(report.Empty()) << Errors(report)[0];
    // FindScene takes a scene's name or its build index as text. With two scenes the indices are 0
    // and 1, so "2" gives nullopt.
    EXPECT_EQ(project->FindScene("Menu"), 1);
    EXPECT_EQ(project->FindScene("0"), 0);
    EXPECT_EQ(project->FindScene("2"), std::nullopt);

    World world;
    project->Apply(world);
    EXPECT_EQ(Application::ProductName(), "Battles");
    EXPECT_EQ(Application::GetSystemLanguage(), PlatformLanguage::Russian);
    // The package path in the project file is relative to the folder that holds that file, and is
    // expected joined to it with forward slashes.
    EXPECT_EQ(Application::ShippedDataPath(), (files.Path() / "data.zip").generic_string());
    EXPECT_EQ(shipped.kind, ShippedDataSource::Kind::Package);
    EXPECT_TRUE(PackagedFiles::UsesZipArchive());
    EXPECT_EQ(PackagedFiles::ZipArchivePath(), (files.Path() / "data.zip").generic_string());
    EXPECT_EQ(PackagedFiles::FolderInArchive(), "assets");
    EXPECT_EQ(quality, (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(screen, std::make_pair(1280, 720));
    EXPECT_EQ(world.GetLayers().NameToLayer("Walls"), 9);
    EXPECT_TRUE(world.GetService<InputSystem>().HasAxis("Turn"));
    // Assets reach the slot one by one in the order they are declared, even though the first
    // refers to the second.
    EXPECT_EQ(assetNames, (std::vector<std::string>{"Least life", "Plain"}));

    // Assets may refer to each other whatever their order.
    auto* strategy = dynamic_cast<Strategy*>(leastLife.get());
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(strategy->weight, 2.0f);
    EXPECT_EQ(strategy->fallback.Get()->Name(), "Plain");
    EXPECT_EQ(Assets::Find<Strategy>("Least life").get(), strategy);  // gameplay finds it by name

    ASSERT_EQ(world.SceneCountInBuildList(), 2u);
    // A scene given as a bare path takes its name from the file: "scenes/battle.json" becomes
    // "battle".
    EXPECT_EQ(world.SceneNameAt(0), "battle");
    world.LoadScene(0);
    Entity* enemy = world.Find("Enemy");
    ASSERT_NE(enemy, nullptr);
    // The scene says "Enemies" and the project maps that name to 8. Loading the scene before Apply
    // would leave the layer name unknown.
    EXPECT_EQ(enemy->Layer(), 8);
    // The component holds the same Strategy object that the slot received, not a copy made for the
    // scene.
    EXPECT_EQ(enemy->GetComponent<content_test::Tower>()->strategy.Get(), strategy);

    // Loading a second scene replaces the first, so the enemy from "battle" is gone. The name
    // comes from the project's entry, not from the file name "menu".
    world.LoadScene("Menu");
    EXPECT_EQ(world.Find("Enemy"), nullptr);
    ASSERT_NE(world.Find("Title"), nullptr);
    EXPECT_EQ(world.Find("Title")->Tag(), "Untagged");  // not a tag of the project
    EXPECT_EQ(Errors(ContentLibrary::Of(world).Report()),
              (std::vector<std::string>{files.At("scenes/menu.json", "\"Boss\"") +
                                        ": /entities/0/tag: unknown tag 'Boss'"}));
}

// Each bad part costs one error and is dropped, while Load still returns a project with the rest.
// The bare "a.json" is named "a" after its file, which is why the explicit name "a" in the next
// entry collides.
TEST_F(ProjectTest, BadPartsAreReportedAndLeftOut) {
    const std::string text =
        R"({"productName": 3, "scenes": ["a.json", {"name": "a", "file": "b.json"}, 4],
 "layers": {"Sky": 2, "Sea": 40, "Land": 10}, "assets": [{"name": "x", "type": "Gun"},
 {"name": "y", "type": "Nothing"}, {"name": "z"}], "screen": [0, 10], "systemLanguage": "Elvish",
 "shippedData": {"disk": "d"}, "extra": true, "inputAxes": [{"name": "T", "negative": ["Qq"]}]})";
    files.Write("project.json", text);
    ContentReport report;
    report.SetLogging(false);
    const std::unique_ptr<Project> project = Project::Load(files.Path() / "project.json", report);
    ASSERT_NE(project, nullptr);
    // Each marker first occurs in the text at the place being blamed: "2," for instance appears
    // first as the value of "Sky". Edits to the text above must keep that true.
    const auto at = [&](std::string_view marker) { return files.At("project.json", marker); };
    // The whole list is compared, so the errors must come in the order of the file. An unknown key
    // such as "extra" is located at its value, not at the key.
    EXPECT_EQ(
        Errors(report),
        (std::vector<std::string>{
            at("3,") + ": /productName: expected the product name as a string",
            at("{\"name\": \"a\"") + ": /scenes/1: a scene named 'a' is already in the build list",
            at("4]") + ": /scenes/2: expected a scene file name or {\"name\": ..., "
                       "\"file\": ...}",
            at("2,") + ": /layers/Sky: expected a layer number from 0 to 31 other than "
                       "the built-in 0 and 2",
            at("40") + ": /layers/Sea: expected a layer number from 0 to 31 other than "
                       "the built-in 0 and 2",
            at("\"Gun\"") + ": /assets/0/type: 'Gun' is not a data asset type",
            at("\"Nothing\"") + ": /assets/1/type: unknown asset type 'Nothing'",
            at("{\"name\": \"z\"}") + ": /assets/2: expected an asset {\"name\": ..., "
                                      "\"type\": ..., \"fields\": {...}}",
            at("[0, 10]") + ": /screen: expected the screen size as [width, height] in pixels",
            at("\"Elvish\"") +
                ": /systemLanguage: expected a system language name such as \"English\"",
            at("{\"disk\"") +
                ": /shippedData: expected {\"folder\": path} or {\"package\": path to a zip "
                "file, \"inside\": folder in it}",
            at("true,") + ": /extra: unknown key 'extra' of a project",
            at("\"Qq\"") + ": /inputAxes/0/negative/0: unknown key name 'Qq'"}));
    // Only "a.json" is left of three entries. No such file was written, yet the scene stays,
    // because loading a project doesn't open its scenes.
    EXPECT_EQ(project->Scenes().size(), 1u);
    EXPECT_EQ(project->Layers(), (std::vector<std::pair<int, std::string>>{{10, "Land"}}));

    // The same report is reused and still holds the errors from above, so the new one is read from
    // the end.
    EXPECT_EQ(Project::Load(files.Path() / "none.json", report), nullptr);
    EXPECT_EQ(report.Errors().back().message, "the project file does not exist");
}

TEST_F(ProjectTest, RepeatedKeysAreErrorsAndTheFirstIsKept) {
    const std::string text = R"({"productName": "First", "scenes": ["a.json"],
 "productName": "Second", "dataFileLimit": 4096})";
    files.Write("project.json", text);
    ContentReport report;
    report.SetLogging(false);
    const std::unique_ptr<Project> project = Project::Load(files.Path() / "project.json", report);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->ProductName(), "First");
    EXPECT_EQ(Errors(report),
              std::vector<std::string>{files.At("project.json", "\"productName\": \"Second") +
                                       ": /productName: the member \"productName\" appears "
                                       "again; the first one, at line 1, column 2, is kept"});
    World world;
    project->Apply(world);
    // The limit stands after the repeated member, so this also shows that reading went on past the
    // error.
    EXPECT_EQ(ReadLimits::DataFileBytes(), 4096u);
    // TearDown doesn't restore the read limits. Without this reset, later tests in the process
    // would run with 4096 bytes.
    ReadLimits::Reset();
}

// An animator controller comes from its own file or from an inline definition. Giving both is
// refused at load, whereas faults inside a definition show up only when the project is applied,
// since controllers are built then.
TEST_F(ProjectTest, AnimatorControllersAreAssetsFromTheirOwnDefinitions) {
    files.Write("project.json", R"({"scenes": ["s.json"], "assets": [
      {"name": "Deploy", "type": "AnimatorController", "file": "anim/deploy.json"},
      {"name": "Blink", "type": "AnimatorController",
       "definition": {"layers": [{"name": "Base", "states": [{"name": "On"}]}]}},
      {"name": "Broken", "type": "AnimatorController",
       "definition": {"layers": [{"name": "Base", "states": [{"name": "On"}], "defaultState": "Off"}]}},
      {"name": "Both", "type": "AnimatorController", "file": "x.json", "definition": {}}]})");
    files.Write(
        "anim/deploy.json",
        R"({"layers": [{"name": "Base", "states": [{"name": "Folded"}, {"name": "Open"}]}]})");
    files.Write("s.json", R"({"entities": [{"name": "P", "components": [
        {"type": "Puppet", "fields": {"controller": {"asset": "Deploy"}}}]}]})");
    ContentReport report;
    report.SetLogging(false);
    const std::unique_ptr<Project> project = Project::Load(files.Path() / "project.json", report);
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(report.Count(), 1u);
    EXPECT_EQ(report.Errors()[0].ToString(),
              files.At("project.json", "{\"name\": \"Both\"") +
                  ": /assets/3: an animator controller takes either \"file\" or \"definition\"");

    World world;
    ContentLibrary& library = ContentLibrary::Of(world);
    // The library has a report of its own, so switching off logging on the one passed to Load
    // doesn't cover it.
    library.Report().SetLogging(false);
    project->Apply(world);
    ASSERT_EQ(library.Report().Count(), 1u);
    // An error inside an inline definition keeps the project's file name, and its path continues
    // from the asset: "/assets/2" is the place of "Broken" in the array, counted from 0.
    const ContentError& broken = library.Report().Errors()[0];
    EXPECT_EQ(broken.file, "project.json");
    EXPECT_EQ(broken.path, "/assets/2/definition/layers/0/defaultState");
    EXPECT_NE(library.FindAsset("Blink"), nullptr);
    EXPECT_EQ(library.FindAsset("Broken"), nullptr);

    world.LoadScene(0);
    const auto* puppet = world.Find("P")->GetComponent<content_test::Puppet>();
    ASSERT_NE(puppet, nullptr);
    ASSERT_TRUE(puppet->controller);
    EXPECT_EQ(puppet->controller->Name(), "Deploy");
    // The scene's reference and the library's lookup lead to one shared controller.
    EXPECT_EQ(puppet->controller.Get(), library.FindAsset("Deploy"));
}

}  // namespace
}  // namespace platform
