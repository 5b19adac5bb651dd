#include "apps/runner/runner_options.h"

#include <charconv>
#include <cmath>

namespace runner {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && last == end;
}

// layout keys <project> | layout export|import <project> <setup key> <file> [--prefs file]
bool ParseLayoutArguments(const std::vector<std::string>& args, RunnerOptions& options,
                          std::string& error) {
    const std::string sub = args.size() > 1 ? args[1] : "";
    if (sub == "keys") {
        options.command = RunnerOptions::Command::LayoutKeys;
    } else if (sub == "export") {
        options.command = RunnerOptions::Command::LayoutExport;
    } else if (sub == "import") {
        options.command = RunnerOptions::Command::LayoutImport;
    } else {
        error = "'layout' needs 'keys', 'export' or 'import'";
        return false;
    }
    const bool keys = options.command == RunnerOptions::Command::LayoutKeys;
    std::vector<std::string> positional;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) != 0) {
            positional.push_back(args[i]);
        } else if (args[i] == "--prefs" && !keys && i + 1 < args.size()) {
            options.prefs = args[++i];
        } else {
            error = "unknown option '" + args[i] + "' for 'layout " + sub + "'";
            return false;
        }
    }
    const std::size_t wanted = keys ? 1 : 3;
    if (positional.size() != wanted || (!keys && positional[1].empty())) {
        error = keys ? "'layout keys' needs a project file"
                     : "'layout " + sub + "' needs a project file, a setup key and a file";
        return false;
    }
    options.project = positional[0];
    if (!keys) {
        options.setupKey = positional[1];
        options.file = positional[2];
    }
    return true;
}

}  // namespace

std::int64_t RunnerOptions::FrameCount() const {
    if (frames) return *frames;
    const double s = seconds ? *seconds : DEFAULT_SECONDS;
    // A hair below a whole frame count is that count: 10 s at 60 fps is 600 frames.
    return static_cast<std::int64_t>(std::ceil(s * fps - 1e-9));
}

const char* Usage() {
    return "usage:\n"
           "  runner run <project> [--scene index|name] [--frames N | --seconds S] [--fps F]\n"
           "             [--seed N] [--input timeline.json] [--prefs file | --fresh]\n"
           "             [--trace out.jsonl] [--watch \"entity-path:Component.member\"]...\n"
           "             [--picture out.png] [--picture-every N] [--log]\n"
           "  runner check <project>\n"
           "  runner layout keys <project>\n"
           "  runner layout export|import <project> <setup key> <file> [--prefs file]\n";
}

bool ParseArguments(const std::vector<std::string>& args, RunnerOptions& options,
                    std::string& error) {
    options = RunnerOptions{};
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        options.command = RunnerOptions::Command::Help;
        return true;
    }
    if (args[0] == "layout") return ParseLayoutArguments(args, options, error);
    if (args[0] == "run") {
        options.command = RunnerOptions::Command::Run;
    } else if (args[0] == "check") {
        options.command = RunnerOptions::Command::Check;
    } else {
        error = "unknown command '" + args[0] + "'";
        return false;
    }
    std::size_t i = 1;
    if (i >= args.size() || args[i].rfind("--", 0) == 0) {
        error = "'" + args[0] + "' needs a project file";
        return false;
    }
    options.project = args[i++];
    const bool run = options.command == RunnerOptions::Command::Run;
    for (; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--fresh" && run) {
            options.fresh = true;
            continue;
        }
        if (option == "--log" && run) {
            options.log = true;
            continue;
        }
        const bool takesValue =
            run && (option == "--scene" || option == "--frames" || option == "--seconds" ||
                    option == "--fps" || option == "--seed" || option == "--input" ||
                    option == "--prefs" || option == "--trace" || option == "--watch" ||
                    option == "--picture" || option == "--picture-every");
        if (!takesValue) {
            error = "unknown option '" + option + "' for '" + args[0] + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "'" + option + "' needs a value";
            return false;
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (option == "--scene") {
            options.scene = value;
        } else if (option == "--frames") {
            std::int64_t n = 0;
            ok = ParseNumber(value, n) && n >= 0;
            options.frames = n;
        } else if (option == "--seconds") {
            double s = 0;
            ok = ParseNumber(value, s) && std::isfinite(s) && s >= 0;
            options.seconds = s;
        } else if (option == "--fps") {
            ok = ParseNumber(value, options.fps) && std::isfinite(options.fps) && options.fps > 0;
        } else if (option == "--seed") {
            ok = ParseNumber(value, options.seed);
        } else if (option == "--input") {
            options.input = value;
        } else if (option == "--prefs") {
            options.prefs = value;
        } else if (option == "--trace") {
            options.trace = value;
        } else if (option == "--watch") {
            ok = value.find(':') != std::string::npos &&
                 value.find('.', value.rfind(':')) != std::string::npos;
            options.watches.push_back(value);
        } else if (option == "--picture") {
            options.picture = value;
        } else if (option == "--picture-every") {
            ok = ParseNumber(value, options.pictureEvery) && options.pictureEvery > 0;
        }
        if (!ok) {
            error = "bad value '" + value + "' for '" + option + "'";
            return false;
        }
    }
    if (options.frames && options.seconds) {
        error = "give either --frames or --seconds, not both";
        return false;
    }
    if (options.fresh && options.prefs) {
        error = "give either --prefs or --fresh, not both";
        return false;
    }
    if (options.pictureEvery > 0 && !options.picture) {
        error = "--picture-every needs --picture";
        return false;
    }
    return true;
}

}  // namespace runner
