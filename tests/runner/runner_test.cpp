/*
 * Drives the whole runner program in-process, with string streams in place of the console, and
 * checks its exit codes, messages and trace files. Small components defined here blink, spawn,
 * save and listen, so that log lines, counters, random draws, scene loads, preferences and input
 * all leave something to compare. Tests use either checked-in projects or ones written to a
 * temporary folder. Component types must be registered before a scene naming them is loaded.
 * Runner services and the current folder belong to the process, so tests that depend on them set
 * them and put them back.
 */
#include "apps/runner/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runner/runtime_services.h"
#include "platform/core/counters.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/math/functions.h"
#include "platform/storage/preference_store.h"
#include "tests/common/files.h"
#include "tests/common/temp_folder.h"

namespace platform {
namespace {

// Blinks every `period` frames with a random strength, counts its blinks, and
// asks for the second scene after `loadAfter` frames.
struct Beacon : Component {
    std::string label;
    // Must not be 0, because OnUpdate takes frames_ modulo it.
    int period = 1;
    // 0 means that no other scene is asked for.
    int loadAfter = 0;
    int blinks = 0;
    // Left out of Describe, so it is neither listed by the types command nor settable from a
    // scene.
    int frames_ = 0;

    // An odd count is "on": 0 blinks give "off", 1 gives "on", 2 gives "off" again.
    std::string Phase() const { return blinks % 2 == 1 ? "on" : "off"; }

    void OnStart() override { Log::Info("lit " + label, this); }
    // With period 3, the blinks fall on this component's updates 3, 6, 9 and 12.
    void OnUpdate() override {
        ++frames_;
        if (frames_ % period == 0) {
            ++blinks;
            Counters::Add("blinks");
            // Drawn from the world's own generator and written to the log, which is what makes the
            // trace depend on --seed.
            const float strength = GetWorld().GetRandom().Range(0.0f, 1.0f);
            Log::Info("blink " + std::to_string(blinks) + " at " + math::FloatToText(strength),
                      this);
        }
        // Tests for equality, so each Beacon asks for the scene at one update and does not repeat
        // the request.
        if (loadAfter > 0 && frames_ == loadAfter) GetWorld().LoadScene("second");
    }
    // The order of these calls is the order in the types listing and in the "unknown field"
    // message. Doc belongs to the field just before it, period.
    static void Describe(TypeBuilder& t) {
        t.Field("label", &Beacon::label)
            .Field("period", &Beacon::period)
            .Doc("blinks every this many frames")
            .Field("loadAfter", &Beacon::loadAfter)
            .Field("blinks", &Beacon::blinks)
            .Property("Phase", &Beacon::Phase);
    }
};

// Copies its prefab count times when it starts, one unit apart along x. The prefab must be set
// unless count is 0.
struct Spawner : Component {
    Ref<Entity> prefab;
    int count = 1;
    void OnStart() override {
        for (int i = 0; i < count; ++i) {
            Entity& copy = GetWorld().Copy(*prefab, Vector3(static_cast<float>(i), 0, 0),
                                           Quaternion::Identity());
            Counters::Add("sparks spawned");
            // Passing the copy as context ties the line to the new entity, not to the spawner.
            Log::Warning("spark on layer " + std::to_string(copy.Layer()), &copy);
        }
    }
    static void Describe(TypeBuilder& t) {
        t.Field("prefab", &Spawner::prefab).Field("count", &Spawner::count);
    }
};

// Counts its runs in the preference store.
struct Saver : Component {
    // Reads, adds one and stores, then logs what the store now holds. In a new store the first run
    // must come out as 1, so a missing "runs" has to read as 0.
    void OnStart() override {
        PreferenceStore& store = PreferenceStore::Current();
        store.SetInt("runs", store.GetInt("runs") + 1);
        Log::Info("run " + std::to_string(store.GetInt("runs")), this);
    }
};

// Says when Space goes down.
struct KeyListener : Component {
    // Logs the press itself, not the holding of the key, so a key held over several frames gives
    // one line.
    void OnUpdate() override {
        if (Input::GetKeyDown(KeyCode::Space)) Log::Info("space", this);
    }
};

const std::string DATA = std::string(GAME_SOURCE_DIR) + "/tests/data/runner";

class RunnerTest : public ::testing::Test {
  protected:
    // Runs before each test, since scenes name these two types. Saver and KeyListener are
    // registered by the tests that need them.
    void SetUp() override {
        TypeRegistry::Register<Beacon>();
        TypeRegistry::Register<Spawner>();
    }
    // Clears both streams first, so out and err hold just the latest call; a test must check them
    // before it calls again.
    int Main(std::vector<std::string> args) {
        out.str("");
        err.str("");
        runner::RunnerIo io{out, err, false};
        return runner::Main(args, io);
    }
    // Runs the checked-in project for 12 frames with seed 7 and four watches, and returns the
    // trace text. The file name is the caller's, so one test can keep several traces apart.
    std::string Trace(const std::string& name, const std::vector<std::string>& extra = {}) {
        const std::filesystem::path file = folder / name;
        std::vector<std::string> args = {
            "run",     DATA + "/project.json", "--fresh", "--frames", "12", "--seed", "7",
            "--trace", file.string()};
        for (const char* watch : {"Beacon:Beacon.blinks", "Beacon:Beacon.label",
                                  "Beacon:Beacon.Phase", "Spark:Transform.enabled"}) {
            args.emplace_back("--watch");
            args.emplace_back(watch);
        }
        // Added last, so that an extra "--seed 8" overrides the 7 given above.
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(Main(args), runner::EXIT_OK) << err.str();
        return ReadAll(file);
    }

    TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

// Compares the trace with the stored one byte by byte, so a change in the order of events, in
// number formatting or in the random sequence shows up here.
TEST_F(RunnerTest, TraceOfASmallSceneIsTheCheckedInOne) {
    const std::string trace = Trace("trace.jsonl");
    const std::string expected = ReadAll(DATA + "/expected_trace.jsonl");
    if (trace != expected) {
        // Kept for comparison (and for updating the expected trace on purpose).
        std::ofstream(folder.Path().parent_path() / "runner_actual_trace.jsonl") << trace;
    }
    EXPECT_EQ(trace, expected);
    // No --fps is given, so this also checks the default of 60. The "blinks" and "sparks spawned"
    // totals below come from the Counters::Add calls in Beacon and Spawner.
    EXPECT_NE(out.str().find("  frames:         12 at 60 fps\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  scene loads:    2\n"), std::string::npos);
    EXPECT_NE(out.str().find("    blinks: 4\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("    sparks spawned: 2\n"), std::string::npos);
}

// Equal bytes mean that nothing from the clock or the machine's state gets into a trace. The other
// seed guards against a trace that ignores the seed, as the blink strengths must then differ.
TEST_F(RunnerTest, TwoRunsWriteTheSameBytesAndAnotherSeedDoesNot) {
    const std::string first = Trace("first.jsonl");
    const std::string second = Trace("second.jsonl");
    EXPECT_EQ(first, second);
    EXPECT_NE(Trace("third.jsonl", {"--seed", "8"}), first);
}

// The value of --scene may be an index or a name: "1" picks 'second'. Half a second at 10 fps
// makes 5 frames.
TEST_F(RunnerTest, StartSceneByNameOrIndexAndSecondsAtAFrameRate) {
    const std::filesystem::path file = folder / "trace.jsonl";
    EXPECT_EQ(Main({"run", DATA + "/project.json", "--fresh", "--scene", "1", "--seconds", "0.5",
                    "--fps", "10", "--trace", file.string()}),
              runner::EXIT_OK);
    const std::string trace = ReadAll(file);
    // Just the first line is compared: the trace must open with the chosen scene at frame 0.
    EXPECT_EQ(trace.substr(0, trace.find('\n')),
              R"({"frame":0,"time":0,"event":"scene","index":1,"name":"second"})");
    EXPECT_NE(out.str().find("frames:         5 at 10 fps"), std::string::npos);
    EXPECT_EQ(err.str(), "");  // no log lines unless asked, no progress bar off a terminal
    // The message lists each scene with its index, so the user can pick either form.
    EXPECT_EQ(Main({"run", DATA + "/project.json", "--fresh", "--scene", "Nowhere"}),
              runner::EXIT_USAGE);
    EXPECT_EQ(err.str(),
              "runner: no scene 'Nowhere' in the build list; the scenes are 0 'First', 1 "
              "'second'\n");
}

// Runs a block with another current folder, as a user in that folder would.
class InFolder {
  public:
    // The old folder is saved in the initializer list, before the body changes it.
    explicit InFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // The current folder belongs to the whole process. Restoring it in the destructor also covers
    // a test that returns early from a failed assertion.
    ~InFolder() { std::filesystem::current_path(before_); }
    // A copy would restore the folder a second time, at a moment of its own.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path before_;
};

// A single check must go on past each fault and list all five, in order. Each line gives file,
// line and column, then the JSON path; the absent file has no text and so no position.
TEST_F(RunnerTest, CheckReportsEveryContentErrorWithPathsFromTheCurrentFolder) {
    const InFolder here(DATA);
    EXPECT_EQ(Main({"check", "project.json"}), runner::EXIT_OK);
    EXPECT_EQ(out.str(), "No content errors: 2 scenes, 1 template.\n");

    // The path is given in full, yet the messages must show it from the current folder, as
    // "broken/...".
    EXPECT_EQ(Main({"check", DATA + "/broken/project.json"}), runner::EXIT_CONTENT_ERRORS);
    EXPECT_EQ(out.str(),
              "broken/project.json:4:13: /colour: unknown key 'colour' of a project\n"
              "broken/broken.json:2:41: /entities/0/components/0/type: unknown component type "
              "'Nope'\n"
              "broken/broken.json:3:16: /entities/1/template: the file 'missing.json' does not "
              "exist\n"
              "broken/broken.json:4:72: /entities/2/components/0/fields/period: expected a whole "
              "number\n"
              "broken/absent.json: the file 'absent.json' does not exist\n"
              "5 content errors.\n");
}

// Set-ups that are valid but can't do what they are for: warned about by check
// (the game's own log stays quiet about them), and no error. An enemy walks
// along its right axis turned once more by its rotation ("Turned Twice" walks
// along -z into the guard's area).
TEST_F(RunnerTest, CheckWarnsOfSetUpsThatCantDoWhatTheyAreFor) {
    runner::InstallRuntimeServices();
    const InFolder here(DATA);
    // Advice does not change the exit code: eight warnings still end in EXIT_OK.
    EXPECT_EQ(Main({"check", "advice/project.json"}), runner::EXIT_OK);
    // The whole output is compared, so the order of the warnings and the closing count are fixed
    // too: two from turrets.json and six from walkers.json.
    EXPECT_EQ(out.str(),
              "warning: advice/scenes/turrets.json: 'Base/Open Turret': SuperTurret.targetTags is "
              "empty: its areas report every collider, and no entity counts as a target in "
              "line-of-sight tests or in SeekNewTargets\n"
              "warning: advice/scenes/turrets.json: 'Blind Turret': SuperTurret.attackAreaRadius "
              "is 0: its attack area detects nothing\n"
              "warning: advice/scenes/walkers.json: 'Gun': ExampleWeapon.bullet is empty: its "
              "shots launch nothing\n"
              "warning: advice/scenes/walkers.json: 'Walks Away': Enemy walks past every area of "
              "the turrets that target it (it walks along its right axis at baseVelocity)\n"
              "warning: advice/scenes/walkers.json: 'Passes By': Enemy walks past every area of "
              "the turrets that target it (it walks along its right axis at baseVelocity)\n"
              "warning: advice/scenes/walkers.json: 'Stands': Enemy stands still outside every "
              "area of the turrets that target it (it walks along its right axis at "
              "baseVelocity)\n"
              "warning: advice/scenes/walkers.json: 'Friendly': Enemy has the tag 'Friend', which "
              "no turret of the scene targets\n"
              "warning: advice/scenes/walkers.json: 'Right Gate': EnemySpawner.enemyToSpawn "
              "('Runner') walks past every area of the turrets that target it (it walks along "
              "its right axis at baseVelocity)\n"
              "No content errors: 2 scenes, 1 template; 8 warnings.\n");
}

// Guards against false alarms: the demo's set-ups must not set off the advice. It looks for the
// word alone, so adding scenes to the demo does not break the test.
TEST_F(RunnerTest, CheckOfTheDemoWarnsOfNothing) {
    runner::InstallRuntimeServices();
    EXPECT_EQ(Main({"check", std::string(GAME_SOURCE_DIR) + "/content/demo/project.json"}),
              runner::EXIT_OK);
    EXPECT_EQ(out.str().find("warning"), std::string::npos) << out.str();
}

// Every way a command line can go wrong, with its exit code and the first line
// it writes to the error stream.
TEST_F(RunnerTest, CommandLineErrorsAndExitCodes) {
    // The first two rows expect --input and --picture to be unavailable, which holds just while no
    // services are installed; an earlier test may have left some.
    runner::RunnerServices::Current() = {};
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string error;  // the first line on the error stream; empty: nothing written
    };
    const std::string project = DATA + "/project.json";
    // The folder "none" is not created, so opening the trace file fails.
    const std::string unwritable = (folder / "none" / "trace.jsonl").string();
    // A failed check has an empty error line here because its findings go to the output stream, as
    // in the check tests above. Paths in expected messages pass through DisplayPath, since their
    // form depends on the current folder. The --quiet row must stay last: the check after the loop
    // looks at the output of that run.
    const Case cases[] = {
        {{"run", project, "--input", "timeline.json"},
         runner::EXIT_USAGE,
         "runner: --input is not available: this build has no scripted input service"},
        {{"run", project, "--picture", "out.png"},
         runner::EXIT_USAGE,
         "runner: --picture is not available: this build has no picture renderer"},
        {{"run", project, "--frames", "3", "--seconds", "1"},
         runner::EXIT_USAGE,
         "runner: give either --frames or --seconds, not both"},
        {{"run", project, "--fresh", "--prefs", "p.db"},
         runner::EXIT_USAGE,
         "runner: give either --prefs or --fresh, not both"},
        {{"run", project, "--fps", "0"}, runner::EXIT_USAGE, "runner: bad value '0' for '--fps'"},
        {{"run", project, "--frames=-1"},
         runner::EXIT_USAGE,
         "runner: bad value '-1' for '--frames'"},
        {{"run", project, "--seconds", "soon"},
         runner::EXIT_USAGE,
         "runner: bad value 'soon' for '--seconds'"},
        {{"run", project, "--watch", "Beacon.blinks"},
         runner::EXIT_USAGE,
         "runner: bad value 'Beacon.blinks' for '--watch'"},
        {{"run", project, "--picture-every", "5"},
         runner::EXIT_USAGE,
         "runner: --picture-every needs --picture"},
        {{"run", project, "--picture-refit"},
         runner::EXIT_USAGE,
         "runner: --picture-refit needs --picture"},
        {{"run", project, "--bogus"},
         runner::EXIT_USAGE,
         "runner: The following argument was not expected: --bogus"},
        {{"run"}, runner::EXIT_USAGE, "runner: project is required"},
        {{"check"}, runner::EXIT_USAGE, "runner: project is required"},
        {{"check", project, "--frames", "3"},
         runner::EXIT_USAGE,
         "runner: The following arguments were not expected: 3 --frames"},
        {{"walk", project},
         runner::EXIT_USAGE,
         "runner: unknown command 'walk' (the commands are run, check, types, schema, layout)"},
        {{"run", project, "--fresh", "--scene", "Nowhere"},
         runner::EXIT_USAGE,
         "runner: no scene 'Nowhere' in the build list; the scenes are 0 'First', 1 'second'"},
        {{"run", DATA + "/none.json"},
         runner::EXIT_CONTENT_ERRORS,
         "runner: the project '" + runner::DisplayPath(DATA + "/none.json") +
             "' can't be loaded: the project file does not exist"},
        {{"check", DATA + "/none.json"}, runner::EXIT_CONTENT_ERRORS, ""},
        {{"run", project, "--fresh", "--frames=2", "--trace", unwritable},
         runner::EXIT_OUTPUT,
         "runner: can't write the trace file '" + runner::DisplayPath(unwritable) + "'"},
        {{"types", "Beacn"},
         runner::EXIT_USAGE,
         "runner: no content type 'Beacn' (did you mean 'Beacon'?); 'runner types' lists them "
         "all"},
        {{"--version"}, runner::EXIT_OK, ""},
        {{"run", "--help"}, runner::EXIT_OK, ""},
        {{"run", project, "--fresh", "--frames=2", "--quiet"}, runner::EXIT_OK, ""},
    };
    for (const Case& c : cases) {
        // Names the row by its last argument when it fails.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(Main(c.args), c.exit);
        // With nothing written, find gives npos and substr returns the empty text, which matches
        // the rows without an error.
        EXPECT_EQ(err.str().substr(0, err.str().find('\n')), c.error);
    }
    EXPECT_EQ(out.str(), "");  // --quiet: no summary
}

// Checks the help for selected pieces, so its layout can change, but an option or default that
// goes missing is noticed.
TEST_F(RunnerTest, HelpShowsEveryOptionWithItsDefaultAndVersionTheVersion) {
    EXPECT_EQ(Main({"run", "--help"}), runner::EXIT_OK);
    for (const char* part :
         {"--fps F", "(default: 60)", "--frames N", "--seconds S", "(default: 10)", "--seed N",
          "(default: 0)", "--quiet", "--strict", "--watch WATCH", "Exit codes:"})
        EXPECT_NE(out.str().find(part), std::string::npos) << part << "\n" << out.str();
    // Running without arguments counts as success and shows the commands, unlike a command that
    // lacks its project.
    EXPECT_EQ(Main({}), runner::EXIT_OK);
    for (const char* part : {"run", "check", "types"})
        EXPECT_NE(out.str().find(part), std::string::npos) << part;
    EXPECT_EQ(Main({"--version"}), runner::EXIT_OK);
    EXPECT_EQ(out.str(), std::string("runner (game_logic) ") + runner::Version() + "\n");
}

// One scene holds a misspelt type and a misspelt field; both must be reported, each with its
// nearest name.
TEST_F(RunnerTest, MisspeltNamesAreAnsweredWithTheNearest) {
    // The unnamed streams are destroyed at the end of their statements, so the files are written
    // and closed before Main reads them.
    std::ofstream(folder / "project.json") << R"({"scenes": ["bad.json"]})";
    std::ofstream(folder / "bad.json") << R"({"entities": [{"name": "B", "components": [)"
                                          R"({"type": "Beacn"}, {"type": "Beacon", "fields": )"
                                          R"({"perod": 2}}]}]})";
    EXPECT_EQ(Main({"check", (folder / "project.json").string()}), runner::EXIT_CONTENT_ERRORS);
    EXPECT_NE(out.str().find("unknown component type 'Beacn' (did you mean 'Beacon'?)"),
              std::string::npos)
        << out.str();
    // The list has just the fields a scene can set: the read-only property Phase is not offered.
    EXPECT_NE(out.str().find("unknown field 'perod' of Beacon; the fields are label, period, "
                             "loadAfter, blinks (did you mean 'period'?)"),
              std::string::npos)
        << out.str();
}

// The same faulty scene is run with and without --strict. The misspelt field is logged and counted
// either way, and just the flag turns it into a failing exit code.
TEST_F(RunnerTest, StrictRunsFailWhenAnErrorWasLogged) {
    std::ofstream(folder / "project.json") << R"({"scenes": ["bad.json"]})";
    std::ofstream(folder / "bad.json") << R"({"entities": [{"name": "B", "components": [)"
                                          R"({"type": "Beacon", "fields": {"perod": 2}}]}]})";
    const std::string project = (folder / "project.json").string();
    EXPECT_EQ(Main({"run", project, "--fresh", "--frames=1"}), runner::EXIT_OK);
    EXPECT_NE(out.str().find("1 error"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("(did you mean 'period'?)"), std::string::npos) << out.str();
    EXPECT_EQ(Main({"run", project, "--fresh", "--frames=1", "--strict"}),
              runner::EXIT_CONTENT_ERRORS);
    EXPECT_EQ(err.str(), "runner: --strict: an error was logged during the run\n");
    // The flag by itself must not fail a run: this project logs no error in its one frame.
    EXPECT_EQ(Main({"run", DATA + "/project.json", "--fresh", "--frames=1", "--strict"}),
              runner::EXIT_OK);
}

// Each default is the member's initial value, such as period = 1. The Doc text stands indented
// under its field, and Phase, a property, is marked read-only without a default.
TEST_F(RunnerTest, TypesListsFieldsWithTypesDefaultsAndProperties) {
    EXPECT_EQ(Main({"types", "Beacon"}), runner::EXIT_OK);
    EXPECT_EQ(out.str(),
              "Beacon (component)\n"
              "  label: string = \"\"\n"
              "  period: int = 1\n"
              "      blinks every this many frames\n"
              "  loadAfter: int = 0\n"
              "  blinks: int = 0\n"
              "  Phase: string  (read-only)\n");
    // Without a name the command lists every registered type, so just Spawner's part is looked
    // for. Its unset reference shows as null.
    EXPECT_EQ(Main({"types"}), runner::EXIT_OK);
    EXPECT_NE(out.str().find("Spawner (component)\n  prefab: reference to Entity = null\n"),
              std::string::npos)
        << out.str();
}

TEST_F(RunnerTest, PreferencesPersistBetweenRunsUnlessFresh) {
    TypeRegistry::Register<Saver>();
    std::ofstream(folder / "project.json") << R"({"scenes": ["saver.json"]})";
    std::ofstream(folder / "saver.json")
        << R"({"entities": [{"name": "Saver", "components": [{"type": "Saver"}]}]})";
    const std::string project = (folder / "project.json").string();
    const std::string prefs = (folder / "prefs.db").string();
    const std::string trace = (folder / "trace.jsonl").string();
    // Runs one frame with the given store options and cuts the number out of Saver's log line in
    // the trace: "text":"run 2" gives "2". Saver must have logged, or there is nothing to find.
    const auto runs = [&](std::vector<std::string> store) {
        std::vector<std::string> args = {"run", project, "--frames", "1", "--trace", trace};
        args.insert(args.end(), store.begin(), store.end());
        EXPECT_EQ(Main(args), runner::EXIT_OK) << err.str();
        const std::string text = ReadAll(trace);
        const std::string needle = "\"text\":\"run ";
        const auto at = text.find(needle) + needle.size();
        return text.substr(at, text.find('"', at) - at);
    };
    // The second run with the same file must see the first one's count. The --fresh runs give 1
    // both times, so they neither read that file nor pass anything on to each other.
    EXPECT_EQ(runs({"--prefs", prefs}), "1");
    EXPECT_EQ(runs({"--prefs", prefs}), "2");
    EXPECT_EQ(runs({"--fresh"}), "1");
    EXPECT_EQ(runs({"--fresh"}), "1");
}

// Space goes down at frame 3, up at 4 and down again at 6, where it stays until the run ends at 8.
// Exactly two log lines must result, one for each press.
TEST_F(RunnerTest, ScriptedInputIsReplayedFrameByFrame) {
    // Supplies the scripted input service, without which --input is refused.
    runner::InstallRuntimeServices();
    TypeRegistry::Register<KeyListener>();
    std::ofstream(folder / "project.json") << R"({"scenes": ["keys.json"]})";
    std::ofstream(folder / "keys.json")
        << R"({"entities": [{"name": "Ears", "components": [{"type": "KeyListener"}]}]})";
    std::ofstream(folder / "timeline.json") << R"({"events": [
        {"frame": 3, "key": "Space", "down": true}, {"frame": 4, "key": "Space", "down": false},
        {"frame": 6, "key": "Space", "down": true}]})";
    // Frame 0 is not accepted for an event, and the message must point to that value by its path.
    std::ofstream(folder / "bad.json") << R"({"events": [{"frame": 0, "key": "Space"}]})";
    const std::string trace = (folder / "trace.jsonl").string();
    const std::string project = (folder / "project.json").string();
    ASSERT_EQ(Main({"run", project, "--fresh", "--frames", "8", "--trace", trace, "--input",
                    (folder / "timeline.json").string()}),
              runner::EXIT_OK)
        << err.str();
    // No watch is set, so the trace holds the scene and the two presses alone. At 60 fps frame 3
    // is 3 / 60 = 0.05 seconds and frame 6 is 0.1.
    EXPECT_EQ(
        ReadAll(trace),
        R"({"frame":0,"time":0,"event":"scene","index":0,"name":"keys"})"
        "\n"
        R"({"frame":3,"time":0.05,"event":"log","level":"info","text":"space","context":"Ears"})"
        "\n"
        R"({"frame":6,"time":0.1,"event":"log","level":"info","text":"space","context":"Ears"})"
        "\n");

    // A faulty timeline counts as a usage error, unlike a faulty scene, which gives
    // EXIT_CONTENT_ERRORS.
    EXPECT_EQ(Main({"run", project, "--fresh", "--input", (folder / "bad.json").string()}),
              runner::EXIT_USAGE);
    EXPECT_NE(err.str().find("/events/0/frame"), std::string::npos) << err.str();
    // Takes the installed services away again, so later tests in this process start without them.
    runner::RunnerServices::Current() = {};
}

}  // namespace
}  // namespace platform
