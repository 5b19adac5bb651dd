#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// The command line (runner --help shows it with every option's default):
//   run <project> [--scene index|name] [--frames N | --seconds S] [--fps F]
//       [--seed N] [--input timeline.json] [--prefs file | --fresh]
//       [--trace out.jsonl] [--watch "entity-path:Component.member"]...
//       [--picture out.png] [--picture-every N] [--picture-refit] [--log] [--quiet] [--strict]
//   check <project>
//   types [TYPE]
//   layout keys <project>
//   layout export|import <project> <setup key> <file> [--prefs file]
//   schema [--out file]
// Options take their value as the next argument or after '=' (--frames=10).
struct RunnerOptions {
    enum class Command { Run, Check, Types, Schema, Help, LayoutKeys, LayoutExport, LayoutImport };
    Command command = Command::Help;
    // Help and --version: the text to print.
    std::string text;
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
    // Fit each picture to what it shows, instead of the framing of the first.
    bool pictureRefit = false;
    // Echo every log line to the error stream (the trace has them anyway).
    bool log = false;
    // Gameplay event lines in the trace (shots, hits, kills, spawns, state changes).
    bool events = false;
    // No summary and no progress bar: only problems are written.
    bool quiet = false;
    // A run that logged an error-level line exits with EXIT_CONTENT_ERRORS.
    bool strict = false;
    // types: one type's name, or every type.
    std::optional<std::string> typeName;
    // schema: the file to write, or the standard output.
    std::optional<std::string> out;
    // layout export and import: the setup key and the layout file.
    std::string setupKey;
    std::string file;

    // Frames to run: --frames, else --seconds at --fps (rounded up), else 10 seconds.
    std::int64_t FrameCount() const;
};

inline constexpr double DEFAULT_SECONDS = 10.0;

// False with `error` set when the arguments (without the program name) are not
// a valid command line. --help and --version give Command::Help with `text`.
bool ParseArguments(const std::vector<std::string>& args, RunnerOptions& options,
                    std::string& error);

// The top-level help text.
std::string Usage();

// The library's version, as the CMake package gives it.
const char* Version();

}  // namespace runner
