#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/runner/runner.h"
#include "apps/runner/runner_options.h"

namespace viewer {

// viewer PROJECT [--scene S] [--fps F] [--seed N] [--prefs FILE | --fresh]
//        [--record timeline.json] [--replay timeline.json] [--trace out.jsonl]
//        [--watch W]... [--frames N] [--screenshot N out.png] [--size WxH]
//        [--as-fast-as-possible]
struct ViewerOptions {
    // The run as the runner would play it: project, scene, fps, seed,
    // preferences, trace, watches, frames (none: until the window closes) and
    // the replayed timeline (--replay is the runner's --input).
    runner::RunnerOptions run;
    std::optional<std::string> record;
    std::optional<std::int64_t> screenshotFrame;
    std::string screenshotFile;
    int width = 1280;
    int height = 720;
    // Steps as fast as it can instead of at real time (tests, benchmarks).
    bool unpaced = false;
    // Called before the window's events are read for frame `frame`; a scripted
    // session (a test) puts its events in the window system's queue here
    // (Window::Inject), so they travel the same way as a person's.
    std::function<void(std::int64_t frame)> script;
};

// False with `error` set when the arguments (without the program name) are
// not a valid command line; --help and --version set `help` to the text.
bool ParseViewerArguments(const std::vector<std::string>& args, ViewerOptions& options,
                          std::string& help, std::string& error);

// Opens the window and plays; the runner's exit codes.
int RunViewer(const ViewerOptions& options, runner::RunnerIo& io);

int Main(const std::vector<std::string>& args, runner::RunnerIo& io);

}  // namespace viewer
