// The demo project under content/demo, played by the runner as tools/demo
// plays it: every scene and template passes `check`, and each scene runs a few
// hundred frames of its scripted input without an error-level log line while
// doing what the scene is there to show.

#include <gtest/gtest.h>

#include <cstdlib>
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

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

class DemoContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        runner::InstallRuntimeServices();
        // The language store copies its file into the writable data folder,
        // which the runner takes from XDG_DATA_HOME: keep it in the scratch folder.
        ::setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    }

    int Main(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        runner::RunnerIo io{out, err, false};
        return runner::Main(args, io);
    }

    // Runs `scene` for `frames` with its input script and the watches; the trace's lines.
    std::vector<std::string> Run(const std::string& scene, int frames,
                                 const std::vector<std::string>& watches) {
        const std::filesystem::path trace = folder / (scene + ".jsonl");
        std::vector<std::string> args = {"run",
                                         DEMO + "/project.json",
                                         "--scene",
                                         scene,
                                         "--frames",
                                         std::to_string(frames),
                                         "--fresh",
                                         "--seed",
                                         "7",
                                         "--input",
                                         DEMO + "/input/" + scene + ".json",
                                         "--trace",
                                         trace.string()};
        for (const std::string& watch : watches) {
            args.emplace_back("--watch");
            args.emplace_back(watch);
        }
        EXPECT_EQ(Main(args), runner::EXIT_OK) << err.str();
        return Lines(trace);
    }

    TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(DemoContentTest, EveryContentFilePassesCheck) {
    EXPECT_EQ(Main({"check", DEMO + "/project.json"}), runner::EXIT_OK) << out.str();
    EXPECT_EQ(out.str().rfind("No content errors: 8 scenes, ", 0), 0u) << out.str();
}

TEST_F(DemoContentTest, EachSceneRunsItsScriptWithoutErrors) {
    struct Case {
        std::string scene;
        int frames;
        std::vector<std::string> watches;
        // Trace lines that show the scene did its job.
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // The turrets deploy, aim over the walls and kill the scout that walks in.
        {"battle_3d",
         300,
         {"Scout:Enemy.life"},
         {R"("watch":"Scout:Enemy.life","value":60)",
          R"("watch":"Scout:Enemy.life","missing":"no entity 'Scout'")"}},
        {"battle_2d",
         300,
         {"Scout:Enemy.life"},
         {R"("watch":"Scout:Enemy.life","value":60)",
          R"("watch":"Scout:Enemy.life","missing":"no entity 'Scout'")"}},
        // The click controller rests the turret until the first click hits a sphere.
        {"simple_turret",
         300,
         {"Click Turret:SimpleTurret.enabled",
          "Click Controls:SimpleTurretExampleController.enabled"},
         {R"({"frame":1,"time":0.016666668,"event":"watch","watch":"Click Turret:SimpleTurret.enabled","value":false})",
          R"("event":"watch","watch":"Click Turret:SimpleTurret.enabled","value":true})"}},
        // The picker walks the languages and every reload shows the new texts.
        {"languages",
         200,
         {"Greeting:Text.text", "Language Picker/Language Text:Text.text"},
         {R"("text":"Default language is successfully set to English.")",
          R"("watch":"Greeting:Text.text","value":"Welcome, commander!")",
          R"("watch":"Greeting:Text.text","value":"Добро пожаловать, командир!")",
          R"("watch":"Greeting:Text.text","value":"Willkommen, Kommandant!")",
          R"("watch":"Greeting:Text.text","value":"ようこそ、司令官！")",
          R"("watch":"Language Picker/Language Text:Text.text","value":"Japanese")"}},
        // The player walks through the triggers, the signs take their turns, the
        // dashboard (keys and taps) drives the tanks, a pinch zooms the camera in
        // and out, and the player leaves through the gate to the menu.
        {"level",
         900,
         {"Crate 1:Transform.active", "Changer:Transform.active", "Door:Transform.active",
          "Lamp:Transform.active", "Ledge:BoxCollider.enabled", "Sign 4:Transform.active",
          "Sign Board:ObjectManager.allObjectsEnabled", "Wanderer 1:Controller.randomSpot",
          "Balloon:Transform.active", "Brazier Fire:Transform.active",
          "Player Tank:TankController.engineRunning", "Parked Tank:TankController.headlightsOn",
          "Player Tank:GunController.ShotsFired", "Player Tank:GunController.CurrentAmmunition",
          "Hit Marker:Transform.active", "Main Camera:Camera.fieldOfView",
          "Player Tank/Tank Camera:Camera.enabled"},
         {R"("watch":"Crate 1:Transform.active","value":false)",
          R"("watch":"Changer:Transform.active","missing":"no entity 'Changer'")",
          R"("watch":"Door:Transform.active","value":false)",
          R"("watch":"Lamp:Transform.active","value":true)",
          R"("watch":"Ledge:BoxCollider.enabled","value":true)",
          R"("watch":"Sign 4:Transform.active","value":true)",
          R"("watch":"Sign Board:ObjectManager.allObjectsEnabled","value":true)",
          R"("watch":"Balloon:Transform.active","missing":"no entity 'Balloon'")",
          R"("watch":"Brazier Fire:Transform.active","value":true)",
          R"("text":"Engine started: Player Tank")",
          R"("watch":"Parked Tank:TankController.headlightsOn","value":true)",
          R"("watch":"Player Tank:GunController.ShotsFired","value":2)",
          R"("watch":"Player Tank:GunController.CurrentAmmunition","value":"HE")",
          R"("watch":"Hit Marker:Transform.active","value":true)",
          R"("watch":"Main Camera:Camera.fieldOfView","value":35)",
          R"("watch":"Main Camera:Camera.fieldOfView","value":55)",
          R"("watch":"Player Tank/Tank Camera:Camera.enabled","value":true)",
          // The start key again stops the engine.
          R"({"frame":800,"time":13.333333,"event":"watch","watch":"Player Tank:TankController.engineRunning","value":false})",
          // The gate at the end of the walkway leads back to the menu.
          R"("event":"scene","index":0,"name":"menu")"}},
        // The menu: the advert shows after a second and a tap closes it; the
        // options preview, save and close; a battle loads by name and its
        // player walks through the gate back to the menu.
        {"menu",
         600,
         {"Menu Canvas/Video Options/Quality Name:Text.text"},
         {R"("event":"advert","advert":1,"operation":"displayed")",
          R"("text":"Interstitial was loaded.")",
          R"("event":"advert","advert":1,"operation":"closed")",
          R"("watch":"Menu Canvas/Video Options/Quality Name:Text.text","value":"High")",
          R"("event":"scene","index":1,"name":"battle_3d")",
          R"("event":"advert","advert":2,"operation":"closed")"}},
        // The first-generation panel: every change previewed, Cancel restores,
        // Save keeps; the post-processing effect follows its switch.
        {"options_classic",
         330,
         {"Menu Canvas/Video Options:VideoOptions.currentQual",
          "Main Camera:PostProcessingEffect.enabled"},
         {R"("level":"info","text":"0")",
          R"("watch":"Menu Canvas/Video Options:VideoOptions.currentQual","value":2)",
          R"("watch":"Menu Canvas/Video Options:VideoOptions.currentQual","value":1)",
          R"("watch":"Main Camera:PostProcessingEffect.enabled","value":true)"}},
        // The editor opens on O; the fire button's mark is dragged, the jump
        // button nudged, shrunk and faded, and the layout applied. The reloaded
        // scene starts with the saved layout; a move of the weapon button is
        // then cancelled.
        {"touch_controls",
         300,
         {"Controls Canvas/Fire Button:UiRect.anchoredPosition",
          "Controls Canvas/Jump Button:UiRect.anchoredPosition",
          "Controls Canvas/Jump Button:UiRect.sizeDelta",
          "Controls Canvas/Jump Button:UiGroup.alpha",
          "Controls Canvas/Weapon Button:UiRect.anchoredPosition"},
         {R"("watch":"Controls Canvas/Fire Button:UiRect.anchoredPosition","value":[-123.33331,136.66667])",
          R"("watch":"Controls Canvas/Jump Button:UiRect.anchoredPosition","value":[-226.00002,71.33334])",
          R"("watch":"Controls Canvas/Jump Button:UiRect.sizeDelta","value":[68.8,68.8])",
          R"("watch":"Controls Canvas/Jump Button:UiGroup.alpha","value":0.38750002)",
          R"({"frame":182,"time":3.0333333,"event":"scene","index":7,"name":"touch_controls"})",
          R"("watch":"Controls Canvas/Weapon Button:UiRect.anchoredPosition","value":[-120,230])",
          R"({"frame":272,"time":4.5333333,"event":"watch","watch":"Controls Canvas/Weapon Button:UiRect.anchoredPosition","value":[-90,230]})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::vector<std::string> trace = Run(c.scene, c.frames, c.watches);
        EXPECT_TRUE(Contains(trace, R"("event":"scene")")) << "the scene never loaded";
        EXPECT_TRUE(Contains(trace, R"("name":")" + c.scene + R"("})"));
        for (const std::string& line : trace)
            EXPECT_EQ(line.find(R"("level":"error")"), std::string::npos) << line;
        for (const std::string& part : c.expected)
            EXPECT_TRUE(Contains(trace, part)) << "no trace line with " << part;
        EXPECT_NE(out.str().find(" 0 errors"), std::string::npos) << out.str();
    }
}

}  // namespace
}  // namespace platform
