// The command line on CLI11: every option with its help text and default, the
// `--opt=value` form, unknown options named. Numbers are taken as text and
// checked here so that a bad value is reported the same way for every option.
#include "apps/runner/runner_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#ifndef GAME_LOGIC_VERSION
// Used when the build does not define the version itself; --version prints it.
#define GAME_LOGIC_VERSION "0.0.0"
#endif

namespace runner {
namespace {

// The whole text has to be one number: "12x", " 12", "+12" and an empty text fail, as does a value
// too large for T. `out` keeps its old value when no number is read or it is out of range. For a
// double, "inf" and "nan" are accepted, so callers check for those.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && last == end;
}

// Has to match the subcommands added in Describe and the list in ParseArguments' error text; a
// command missing here is refused before CLI11 sees it.
constexpr const char* COMMANDS[] = {"run", "check", "types", "schema", "layout"};

// The raw text of the options that take numbers; checked after parsing.
struct NumberTexts {
    // Empty stands for "not given", and CheckNumbers then leaves the option's default in place.
    std::string frames, seconds, fps, seed, pictureEvery;
};

// Binds the options to the fields of `o` and `n` by reference, so both have to outlive the parse.
// Numbers go to `n` as text and reach `o` only through CheckNumbers.
void Describe(CLI::App& app, RunnerOptions& o, NumberTexts& n) {
    app.description(
        "Plays a project's scene with a fixed frame time and seeded randomness, checks a "
        "project's content, or describes the content types.");
    // Parsing this flag throws CallForVersion, which ParseArguments catches.
    app.set_version_flag("--version", GAME_LOGIC_VERSION, "Print the version and exit");
    // Exactly one command is needed. ParseArguments relies on it when it takes whatever is not
    // run, check, types or schema to be layout.
    app.require_subcommand(1);
    // An option a command does not know is not tried on the main parser, so --version works only
    // before the command.
    app.fallthrough(false);
    app.footer(
        "Exit codes: 0 fine; 1 content errors, a project that can't be loaded, or (--strict) an "
        "error logged during the run; 2 a bad command line or an unavailable service; 3 an "
        "output (trace, picture, schema) that can't be written.\n"
        "See 'runner COMMAND --help' for a command's options.");

    // An option given twice takes its last value, as is usual.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // A subcommand copies the parent's option defaults when it is added, so the take-last policy
    // above has to be set before this.
    CLI::App* run = app.add_subcommand("run", "Play a scene of a project");
    run->add_option("project", o.project, "The project file (project.json)")->required();
    run->add_option("--scene", o.scene,
                    "Start scene, by build index or name (default: build index 0)");
    run->add_option("--frames", n.frames, "Frames to play (default: 10 seconds' worth)")
        ->type_name("N");
    run->add_option("--seconds", n.seconds,
                    "Simulated seconds to play at --fps, rounded up to whole frames (default: 10)")
        ->type_name("S");
    run->add_option("--fps", n.fps, "Frames per simulated second, the fixed step (default: 60)")
        ->type_name("F");
    run->add_option("--seed", n.seed, "Seed of the world's random generator (default: 0)")
        ->type_name("N");
    run->add_option("--input", o.input,
                    "Replay a scripted input timeline from frame 1 (default: none)")
        ->type_name("FILE");
    run->add_option("--prefs", o.prefs,
                    "Preference store file (default: the store in the writable data folder, "
                    "named after the product)")
        ->type_name("FILE");
    run->add_flag("--fresh", o.fresh, "Keep preferences in memory only, starting empty");
    run->add_option("--trace", o.trace, "Write the trace, JSON lines (default: none)")
        ->type_name("FILE");
    // Overrides the take-last policy, as each --watch adds one. Without allow_extra_args(false) a
    // list option would go on taking values, and in "--watch A:B.c project.json" it would swallow
    // the project file.
    run->add_option("--watch", o.watches,
                    "Write \"entity-path:Component.member\" to the trace at the start and "
                    "whenever it changes; repeatable (default: none)")
        ->type_name("WATCH")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
    run->add_option("--picture", o.picture, "Write a PNG of the last frame (default: none)")
        ->type_name("FILE");
    run->add_option("--picture-every", n.pictureEvery,
                    "Also write FILE-<frame>.png every N frames (default: only the last)")
        ->type_name("N");
    run->add_flag("--picture-refit", o.pictureRefit,
                  "Fit each picture to what it shows (default: every picture of a run keeps the "
                  "framing fitted when the scene starts)");
    run->add_flag("--events", o.events,
                  "Also write gameplay events to the trace: shots, hits, kills, spawns and state "
                  "changes, each with its entity");
    run->add_flag("--log", o.log, "Echo every log line to standard error");
    run->add_flag("--quiet", o.quiet, "No summary and no progress bar; only problems");
    run->add_flag("--strict", o.strict, "Exit 1 when an error-level line was logged");

    CLI::App* check = app.add_subcommand(
        "check",
        "Build every scene and template of a project without running game code and "
        "report content errors and set-ups that can't do what they are for");
    check->add_option("project", o.project, "The project file (project.json)")->required();

    CLI::App* types = app.add_subcommand(
        "types", "List the content types with their fields and read-only properties");
    types->add_option("type", o.typeName, "Only this type (default: every type)");

    CLI::App* schema = app.add_subcommand(
        "schema",
        "Write a JSON Schema (draft 2020-12) of project, scene, template and input "
        "files, for an editor to complete and check content");
    schema->add_option("--out", o.out, "The file to write (default: standard output)")
        ->type_name("FILE");

    CLI::App* layout = app.add_subcommand("layout", "Author and move saved controls layouts");
    // One of the three layout commands has to follow, so ParseArguments can treat the one that is
    // neither keys nor export as import.
    layout->require_subcommand(1);
    CLI::App* keys = layout->add_subcommand(
        "keys", "Give every empty or missing layoutKey in the scene files a new random key");
    keys->add_option("project", o.project, "The project file (project.json)")->required();
    for (const char* name : {"export", "import"}) {
        // Compared as a string_view, because == on two char pointers compares addresses and not
        // text.
        const bool out = std::string_view(name) == "export";
        CLI::App* move = layout->add_subcommand(
            name, out ? "Write the layout saved under a setup key to a file"
                      : "Check a layout file and store it under a setup key");
        move->add_option("project", o.project, "The project file (project.json)")->required();
        move->add_option("key", o.setupKey, "The setup key")->required();
        move->add_option("file", o.file, "The layout file")->required();
        move->add_option("--prefs", o.prefs,
                         "Preference store file (default: the store a run uses)")
            ->type_name("FILE");
    }
}

// Stops at the first bad value and names it with its option. Values accepted before that are
// already in `o`, so the options are not to be used after a false.
bool CheckNumbers(const NumberTexts& n, RunnerOptions& o, std::string& error) {
    // Returns false itself, so a check can set the message and leave in one statement.
    const auto bad = [&](const std::string& value, const char* option) {
        error = "bad value '" + value + "' for '" + option + "'";
        return false;
    };
    // 0 is allowed: the run then loads the start scene and plays no frames.
    if (!n.frames.empty()) {
        std::int64_t v = 0;
        if (!ParseNumber(n.frames, v) || v < 0) return bad(n.frames, "--frames");
        o.frames = v;
    }
    // The finite check is needed because "inf" and "nan" parse as numbers, and neither gives a
    // usable frame count.
    if (!n.seconds.empty()) {
        double v = 0;
        if (!ParseNumber(n.seconds, v) || !std::isfinite(v) || v < 0)
            return bad(n.seconds, "--seconds");
        o.seconds = v;
    }
    // Zero is refused because Run divides by the frame rate to get its step.
    if (!n.fps.empty() && (!ParseNumber(n.fps, o.fps) || !std::isfinite(o.fps) || o.fps <= 0))
        return bad(n.fps, "--fps");
    if (!n.seed.empty() && !ParseNumber(n.seed, o.seed)) return bad(n.seed, "--seed");
    // Has to be above zero, which lets ParseArguments take a positive value to mean that the
    // option was given.
    if (!n.pictureEvery.empty() &&
        (!ParseNumber(n.pictureEvery, o.pictureEvery) || o.pictureEvery <= 0))
        return bad(n.pictureEvery, "--picture-every");
    return true;
}

}  // namespace

const char* Version() {
    return GAME_LOGIC_VERSION;
}

// --frames wins; otherwise the seconds are rounded up, so 1.01 s at 60 fps is 60.6 and gives 61
// frames. The small subtraction absorbs rounding errors: 0.07 * 100 comes out as
// 7.000000000000001, which would otherwise become 8 frames. It also leaves 0 seconds at 0 frames.
std::int64_t RunnerOptions::FrameCount() const {
    if (frames) return *frames;
    const double s = seconds ? *seconds : DEFAULT_SECONDS;
    // A hair below a whole frame count is that count: 10 s at 60 fps is 600 frames.
    return static_cast<std::int64_t>(std::ceil(s * fps - 1e-9));
}

// Sets up a parser only to print its help; the two structs are there because Describe needs
// something to bind to.
std::string Usage() {
    RunnerOptions options;
    NumberTexts numbers;
    CLI::App app{"", "runner"};
    Describe(app, options, numbers);
    return app.help();
}

// Expects the arguments without the program name. The steps are the command's name, CLI11's parse,
// the numbers, then the rules between options. On false, `error` is set and `options` may be half
// filled.
bool ParseArguments(const std::vector<std::string>& args, RunnerOptions& options,
                    std::string& error) {
    options = RunnerOptions{};
    // A call without arguments counts as asking for help, so it succeeds.
    if (args.empty() || args[0] == "help") {
        options.command = RunnerOptions::Command::Help;
        options.text = Usage();
        return true;
    }
    // Checked ahead of CLI11 so that the message can list the commands. A first argument that
    // starts with '-' passes, which lets --help and --version through.
    if (args[0].rfind("-", 0) != 0 &&
        std::find(std::begin(COMMANDS), std::end(COMMANDS), args[0]) == std::end(COMMANDS)) {
        error = "unknown command '" + args[0] +
                "' (the commands are run, check, types, schema, layout)";
        return false;
    }
    NumberTexts numbers;
    CLI::App app{"", "runner"};
    Describe(app, options, numbers);
    // CLI11 takes arguments off the back of the vector, so "run p.json" has to be handed over as
    // "p.json", "run".
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11's order
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The help and version exceptions derive from ParseError, so their handlers have to stand
        // before its handler. The reset drops what was parsed before the flag was met.
        options = RunnerOptions{};
        options.command = RunnerOptions::Command::Help;
        // CLI11 passes this on to the selected command, so "run --help" prints the options of run.
        options.text = app.help();
        return true;
    } catch (const CLI::CallForVersion&) {
        // Uses the Help command, since both only print a text and exit with success.
        options = RunnerOptions{};
        options.command = RunnerOptions::Command::Help;
        options.text = std::string("runner (game_logic) ") + Version() + "\n";
        return true;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    if (app.got_subcommand("run")) {
        options.command = RunnerOptions::Command::Run;
    } else if (app.got_subcommand("check")) {
        options.command = RunnerOptions::Command::Check;
    } else if (app.got_subcommand("types")) {
        options.command = RunnerOptions::Command::Types;
    } else if (app.got_subcommand("schema")) {
        options.command = RunnerOptions::Command::Schema;
    } else {
        CLI::App* layout = app.get_subcommand("layout");
        if (layout->got_subcommand("keys")) {
            options.command = RunnerOptions::Command::LayoutKeys;
        } else if (layout->got_subcommand("export")) {
            options.command = RunnerOptions::Command::LayoutExport;
        } else {
            options.command = RunnerOptions::Command::LayoutImport;
        }
        // A required argument may still be an empty string, so CLI11 lets "" through as a key and
        // it is refused here.
        if (options.command != RunnerOptions::Command::LayoutKeys && options.setupKey.empty()) {
            error = "'layout' needs a setup key that is not empty";
            return false;
        }
    }
    if (!CheckNumbers(numbers, options, error)) return false;
    for (const std::string& watch : options.watches) {
        // The last colon splits the text, so an entity path may itself contain colons.
        // "Base/Turret:Gun.ammo" passes; "Gun.ammo" has no colon and fails. Run parses each watch
        // in full later.
        const auto colon = watch.rfind(':');
        if (colon == std::string::npos || watch.find('.', colon) == std::string::npos) {
            error = "bad value '" + watch + "' for '--watch'";
            return false;
        }
    }
    // FrameCount would otherwise ignore --seconds without a word.
    if (options.frames && options.seconds) {
        error = "give either --frames or --seconds, not both";
        return false;
    }
    // Run looks at --fresh first, so a store file given beside it would not be used.
    if (options.fresh && options.prefs) {
        error = "give either --prefs or --fresh, not both";
        return false;
    }
    if (options.pictureEvery > 0 && !options.picture) {
        error = "--picture-every needs --picture";
        return false;
    }
    // Like --picture-every it only shapes what --picture writes, so alone it would do nothing.
    if (options.pictureRefit && !options.picture) {
        error = "--picture-refit needs --picture";
        return false;
    }
    return true;
}

}  // namespace runner
