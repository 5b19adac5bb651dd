// The viewer: the runner's run, driven live. Each frame it drains the window's
// events into the input service (recording them, stamped with the frame they
// apply at), steps the world at the fixed frame time, and draws the frame
// with the picture painter at the window's size. The simulation never waits
// for drawing: when real time runs ahead, frames are stepped without being
// drawn, so a slow machine drops frames instead of slowing the game.
#include "apps/viewer/viewer.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "apps/viewer/live_input.h"
#include "apps/viewer/window.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/input_timeline.h"
#include "platform/picture/picture.h"
#include "platform/picture/picture_trails.h"
#include "platform/picture/run_pictures.h"
#include "platform/picture/ui_screen_picture.h"
#include "platform/render/display.h"
#include "platform/storage/file_io.h"

namespace viewer {
namespace {

using Clock = std::chrono::steady_clock;

// The share of real time that slow motion runs at. The wait for a frame is divided by it, so a
// frame of 1/60 s takes 4/60 s.
constexpr double SLOW_MOTION = 0.25;
constexpr const char* KEYS_HELP =
    "F1 legend  F2 pause  F3 step  F4 slow motion  F5 restart  F6/F7 next/previous scene";

// Accepts the text only if the whole of it is a number: "10" passes, while "10x", " 10" and an
// empty text fail. A number too large for T fails as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && last == end;
}

// One live session: what the hooks of the run share.
class Session {
  public:
    // Keeps references, so the options, the window and the streams must outlive the session.
    Session(const ViewerOptions& options, Window& window, runner::RunnerIo& io)
        : options_(options), window_(window), io_(io) {}

    // False when the viewer is asked to quit. Otherwise returns once the frame is due, which may
    // be long after the call if the session is paused.
    bool BeforeFrame(platform::World& world, std::int64_t frame);
    void AfterFrame(platform::World& world, std::int64_t frame);
    // Writes the recorded timeline; false (reported) when it can't be written.
    bool Finish();
    // True once a screenshot couldn't be written. The session goes on, and RunViewer turns this
    // into the exit code at the end.
    bool Failed() const { return failed_; }

  private:
    void Drain(platform::World& world, std::int64_t frame);
    void Draw(platform::World& world, std::int64_t frame);
    void Title(const platform::World& world, std::int64_t frame);
    void ChangeScene(platform::World& world, int step);

    const ViewerOptions& options_;
    Window& window_;
    runner::RunnerIo& io_;
    // Empty until the first Drain, because the screen size comes from the world.
    std::optional<LiveInput> input_;
    platform::InputTimeline recorded_;
    // Key presses gathered by Drain, until BeforeFrame takes them.
    ViewerControls controls_;
    bool paused_ = false;
    bool slow_ = false;
    bool legend_ = true;
    bool failed_ = false;
    // When the current frame is due. It advances by one step a frame and not from the present
    // moment, so a short delay is made up by the frames after it.
    Clock::time_point next_ = Clock::now();
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> uiPixels_;
};

void Session::Drain(platform::World& world, std::int64_t frame) {
    // The screen size is read once, on the first call, and kept for the session.
    if (!input_) {
        const platform::Display& display = world.GetService<platform::Display>();
        input_.emplace(display.Width(), display.Height());
    }
    // Called before the window is polled, and again with the same frame number on each pass of a
    // pause.
    if (options_.script) options_.script(frame);
    std::vector<platform::InputEvent> events;
    while (const std::optional<WindowEvent> e = window_.Poll())
        input_->Take(*e, frame, window_.Width(), window_.Height(), events, controls_);
    platform::InputSystem& system = world.GetService<platform::InputSystem>();
    for (platform::InputEvent& e : events) {
        // Recorded first, since the next line gives the event away by move.
        recorded_.Add(e);
        system.Post(std::move(e));
    }
}

void Session::ChangeScene(platform::World& world, int step) {
    const int count = static_cast<int>(world.SceneCountInBuildList());
    if (count == 0) return;
    // An active scene with a negative build index counts as scene 0.
    const int current = std::max(world.ActiveScene().buildIndex, 0);
    // Wraps at both ends. With 3 scenes, -1 from scene 0 gives (-1 % 3 + 3) % 3 = 2; the added
    // count is needed because % keeps the minus sign. A step of 0 loads the current scene again.
    world.LoadScene(((current + step) % count + count) % count);
}

bool Session::BeforeFrame(platform::World& world, std::int64_t frame) {
    // Passes once when running. While paused it stays here, still taking events and redrawing,
    // until a step, the end of the pause or a quit.
    for (;;) {
        Drain(world, frame);
        // Taken and cleared together, so a press acts once and not again on the next pass.
        ViewerControls c = std::exchange(controls_, {});
        if (c.quit) return false;
        if (c.toggleLegend) legend_ = !legend_;
        if (c.toggleSlow) slow_ = !slow_;
        if (c.togglePause) paused_ = !paused_;
        // A recording holds input only; a scene changed by hand could not be
        // replayed, so the scene keys are off while recording.
        if (!options_.record) {
            if (c.restart) ChangeScene(world, 0);
            if (c.nextScene) ChangeScene(world, 1);
            if (c.previousScene) ChangeScene(world, -1);
        }
        // The coming frame hasn't been stepped yet, so the title names the one before it.
        if (c.Any()) Title(world, frame - 1);
        // An unpaced session isn't held by a pause; the flag then shows only in the title.
        if (!paused_ || c.step || options_.unpaced) break;
        Draw(world, frame - 1);
        // Without a rest the paused loop would keep a processor core busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        // Time spent paused must not count as delay, or the frames after it would rush to catch
        // up.
        next_ = Clock::now();
    }
    if (!options_.unpaced) {
        // At 60 frames a second this is 16.7 ms, or 66.7 ms in slow motion. Only the wait grows;
        // the frame rate in the options stays as it is.
        const double step = 1.0 / options_.run.fps / (slow_ ? SLOW_MOTION : 1.0);
        next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
        // Returns at once when the time has passed, which is how late frames catch up.
        std::this_thread::sleep_until(next_);
    }
    return true;
}

void Session::AfterFrame(platform::World& world, std::int64_t frame) {
    if (frame == 0) {
        // Bullets leave trails, as in the runner's pictures.
        world.GetService<platform::PictureTrails>().FollowNamePrefix("Bullet");
        Title(world, frame);
        // Pacing starts after the first frame, so the time it took to get here isn't counted as
        // delay.
        next_ = Clock::now();
    }
    const bool screenshot = options_.screenshotFrame && *options_.screenshotFrame == frame;
    // Behind real time by more than a frame: step on without drawing.
    const bool behind = !options_.unpaced && Clock::now() > next_ + std::chrono::milliseconds(20);
    // A screenshot frame is drawn even when behind, since the picture is read back from the
    // window.
    if (screenshot || !behind) Draw(world, frame);
    if (screenshot) {
        int width = 0;
        int height = 0;
        const std::vector<std::uint32_t> contents = window_.Contents(width, height);
        const platform::PictureResult result =
            platform::WritePixelsPng(contents, width, height, options_.screenshotFile);
        if (!result) {
            io_.err << "viewer: --screenshot: " << result.error << '\n';
            failed_ = true;
        }
    }
    // Refreshes the frame number about twice a second at 60 frames a second, not on each frame.
    if (frame % 30 == 0) Title(world, frame);
}

// Lays premultiplied ARGB `over` onto `under` (same size).
void Composite(const std::vector<std::uint32_t>& over, std::vector<std::uint32_t>& under) {
    // Stops at the shorter buffer, so unequal sizes can't read or write past an end.
    for (std::size_t i = 0; i < under.size() && i < over.size(); ++i) {
        const std::uint32_t s = over[i];
        const std::uint32_t a = s >> 24;
        // The two common cases skip the arithmetic: a clear pixel leaves what is below, and an
        // opaque one replaces it.
        if (a == 0) continue;
        if (a == 255) {
            under[i] = s;
            continue;
        }
        const std::uint32_t d = under[i];
        // The result is opaque from the start, and the loop fills in the three colour channels
        // only.
        std::uint32_t out = 0xff000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t sc = (s >> shift) & 0xffu;
            const std::uint32_t dc = (d >> shift) & 0xffu;
            // The colour above already carries its alpha, so only the one below is scaled. With
            // alpha 128, 100 over 200 gives 100 + (200 * 127 + 127) / 255 = 200. The 127 rounds to
            // the nearest value, and the limit of 255 keeps a channel from spilling into the next.
            out |= std::min<std::uint32_t>(255u, sc + (dc * (255u - a) + 127u) / 255u) << shift;
        }
        under[i] = out;
    }
}

void Session::Draw(platform::World& world, std::int64_t) {
    platform::PictureOptions picture;
    picture.width = window_.Width();
    picture.height = window_.Height();
    picture.plane = platform::ChoosePicturePlane(world);
    picture.drawLegend = legend_;
    const bool ui = platform::HasUiScreen(world);
    // The entities of the UI are left to the overlay when there is a UI screen, so they aren't
    // drawn twice.
    picture.drawUiEntities = !ui;
    // Without a picture of the world nothing new is shown, not even the overlay.
    if (!platform::RenderPicturePixels(world, picture, pixels_)) return;
    // The scene's canvases, as the screen shows them, over the world.
    if (ui) {
        platform::UiScreenOptions overlay;
        overlay.width = picture.width;
        overlay.height = picture.height;
        overlay.transparent = true;
        overlay.drawCaption = false;
        overlay.drawRectangles = legend_;
        int width = 0;
        int height = 0;
        // Composite pairs pixels by index, so an overlay of another size would land in the wrong
        // places; it is skipped instead.
        if (platform::RenderUiScreenPixels(world, overlay, uiPixels_, width, height) &&
            width == picture.width && height == picture.height)
            Composite(uiPixels_, pixels_);
    }
    window_.Show(pixels_, picture.width, picture.height);
}

void Session::Title(const platform::World& world, std::int64_t frame) {
    std::string title = "viewer: " + world.ActiveScene().name + "  frame " + std::to_string(frame) +
                        (paused_ ? "  [paused]" : "") + (slow_ ? "  [slow]" : "") +
                        (options_.record ? "  [recording; F5-F7 off]" : "") + "  |  " + KEYS_HELP;
    window_.SetTitle(title);
}

bool Session::Finish() {
    if (!options_.record) return true;
    // The write is atomic, so a failure doesn't leave half a timeline in the file.
    const platform::FileWriteResult written =
        platform::file_io::WriteAtomically(*options_.record, recorded_.ToJson(), /*durable=*/false);
    if (!written) {
        io_.err << "viewer: --record: " << written.Error() << '\n';
        return false;
    }
    return true;
}

// The numbers are bound as text: ParseViewerArguments can then tell an absent option (empty) from
// a given one, and reject bad values in its own words. The app keeps references to these strings,
// so they must live until parsing is done.
void Describe(CLI::App& app, ViewerOptions& o, std::string& frames, std::string& fps,
              std::string& seed, std::string& size, std::vector<std::string>& screenshot) {
    app.description(
        "Plays a project's scene in a window: the mouse is touch 0 and the mouse, keys are the "
        "game's keys. " +
        std::string(KEYS_HELP) +
        ". Control with the left button adds a second, mirrored touch (pinch).");
    app.set_version_flag("--version", runner::Version(), "Print the version and exit");
    // Applies to options added after it, so it has to come first. A repeated option then takes its
    // last value.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("project", o.run.project, "The project file (project.json)")->required();
    app.add_option("--scene", o.run.scene,
                   "Start scene, by build index or name (default: build index 0)");
    app.add_option("--fps", fps, "Frames per simulated second, the fixed step (default: 60)")
        ->type_name("F");
    app.add_option("--seed", seed, "Seed of the world's random generator (default: 0)")
        ->type_name("N");
    auto* prefs = app.add_option("--prefs", o.run.prefs,
                                 "Preference store file (default: the product's store)")
                      ->type_name("FILE");
    app.add_flag("--fresh", o.run.fresh, "Keep preferences in memory only, starting empty")
        ->excludes(prefs);
    app.add_option("--record", o.record,
                   "Write the session's input as a timeline when the window closes")
        ->type_name("FILE");
    app.add_option("--replay", o.run.input, "Replay an input timeline from frame 1")
        ->type_name("FILE");
    app.add_option("--trace", o.run.trace, "Write the run's trace, as the runner does")
        ->type_name("FILE");
    // Overrides the default policy so that repeated watches add up. Each --watch takes a single
    // value; otherwise it would swallow the project name if that came next.
    app.add_option("--watch", o.run.watches, "A watch for the trace, as the runner's; repeatable")
        ->type_name("WATCH")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
    app.add_option("--frames", frames, "Stop after N frames (default: when the window closes)")
        ->type_name("N");
    app.add_option("--screenshot", screenshot, "Write the window's contents at frame N")
        ->type_name("N FILE")
        ->expected(2);
    app.add_option("--size", size, "Window size (default: 1280x720)")->type_name("WxH");
    app.add_flag("--as-fast-as-possible", o.unpaced,
                 "Step without waiting for real time (scripted sessions)");
}

}  // namespace

bool ParseViewerArguments(const std::vector<std::string>& args, ViewerOptions& options,
                          std::string& help, std::string& error) {
    // Starts from the defaults, so nothing is left from an earlier call.
    options = ViewerOptions{};
    std::string frames, fps, seed, size;
    std::vector<std::string> screenshot;
    CLI::App app{"", "viewer"};
    Describe(app, options, frames, fps, seed, size, screenshot);
    // CLI11 takes a vector of arguments in reverse order, as it reads them from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        help = app.help();
        return true;
    } catch (const CLI::CallForVersion&) {
        help = std::string("viewer (game_logic) ") + runner::Version() + "\n";
        return true;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    // Returns false, so that a failed check can set the error and leave in one statement.
    const auto bad = [&](const std::string& value, const char* option) {
        error = "bad value '" + value + "' for '" + option + "'";
        return false;
    };
    options.run.command = runner::RunnerOptions::Command::Run;
    options.run.quiet = true;
    // Without --frames the count is as good as endless, and closing the window ends the run.
    options.run.frames = std::numeric_limits<std::int64_t>::max();
    if (!frames.empty()) {
        std::int64_t v = 0;
        if (!ParseNumber(frames, v) || v < 0) return bad(frames, "--frames");
        options.run.frames = v;
    }
    // from_chars also reads "inf" and "nan", hence the test for a finite number. Without --fps the
    // default of the runner's options stays.
    if (!fps.empty() && (!ParseNumber(fps, options.run.fps) || !std::isfinite(options.run.fps) ||
                         options.run.fps <= 0))
        return bad(fps, "--fps");
    // The seed is unsigned, so a minus sign is refused.
    if (!seed.empty() && !ParseNumber(seed, options.run.seed)) return bad(seed, "--seed");
    if (!size.empty()) {
        // Split at the first x: "1280x720" gives 1280 and 720. In "1280x720x2" the second part is
        // "720x2", which isn't a number, so the value is refused.
        const std::size_t x = size.find('x');
        if (x == std::string::npos || !ParseNumber(size.substr(0, x), options.width) ||
            !ParseNumber(size.substr(x + 1), options.height) || options.width < 1 ||
            options.height < 1 || options.width > platform::PictureOptions::MAX_SIZE ||
            options.height > platform::PictureOptions::MAX_SIZE)
            return bad(size, "--size");
    }
    if (!screenshot.empty()) {
        std::int64_t v = 0;
        // The count is tested first, so both elements exist when they are read.
        if (screenshot.size() != 2 || !ParseNumber(screenshot[0], v) || v < 0)
            return bad(screenshot.empty() ? "" : screenshot[0], "--screenshot");
        options.screenshotFrame = v;
        options.screenshotFile = screenshot[1];
    }
    return true;
}

int RunViewer(const ViewerOptions& options, runner::RunnerIo& io) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open("viewer", options.width, options.height, error);
    if (!window) {
        io.err << "viewer: " << error << '\n';
        return runner::EXIT_USAGE;
    }
    // Declared after the window it refers to, and so destroyed before it.
    Session session(options, *window, io);
    runner::RunHooks hooks;
    hooks.beforeFrame = [&](platform::World& world, std::int64_t frame) {
        return session.BeforeFrame(world, frame);
    };
    hooks.afterFrame = [&](platform::World& world, std::int64_t frame) {
        session.AfterFrame(world, frame);
    };
    // Blocks for the whole session; the two hooks above do the viewer's work around each frame.
    const int code = runner::Run(options.run, io, hooks);
    // Called whatever the run returned, so the input of a failed run is still written when
    // recording.
    const bool recorded = session.Finish();
    // An error of the run itself outranks a recording or a screenshot that couldn't be written.
    if (code != runner::EXIT_OK) return code;
    return recorded && !session.Failed() ? runner::EXIT_OK : runner::EXIT_OUTPUT;
}

int Main(const std::vector<std::string>& args, runner::RunnerIo& io) {
    ViewerOptions options;
    std::string help;
    std::string error;
    if (!ParseViewerArguments(args, options, help, error)) {
        io.err << "viewer: " << error << "\nRun 'viewer --help' for the options.\n";
        return runner::EXIT_USAGE;
    }
    // Help or version text was asked for: it is printed, and no window opens.
    if (!help.empty()) {
        io.out << help;
        return runner::EXIT_OK;
    }
    return RunViewer(options, io);
}

}  // namespace viewer
