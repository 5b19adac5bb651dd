#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "apps/runner/runner_options.h"

namespace platform {
class World;
}

namespace runner {

// Services that come from other parts of the runtime and plug in here once
// they exist. An empty slot means the build does not have the service; asking
// for it on the command line is then refused with a clear message.
struct RunnerServices {
    // Installs a scripted input timeline for the world; false with `error` set
    // when the file can't be used.
    std::function<bool(platform::World& world, const std::string& file, std::string& error)> input;
    // Called after the start scene is loaded and after every frame, with the
    // frame number; writes a picture when it decides to (`every` frames, and at
    // the end), each fitted anew when `refit`, else in the framing of the first.
    // False with `error` set when a picture can't be written.
    std::function<bool(platform::World& world, const std::string& file, std::int64_t every,
                       bool refit, std::int64_t frame, bool last, std::string& error)>
        picture;

    static RunnerServices& Current();
};

struct RunnerIo {
    std::ostream& out;  // the summary, check's report
    std::ostream& err;  // log lines, problems, the progress bar
    // Shows the progress bar (a terminal).
    bool progress = false;
};

// Exit codes.
inline constexpr int EXIT_OK = 0;
// Content errors, a project that can't be loaded, an error logged by a --strict run.
inline constexpr int EXIT_CONTENT_ERRORS = 1;
// A bad command line or a service this build does not have.
inline constexpr int EXIT_USAGE = 2;
// An output that can't be written (the trace, a picture, the schema).
inline constexpr int EXIT_OUTPUT = 3;

// A path as messages show it: relative to the current folder.
std::string DisplayPath(const std::string& path);

// A live host (the viewer) drives a run frame by frame; every hook is optional.
// The run itself stays the same: the same set-up, fixed frame time, trace,
// watches and pictures, so a live session and its replay trace alike.
struct RunHooks {
    // Before frame `frame` (1 for the first) runs; may post input or load a
    // scene. False ends the run before that frame.
    std::function<bool(platform::World& world, std::int64_t frame)> beforeFrame;
    // After the start scene is loaded (frame 0) and after every frame, once the
    // frame's watches and pictures are done.
    std::function<void(platform::World& world, std::int64_t frame)> afterFrame;
};

// Plays the project's scene as the options say; see runner_options.h.
int Run(const RunnerOptions& options, RunnerIo& io, const RunHooks& hooks = {});
// Loads every scene and template of the project without running any game code
// and reports every content error; EXIT_CONTENT_ERRORS when there is one.
int Check(const RunnerOptions& options, RunnerIo& io);
// Lists the content types (one, or all).
int Types(const RunnerOptions& options, RunnerIo& io);
// Writes the JSON Schema of the content files (to --out, or the output stream).
int Schema(const RunnerOptions& options, RunnerIo& io);
// The application's own data folder, named after the product, where a run
// keeps its preference store unless told otherwise.
std::filesystem::path DefaultWritableFolder(const std::string& product);
// Parses the arguments and runs the command.
int Main(const std::vector<std::string>& args, RunnerIo& io);

}  // namespace runner
