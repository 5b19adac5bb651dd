/*
 * Tests a game viewer from its input mapping up to whole sessions. The LiveInput tests feed it
 * window events and compare the resulting input events, or the viewer controls they set. The
 * session tests build options through the argument parser, run the viewer on SDL's offscreen
 * driver, and compare the files it leaves in a temporary folder with those of the runner or with
 * known pixels. The last ones check exit codes and messages for bad arguments and for an output
 * that cannot be written.
 */
#include "apps/viewer/viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runner/runner.h"
#include "apps/runner/runtime_services.h"
#include "apps/viewer/live_input.h"
#include "apps/viewer/window.h"
#include "platform/input/input_event.h"
#include "tests/common/temp_folder.h"
#include "tests/picture/png_decode.h"

namespace viewer {
namespace {

using platform::InputEvent;
using platform::InputEventType;
using platform::TempFolder;
using platform::Vector2;

const std::string DEMO = std::string(GAME_SOURCE_DIR) + "/content/demo/project.json";

// A file that cannot be opened yields an empty string and no error, so two missing files would
// compare equal; tests that compare two files also check that one has content.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Texts(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const InputEvent& e : events)
        out.push_back(e.ToString());
    return out;
}

// The position is in whole window pixels counted from the top left, not in screen coordinates.
WindowEvent Mouse(WindowEvent::Type type, int x, int y, bool control = false) {
    WindowEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.control = control;
    return e;
}

WindowEvent Key(WindowEvent::Type type, std::string name) {
    WindowEvent e;
    e.type = type;
    e.key = std::move(name);
    return e;
}

// A 200 x 100 screen shown in a 400 x 200 window: window pixels scale down by
// two and flip, so the window's top-left pixel is near the screen's top-left.
TEST(LiveInput, TheLeftButtonIsTouchZeroAndTheMouseInScreenPixels) {
    LiveInput input(200, 100);
    std::vector<InputEvent> out;
    ViewerControls controls;
    // A pixel stands for its centre: column 0 gives (0 + 0.5) / 2 = 0.25, and row 0 gives 100 -
    // 0.25 = 99.75. Pixel (199, 99) gives 99.75 and 100 - 49.75 = 50.25. The button events bring
    // no further mouse line, since the position is still that of the move before them.
    input.Take(Mouse(WindowEvent::Type::MouseMove, 0, 0), 5, 400, 200, out, controls);
    input.Take(Mouse(WindowEvent::Type::ButtonDown, 0, 0), 5, 400, 200, out, controls);
    input.Take(Mouse(WindowEvent::Type::MouseMove, 199, 99), 6, 400, 200, out, controls);
    input.Take(Mouse(WindowEvent::Type::ButtonUp, 199, 99), 7, 400, 200, out, controls);
    EXPECT_EQ(Texts(out), (std::vector<std::string>{
                              "frame 5: mouse at (0.25, 99.75)",
                              "frame 5: mouse button 0 down",
                              "frame 5: touch 0 began at (0.25, 99.75)",
                              "frame 6: mouse at (99.75, 50.25)",
                              "frame 6: touch 0 moved at (99.75, 50.25)",
                              "frame 7: mouse button 0 up",
                              "frame 7: touch 0 ended at (99.75, 50.25)",
                          }));
    EXPECT_FALSE(controls.Any());
}

// A window of another shape shows the screen centred at one scale; a press
// beside it lands on the screen's nearest edge.
TEST(LiveInput, AWindowOfAnotherShapeFitsTheScreenCentred) {
    const LiveInput input(200, 100);
    struct Case {
        int x, y, w, h;
        Vector2 screen;
    };
    // One scale serves both axes, the smaller of the two ratios, and the margin is split evenly.
    // At 800 x 100 it is min(4, 1) = 1, leaving 300 columns on each side, so column 399 maps to
    // 399.5 - 300 = 99.5. The results are halves and whole numbers, which floats hold exactly, so
    // an equality check will do.
    const Case cases[] = {
        {199, 99, 200, 200, {199.5f, 50.5f}},  // 200 x 200: the screen fills rows 50 to 149
        {0, 10, 200, 200, {0.5f, 100.0f}},     // above the screen: its top edge
        {0, 0, 800, 100, {0.0f, 99.5f}},       // 800 x 100: columns 300 to 499
        {399, 49, 800, 100, {99.5f, 50.5f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(input.ToScreen(c.x, c.y, c.w, c.h), c.screen) << c.x << "," << c.y;
}

TEST(LiveInput, AControlPressAddsASecondTouchMirroredAboutTheCentre) {
    LiveInput input(200, 100);
    std::vector<InputEvent> out;
    ViewerControls controls;
    // No move came before this press, so the mouse position is reported first. The mirrored point
    // is the screen size minus the touch: (200 - 49.5, 100 - 75.5) = (150.5, 24.5).
    input.Take(Mouse(WindowEvent::Type::ButtonDown, 49, 24, true), 1, 200, 100, out, controls);
    input.Take(Mouse(WindowEvent::Type::MouseMove, 29, 24, true), 2, 200, 100, out, controls);
    // Control is no longer held, yet both touches end: the second belongs to the press that began
    // it and would otherwise stay down.
    input.Take(Mouse(WindowEvent::Type::ButtonUp, 29, 24), 3, 200, 100, out, controls);
    EXPECT_EQ(Texts(out), (std::vector<std::string>{
                              "frame 1: mouse at (49.5, 75.5)",
                              "frame 1: mouse button 0 down",
                              "frame 1: touch 0 began at (49.5, 75.5)",
                              "frame 1: touch 1 began at (150.5, 24.5)",
                              "frame 2: mouse at (29.5, 75.5)",
                              "frame 2: touch 0 moved at (29.5, 75.5)",
                              "frame 2: touch 1 moved at (170.5, 24.5)",
                              "frame 3: mouse button 0 up",
                              "frame 3: touch 0 ended at (29.5, 75.5)",
                              "frame 3: touch 1 ended at (170.5, 24.5)",
                          }));
}

TEST(LiveInput, FunctionKeysAreTheViewersAndOtherKeysTheGames) {
    struct Case {
        const char* key;
        bool ViewerControls::*control;  // null: the game's key
    };
    const Case cases[] = {
        {"F1", &ViewerControls::toggleLegend},
        {"F2", &ViewerControls::togglePause},
        {"F3", &ViewerControls::step},
        {"F4", &ViewerControls::toggleSlow},
        {"F5", &ViewerControls::restart},
        {"F6", &ViewerControls::nextScene},
        {"F7", &ViewerControls::previousScene},
        {"Space", nullptr},
        {"Alpha1", nullptr},
        {"F8", nullptr},
    };
    for (const Case& c : cases) {
        LiveInput input(200, 100);
        std::vector<InputEvent> out;
        ViewerControls controls;
        input.Take(Key(WindowEvent::Type::KeyDown, c.key), 1, 200, 100, out, controls);
        input.Take(Key(WindowEvent::Type::KeyUp, c.key), 2, 200, 100, out, controls);
        if (c.control != nullptr) {
            EXPECT_TRUE(controls.*(c.control)) << c.key;
            EXPECT_TRUE(out.empty()) << c.key;
        } else {
            EXPECT_FALSE(controls.Any()) << c.key;
            ASSERT_EQ(out.size(), 2u) << c.key;
            EXPECT_EQ(out[0].type, InputEventType::KeyDown);
            EXPECT_EQ(out[1].frame, 2);
        }
    }
    ViewerControls controls;
    std::vector<InputEvent> out;
    // An event left at its defaults is the request to quit.
    LiveInput(200, 100).Take(WindowEvent{}, 1, 200, 100, out, controls);
    EXPECT_TRUE(controls.quit);
}

// Sessions in a window under SDL's offscreen driver, with the demo's scenes.
class ViewerSessionTest : public ::testing::Test {
  protected:
    // Runs once, before the first window is opened: SDL picks its driver from the environment, so
    // setting it later would be too late for that window. The 1 replaces a value already set.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        runner::InstallRuntimeServices();
    }

    ViewerOptions Options(const std::string& scene, std::int64_t frames) {
        std::string help, error;
        ViewerOptions o;
        // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in
        // a function that returns one.
        EXPECT_TRUE(ParseViewerArguments({DEMO, "--scene", scene, "--fresh", "--frames",
                                          std::to_string(frames), "--as-fast-as-possible"},
                                         o, help, error))
            << error;
        return o;
    }
    int View(const ViewerOptions& o) {
        runner::RunnerIo io{out, err, false};
        return RunViewer(o, io);
    }

    TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

// A person's clicks and keys, sent through the window system's queue, are
// recorded; the runner replaying the recording writes the same trace.
TEST_F(ViewerSessionTest, ARecordedSessionReplaysToTheSameTrace) {
    const std::vector<std::string> watches = {
        "Click Turret:SimpleTurret.enabled", "Orbiting Target:Transform.position",
        "Click Controls:SimpleTurretExampleController.enabled"};
    ViewerOptions live = Options("simple_turret", 150);
    live.width = 320;  // a small window draws fast; the screen stays the game's
    live.height = 180;
    live.record = (folder / "session.json").string();
    live.run.trace = (folder / "live.jsonl").string();
    live.run.watches = watches;
    // The demo's first click, on sphere A, then a shot and a mouse sweep.
    std::map<std::int64_t, std::vector<WindowEvent>> script = {
        {30, {Mouse(WindowEvent::Type::MouseMove, 96, 58)}},
        {31, {Mouse(WindowEvent::Type::ButtonDown, 96, 58)}},
        {33, {Mouse(WindowEvent::Type::ButtonUp, 96, 58)}},
        {90, {Key(WindowEvent::Type::KeyDown, "Space")}},
        {91, {Key(WindowEvent::Type::KeyUp, "Space")}},
        {100, {Mouse(WindowEvent::Type::MouseMove, 125, 72)}},
        {101, {Mouse(WindowEvent::Type::MouseMove, 135, 72)}},
    };
    live.script = [&](std::int64_t frame) {
        // Indexing the map adds an empty list for a frame with no script, so the loop then does
        // nothing. The lambda holds the map by reference; both live until the run is over.
        for (const WindowEvent& e : script[frame])
            Window::Inject(e);
    };
    ASSERT_EQ(View(live), runner::EXIT_OK) << err.str();
    const std::string liveTrace = ReadAll(folder / "live.jsonl");
    // Two traces in which nothing happened would also be equal, so the live one must first show
    // that the click took effect.
    EXPECT_NE(liveTrace.find(R"("watch":"Click Turret:SimpleTurret.enabled","value":true)"),
              std::string::npos)
        << liveTrace;

    // The replay gets the same scene, frame count, fresh start and watches in the same order; only
    // the source of the events differs, with the recording in place of the window.
    std::vector<std::string> args = {"run",
                                     DEMO,
                                     "--scene",
                                     "simple_turret",
                                     "--fresh",
                                     "--frames",
                                     "150",
                                     "--input",
                                     live.record.value(),
                                     "--trace",
                                     (folder / "replay.jsonl").string()};
    for (const std::string& w : watches) {
        args.push_back("--watch");
        args.push_back(w);
    }
    runner::RunnerIo io{out, err, false};
    ASSERT_EQ(runner::Main(args, io), runner::EXIT_OK) << err.str();
    EXPECT_EQ(ReadAll(folder / "replay.jsonl"), liveTrace);
}

// The window shows what the runner's picture of the same frame shows, byte
// for byte once encoded; a smaller window shows the same frame smaller.
TEST_F(ViewerSessionTest, TheScreenshotIsTheRunnersPictureOfThatFrame) {
    ViewerOptions o = Options("battle_3d", 4);
    // The viewer is given one frame more than the pictured one, while the runner is given exactly
    // 3, so both pictures are of frame 3.
    o.screenshotFrame = 3;
    o.screenshotFile = (folder / "window.png").string();
    ASSERT_EQ(View(o), runner::EXIT_OK) << err.str();

    runner::RunnerIo io{out, err, false};
    ASSERT_EQ(runner::Main({"run", DEMO, "--scene", "battle_3d", "--fresh", "--frames", "3",
                            "--picture", (folder / "runner.png").string()},
                           io),
              runner::EXIT_OK)
        << err.str();
    const std::string window = ReadAll(folder / "window.png");
    // Without this, two files that were never written would pass the comparison below.
    EXPECT_FALSE(window.empty());
    EXPECT_EQ(window, ReadAll(folder / "runner.png"));

    ViewerOptions small = Options("battle_3d", 2);
    small.width = 320;
    small.height = 180;
    small.screenshotFrame = 1;
    small.screenshotFile = (folder / "small.png").string();
    ASSERT_EQ(View(small), runner::EXIT_OK) << err.str();
    const std::string png = ReadAll(folder / "small.png");
    // Eight signature bytes, a 4-byte length and a 4-byte chunk name put the width at 16 and the
    // height at 20, so byte 23 is the last one read.
    ASSERT_GT(png.size(), 24u);
    // The PNG header's width and height.
    auto be32 = [&](std::size_t at) {
        // PNG stores numbers high byte first: 320 is 0, 0, 1, 64, or 256 + 64. The casts keep
        // bytes from 128 up from turning negative where char is signed, which would spoil the
        // other bits.
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 320u);
    EXPECT_EQ(be32(20), 180u);
}

// A scene with a canvas: the window shows its UI over the world view, where
// the screen lies in the window, and a click on an image reaches the game at
// the image's screen position.
TEST_F(ViewerSessionTest, TheUiIsShownOverTheWorldWhereTheScreenLies) {
    // Each stream is a temporary, flushed and closed at the end of its statement, so the file is
    // complete before the viewer opens it.
    std::ofstream(folder / "project.json") << R"({"scenes": ["ui.json"], "screen": [200, 100]})";
    std::ofstream(folder / "ui.json") << R"({"entities": [
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Red", "rect": {"sizeDelta": [40, 20]},
         "components": [{"type": "UiImage", "fields": {"color": [1, 0, 0, 1]}}]}]}]})";
    std::string help, error;
    ViewerOptions o;
    ASSERT_TRUE(ParseViewerArguments(
        {(folder / "project.json").string(), "--fresh", "--frames", "2", "--size", "400x400",
         "--as-fast-as-possible", "--screenshot", "1", (folder / "shot.png").string()},
        o, help, error))
        << error;
    ASSERT_EQ(View(o), runner::EXIT_OK) << err.str();
    const std::string text = ReadAll(folder / "shot.png");
    const platform::test::DecodedPng shot =
        platform::test::DecodePng(std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_TRUE(shot.ok) << shot.error;
    ASSERT_EQ(shot.width, 400);
    // The 200 x 100 screen fills the window's width at scale 2, rows 100 to
    // 299; the 40 x 20 image at its centre covers window pixels 160..239 x
    // 180..219.
    EXPECT_EQ(shot.Pixel(200, 200), 0xff0000ffu);
    EXPECT_EQ(shot.Pixel(161, 181), 0xff0000ffu);
    EXPECT_NE(shot.Pixel(150, 200), 0xff0000ffu);
    // Stretching the screen to the square window would make the image 80 rows tall, 160 to 239,
    // and turn this pixel red.
    EXPECT_NE(shot.Pixel(200, 230), 0xff0000ffu);
    // Clicks land where the window shows the screen.
    const LiveInput input(200, 100);
    // The pointer mapping must use the same margin as the picture: row 199 is 99.5 rows below the
    // screen's top edge at 100, so y is 100 - 99.5 / 2 = 50.25.
    EXPECT_EQ(input.ToScreen(199, 199, 400, 400), (Vector2{99.75f, 50.25f}));
    EXPECT_EQ(input.ToScreen(0, 100, 400, 400), (Vector2{0.25f, 99.75f}));
}

TEST_F(ViewerSessionTest, BadCommandLinesAreRefused) {
    // In order: no project, a zero frame rate, a zero width, a size that is not numbers, a frame
    // that is not a number, two options that exclude each other, a negative count.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {DEMO, "--fps", "0"},
        {DEMO, "--size", "0x10"},
        {DEMO, "--size", "wide"},
        {DEMO, "--screenshot", "ten", "x.png"},
        {DEMO, "--fresh", "--prefs", "p.db"},
        {DEMO, "--frames", "-1"},
    };
    for (const auto& args : bad) {
        runner::RunnerIo io{out, err, false};
        EXPECT_EQ(viewer::Main(args, io), runner::EXIT_USAGE) << args.size();
    }
    runner::RunnerIo io{out, err, false};
    // Drops what the refused runs printed, so the search below sees the help text alone.
    out.str("");
    EXPECT_EQ(viewer::Main({"--help"}, io), runner::EXIT_OK);
    EXPECT_NE(out.str().find("F2 pause"), std::string::npos) << out.str();
}

TEST_F(ViewerSessionTest, AnUnwritableRecordingIsReportedAndTheRunStillEnds) {
    ViewerOptions o = Options("battle_3d", 3);
    // Nothing creates these two folders, so the file cannot be opened for writing. The exit code
    // is the one for output, not usage, and the message names the option at fault.
    o.record = (folder / "missing" / "folder" / "session.json").string();
    EXPECT_EQ(View(o), runner::EXIT_OUTPUT);
    EXPECT_NE(err.str().find("--record"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace viewer
