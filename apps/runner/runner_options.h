#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// The command line:
//   run <project> [--scene index|name] [--frames N | --seconds S] [--fps F]
//       [--seed N] [--input timeline.json] [--prefs file | --fresh]
//       [--trace out.jsonl] [--watch "entity-path:Component.member"]...
//       [--picture out.png] [--picture-every N] [--log]
//   check <project>
//   layout keys <project>
//   layout export|import <project> <setup key> <file> [--prefs file]
struct RunnerOptions {
    enum class Command { Run, Check, Help, LayoutKeys, LayoutExport, LayoutImport };
    Command command = Command::Help;
    std::string project;
    std::optional<std::string> scene;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    double fps = 60.0;
    std::uint64_t seed = 0;
    std::optional<std::string> input;
    std::optional<std::string> prefs;
    bool fresh = false;
    std::optional<std::string> trace;
    std::vector<std::string> watches;
    std::optional<std::string> picture;
    std::int64_t pictureEvery = 0;
    // Echo every log line to the error stream (the trace has them anyway).
    bool log = false;
    // layout export and import: the setup key and the layout file.
    std::string setupKey;
    std::string file;

    // Frames to run: --frames, else --seconds at --fps (rounded up), else 10 seconds.
    std::int64_t FrameCount() const;
};

inline constexpr double DEFAULT_SECONDS = 10.0;

// False with `error` set when the arguments (without the program name) are not
// a valid command line.
bool ParseArguments(const std::vector<std::string>& args, RunnerOptions& options,
                    std::string& error);

const char* Usage();

}  // namespace runner
