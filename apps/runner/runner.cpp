/*
 * Loads a game project and either plays one of its scenes in fixed steps or checks its content,
 * then reports through exit codes and two streams. Main turns the arguments into options and hands
 * them to one function per command. Run builds a world, feeds log lines, scene loads, adverts,
 * watches and gameplay events to one TraceRecorder, steps the world frame by frame, and destroys
 * it before printing the summary. Check builds the scenes into a world whose hooks stay held back
 * and gathers errors and warnings. Both change process-wide state, such as the muted console, and
 * leave it to RunScope to put that back.
 */
#include "apps/runner/runner.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "apps/runner/file_checks.h"
#include "apps/runner/layout_commands.h"
#include "apps/runner/member_watch.h"
#include "apps/runner/trace_recorder.h"
#include "apps/runner/trace_values.h"
#include "apps/runner/type_listing.h"
#include "platform/content/content_library.h"
#include "platform/content/content_schema.h"
#include "platform/content/project.h"
#include "platform/core/application.h"
#include "platform/core/assets.h"
#include "platform/core/counters.h"
#include "platform/core/log.h"
#include "platform/core/setup_checks.h"
#include "platform/core/world.h"
#include "platform/json/json_writer.h"
#include "platform/kits/advert_service.h"
#include "platform/storage/file_io.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/preference_committer.h"
#include "platform/storage/sqlite_preference_store.h"

using namespace platform;

namespace runner {
namespace {

// Characters between the brackets of the bar. ShowProgress rounds down: frame 150 of 600 is a
// share of 0.25, so 7 '#' and 23 '.'.
constexpr int PROGRESS_WIDTH = 30;

// snprintf cuts the text at 63 characters, so a huge value comes out shortened rather than
// overrunning the buffer.
std::string Fixed2(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Everything a run hears from the log: counted by level, written to the trace,
// echoed to the error stream (after clearing the progress bar) when asked (--log).
class RunLog final : public LogSink {
  public:
    // The bar needs both the caller's wish (no --quiet) and a stream that can show one
    // (io.progress).
    RunLog(TraceRecorder& trace, RunnerIo& io, bool echo, bool progress)
        : trace_(trace), io_(io), echo_(echo), progress_(progress && io.progress) {}

    // Counting, the first error and the trace come before the echo test, so the summary and
    // --strict work the same with or without --log.
    void Write(const LogRecord& record) override {
        ++counts_[static_cast<std::size_t>(record.level)];
        // Only the first error is kept, with its context name in brackets; Run prints it in the
        // summary, or alone under --quiet.
        if (record.level == LogLevel::Error && firstError_.empty()) {
            firstError_ = record.text;
            if (!record.contextName.empty()) firstError_ += " (" + record.contextName + ")";
        }
        trace_.Log(record);
        if (!echo_) return;
        ClearProgress();
        io_.err << LogLevelName(record.level) << ": " << record.text;
        if (!record.contextName.empty()) io_.err << " (" << record.contextName << ")";
        io_.err << '\n';
    }
    std::size_t Count(LogLevel level) const { return counts_[static_cast<std::size_t>(level)]; }
    const std::string& FirstError() const { return firstError_; }

    // Draws over the same line by starting with a carriage return and ending without a newline. A
    // run of 0 frames counts as complete, which avoids a division by zero.
    void ShowProgress(std::int64_t frame, std::int64_t frames, double time) {
        if (!progress_) return;
        const double share =
            frames > 0 ? static_cast<double>(frame) / static_cast<double>(frames) : 1.0;
        const int filled = static_cast<int>(share * PROGRESS_WIDTH);
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(PROGRESS_WIDTH, '.');
        io_.err << "\r[" << bar << "] " << static_cast<int>(share * 100.0) << "% frame " << frame
                << '/' << frames << " t=" << Fixed2(time) << 's' << std::flush;
        shown_ = true;
    }
    // Does nothing unless a bar is on the line, so it can be called before other output without
    // checking. The escape sequence erases from the cursor to the end of the line.
    void ClearProgress() {
        if (!shown_) return;
        io_.err << "\r\033[K" << std::flush;
        shown_ = false;
    }

  private:
    TraceRecorder& trace_;
    RunnerIo& io_;
    bool echo_;
    bool progress_;
    bool shown_ = false;
    // Indexed by the numeric value of LogLevel, so a level above 2 would need a larger array.
    std::array<std::size_t, 3> counts_{};
    std::string firstError_;
};

// Restores the process-wide state a run changes, whichever way it ends.
struct RunScope {
    // Read when the scope is constructed, so the scope has to be declared before the console is
    // muted.
    bool consoleMuted = Log::ConsoleMuted();
    ~RunScope() {
        Counters::SetListener(nullptr);
        Log::SetConsoleMuted(consoleMuted);
        PreferenceStore::SetCurrent(nullptr);
    }
};

// Installs a sink for its own lifetime; declared right after the sink so that
// nothing logged while the rest of a run is torn down reaches a dead sink.
class SinkInstalled {
  public:
    explicit SinkInstalled(LogSink& sink) : sink_(sink) { Log::AddSink(&sink_); }
    ~SinkInstalled() { Log::RemoveSink(&sink_); }
    // A copy would remove the sink in its own destructor while the first object still counts on it
    // being installed.
    SinkInstalled(const SinkInstalled&) = delete;
    SinkInstalled& operator=(const SinkInstalled&) = delete;

  private:
    LogSink& sink_;
};

struct WatchState {
    MemberWatch watch;
    // No value until the first read, which is why the first read of a watch is written whatever it
    // finds.
    std::optional<std::string> last;  // the last value written, "" for missing
};

// Writes a trace line only for a watch whose result differs from the last one written. Run calls
// it after the start scene loads and after each step.
void ReadWatches(std::vector<WatchState>& watches, World& world, TraceRecorder& trace) {
    for (WatchState& w : watches) {
        std::string why;
        const std::string value = w.watch.Read(world, why);
        // A missing value is remembered by its reason, so going from "no entity" to "no component"
        // is written as a change too. The leading \x01 can't begin JSON text, so a reason is not
        // mistaken for a value.
        const std::string key = value.empty() ? "\x01" + why : value;
        if (w.last && *w.last == key) continue;
        w.last = key;
        trace.Watch(w.watch.Text(), value, why);
    }
}

// Only exactly 1 takes the singular: "0 errors", "1 error", "2 errors".
std::string Plural(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "build index: name" of every scene, for a start scene that is not there.
std::string SceneList(const Project& project) {
    // Two scenes named Menu and Level give "0 'Menu', 1 'Level'"; the numbers are the build
    // indexes --scene accepts.
    std::string list;
    for (std::size_t i = 0; i < project.Scenes().size(); ++i) {
        if (i > 0) list += ", ";
        list += std::to_string(i) + " '" + project.Scenes()[i].name + "'";
    }
    return list;
}

}  // namespace

// Works on the text of the path alone, apart from asking for the current folder: links are not
// resolved and the file need not exist. In /work, "a/../b.json" shows as "b.json", while
// "../c.json" shows as "/c.json".
std::string DisplayPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return path;
    const std::filesystem::path relative =
        absolute.lexically_normal().lexically_relative(std::filesystem::current_path(ec));
    // Outside the current folder a path reads better whole than as "../../..".
    if (ec || relative.empty() || *relative.begin() == "..")
        return absolute.lexically_normal().string();
    return relative.string();
}

// Takes XDG_DATA_HOME, then HOME, then the temporary folder; a variable that is set but empty
// counts as unset. With only HOME=/h, the product Demo gives /h/.local/share/Demo. The path is
// only computed here, no folder is made.
std::filesystem::path DefaultWritableFolder(const std::string& product) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    if (xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / (product.empty() ? std::string("game") : product);
}

// One instance for the process, made on the first call. It is returned by reference so that
// start-up code can fill the slots before Run looks at them.
RunnerServices& RunnerServices::Current() {
    static RunnerServices services;
    return services;
}

// The order of the locals matters, as they are destroyed in reverse. Options are checked first,
// then process-wide state is reset, then the project, store, scene and input are prepared. Every
// early return leaves through RunScope once that is declared.
int Run(const RunnerOptions& options, RunnerIo& io, const RunHooks& hooks) {
    const RunnerServices& services = RunnerServices::Current();
    if (options.input && !services.input) {
        io.err << "runner: --input is not available: this build has no scripted input service\n";
        return EXIT_USAGE;
    }
    if (options.picture && !services.picture) {
        io.err << "runner: --picture is not available: this build has no picture renderer\n";
        return EXIT_USAGE;
    }
    std::vector<WatchState> watches;
    for (const std::string& text : options.watches) {
        std::optional<MemberWatch> watch = MemberWatch::Parse(text);
        if (!watch) {
            io.err << "runner: --watch '" << text << "' is not of the form "
                   << "\"entity-path:Component.member\"\n";
            return EXIT_USAGE;
        }
        watches.push_back({std::move(*watch), std::nullopt});
    }
    // Opening empties the file, so it waits until the services and watches are accepted: a refused
    // command line leaves an earlier trace as it was. It still comes before the project loads, so
    // that lines logged during loading can be traced.
    std::ofstream traceFile;
    if (options.trace) {
        traceFile.open(*options.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            io.err << "runner: can't write the trace file '" << DisplayPath(*options.trace)
                   << "'\n";
            return EXIT_OUTPUT;
        }
    }

    // The wall time reported at the end covers loading and shutdown as well as the frames.
    const auto wallStart = std::chrono::steady_clock::now();
    // These are process-wide, so a second Run in the same process would otherwise start with what
    // the first one left.
    Application::Reset();
    Assets::Clear();
    Counters::Reset();
    RunScope scope;
    Log::SetConsoleMuted(true);

    std::unique_ptr<PreferenceStore> store;
    // The world is given this object's address below, so it is declared before the world and
    // outlives it.
    PreferenceCommitter committer;
    // The world goes before the store it saves into.
    auto world = std::make_unique<World>();
    // Without --trace the recorder gets a null stream; the calls to it further down are made
    // either way.
    TraceRecorder trace(*world, options.trace ? &traceFile : nullptr);
    RunLog log(trace, io, options.log, !options.quiet);
    // --events has no effect without --trace, since the trace is the only place these events go.
    if (options.events && options.trace)
        Counters::SetListener(
            [&trace](std::string_view name, const Object* subject, std::string_view detail) {
                trace.GameEvent(name, subject, detail);
            });
    const SinkInstalled installed(log);

    ContentReport projectReport;
    const std::unique_ptr<Project> project = Project::Load(options.project, projectReport);
    if (!project) {
        io.err << "runner: the project '" << DisplayPath(options.project) << "' can't be loaded";
        if (!projectReport.Empty()) io.err << ": " << projectReport.Errors().front().message;
        io.err << '\n';
        return EXIT_CONTENT_ERRORS;
    }
    // Set before the project is applied and the scene is loaded, so that random draws made during
    // set-up depend on the seed too.
    world->SetSeed(options.seed);
    project->Apply(*world);

    // The folder is named after the product, which is known only once the project is loaded.
    std::filesystem::path writable = DefaultWritableFolder(project->ProductName());
    Application::SetWritableDataPath(writable.string());
    if (options.fresh) {
        store = std::make_unique<MemoryPreferenceStore>();
    } else {
        const std::filesystem::path file =
            options.prefs ? std::filesystem::path(*options.prefs)
                          : writable / std::string(SqlitePreferenceStore::DEFAULT_FILE_NAME);
        store = std::make_unique<SqlitePreferenceStore>(file);
    }
    // The store stays owned by the local pointer. It is made current before the scene loads, so
    // that game code starting up already finds it.
    PreferenceStore::SetCurrent(store.get());
    world->AddSystem(&committer);

    // Also guards the default below: with at least one scene, build index 0 exists.
    if (project->Scenes().empty()) {
        io.err << "runner: the project has no scenes\n";
        return EXIT_USAGE;
    }
    // Without --scene this always holds 0, so the error branch is reached only with a scene given
    // and may dereference options.scene.
    const std::optional<int> start = options.scene ? project->FindScene(*options.scene) : 0;
    if (!start) {
        io.err << "runner: no scene '" << *options.scene << "' in the build list; the scenes are "
               << SceneList(*project) << '\n';
        return EXIT_USAGE;
    }
    if (options.input) {
        std::string error;
        if (!services.input(*world, *options.input, error)) {
            io.err << "runner: --input '" << DisplayPath(*options.input) << "': " << error << '\n';
            return EXIT_USAGE;
        }
    }

    // Subscribed before LoadScene, so that the start scene is counted and traced like later ones.
    std::size_t sceneLoads = 0;
    const ScopedConnection loads = world->SceneLoaded().Subscribe([&](const Scene& scene) {
        ++sceneLoads;
        trace.SceneLoaded(scene);
    });
    // The advert network's calls and displays, as they happen.
    const ScopedConnection adverts =
        world->GetService<platform::AdvertService>().CallRecorded().Subscribe(
            [&](const platform::AdvertCall& call) { trace.Advert(call); });
    world->LoadScene(*start);
    // Records the starting values before the first step can change them.
    ReadWatches(watches, *world, trace);

    const std::int64_t frames = options.FrameCount();
    // The step comes from --fps and not from the clock, so a slow machine simulates the same
    // frames as a fast one: at 60 fps each step is 1/60 s.
    const double dt = 1.0 / options.fps;
    std::string pictureError;
    bool picturesOk = true;
    // The first failure is reported once and stops further pictures, but the run goes on so that
    // its trace is complete; the exit code tells of the failure at the end.
    auto takePicture = [&](std::int64_t frame, bool last) {
        if (!options.picture || !picturesOk) return;
        if (!services.picture(*world, *options.picture, options.pictureEvery, options.pictureRefit,
                              frame, last, pictureError)) {
            picturesOk = false;
            log.ClearProgress();
            io.err << "runner: --picture: " << pictureError << '\n';
        }
    };
    // With 0 frames the loop below never runs, so the loaded scene is itself the last frame.
    takePicture(0, frames == 0);
    if (hooks.afterFrame) hooks.afterFrame(*world, 0);
    std::int64_t frame = 0;
    auto lastDraw = std::chrono::steady_clock::now();
    // Tested before each step, so a quit requested while the start scene loads plays no frames.
    while (frame < frames && !Application::QuitRequested()) {
        // `frame` counts finished frames, so the hook gets the number of the one about to run.
        // Stopping here leaves the count at what was really played.
        if (hooks.beforeFrame && !hooks.beforeFrame(*world, frame + 1)) break;
        world->Step(dt);
        ++frame;
        ReadWatches(watches, *world, trace);
        takePicture(frame, frame == frames);
        if (hooks.afterFrame) hooks.afterFrame(*world, frame);
        const auto now = std::chrono::steady_clock::now();
        // Redraws at most about ten times a second, as each draw flushes the stream. A run shorter
        // than that shows no bar.
        if (now - lastDraw > std::chrono::milliseconds(100)) {
            log.ShowProgress(frame, frames, world->GetTime().TimeSinceStartExact());
            lastDraw = now;
        }
    }
    log.ClearProgress();
    // Has to be read before the world is destroyed on the next line.
    const double simulated = world->GetTime().TimeSinceStartExact();
    world.reset();  // shutdown: the store saves what is pending
    // Flushed after shutdown so that lines logged there are included, and before the stream is
    // tested below, so that a late write failure is noticed.
    traceFile.flush();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    const auto& scene = project->Scenes()[static_cast<std::size_t>(*start)];
    // Counted after the world is gone, so an error logged during shutdown also fails a --strict
    // run.
    const bool strictFailure = options.strict && log.Count(LogLevel::Error) > 0;
    // A failed output outranks a --strict failure: a run with both returns EXIT_OUTPUT, and no
    // summary is printed.
    if (!traceFile) {
        io.err << "runner: writing the trace file '" << DisplayPath(*options.trace) << "' failed\n";
        return EXIT_OUTPUT;
    }
    if (!picturesOk) return EXIT_OUTPUT;
    if (options.quiet) {
        if (strictFailure) io.err << "runner: " << log.FirstError() << '\n';
        return strictFailure ? EXIT_CONTENT_ERRORS : EXIT_OK;
    }
    io.out << "Ran '" << project->ProductName() << "', scene '" << scene.name << "' (index "
           << *start << ")" << (Application::QuitRequested() ? ", until it quit" : "") << '\n';
    // Shows the frames played, which is fewer than asked for when the run quit or a hook ended it.
    io.out << "  frames:         " << frame << " at " << options.fps << " fps\n";
    io.out << "  simulated time: " << Fixed2(simulated) << " s\n";
    io.out << "  wall time:      " << Fixed2(wall) << " s\n";
    io.out << "  scene loads:    " << sceneLoads << '\n';
    io.out << "  log:            " << Plural(log.Count(LogLevel::Info), "info", "info") << ", "
           << Plural(log.Count(LogLevel::Warning), "warning", "warnings") << ", "
           << Plural(log.Count(LogLevel::Error), "error", "errors") << '\n';
    if (!log.FirstError().empty()) io.out << "  first error:    " << log.FirstError() << '\n';
    const auto counters = Counters::All();
    if (!counters.empty()) {
        io.out << "  counters:\n";
        for (const auto& [name, value] : counters)
            io.out << "    " << name << ": " << value << '\n';
    }
    if (options.trace) io.out << "  trace:          " << DisplayPath(*options.trace) << '\n';
    // Comes after the summary, so the counts and the first error are already on screen when the
    // failure is reported.
    if (strictFailure) {
        io.err << "runner: --strict: an error was logged during the run\n";
        return EXIT_CONTENT_ERRORS;
    }
    return EXIT_OK;
}

// The set-up checks' warnings (platform/core/setup_checks.h) for the scene
// entities made since `from`, as "file: 'entity path': message". Templates are
// not looked at: a scene may set what its copy of a template leaves empty.
std::vector<std::string> SceneWarnings(World& world, const std::string& file, std::size_t& from) {
    // Relies on new entities being added at the end of AllEntities. With `from` at 5 and a scene
    // that adds 3, indexes 5 to 7 are looked at and `from` becomes 8 for the next scene.
    std::vector<std::string> warnings;
    const std::vector<Entity*> entities = world.AllEntities();
    std::vector<Entity*> roots;
    for (std::size_t i = from; i < entities.size(); ++i)
        if (!world.IsTemplate(*entities[i]) && entities[i]->GetTransform().Parent() == nullptr)
            roots.push_back(entities[i]);
    // Moved on before the checks run, and past templates and children too, so the next call starts
    // at the next scene's first entity.
    from = entities.size();
    SetupChecks::Run(roots, [&](const Component& component, const std::string& warning) {
        warnings.push_back(file + ": '" + EntityPath(component.GetEntity()) + "': " + warning);
    });
    return warnings;
}

// A project that can't be loaded skips the whole block below, and its load errors are still
// printed. Warnings are listed but leave the exit code alone.
int Check(const RunnerOptions& options, RunnerIo& io) {
    RunScope scope;
    Log::SetConsoleMuted(true);
    ContentReport projectReport;
    // The errors are printed below in one form, so the report does not log them as well.
    projectReport.SetLogging(false);
    const std::unique_ptr<Project> project = Project::Load(options.project, projectReport);
    std::vector<ContentError> errors = projectReport.Errors();
    std::size_t scenes = 0;
    std::size_t templates = 0;
    FileCheckFindings files;
    std::vector<std::string> warnings;
    if (project) {
        // The world ends with this block, so the library's errors are copied out before it closes.
        World world;
        ContentLibrary& library = ContentLibrary::Of(world);
        library.Report().SetLogging(false);
        library.SetRunHooks(false);
        // Hooks stay held back for the world's whole life: checking runs no game code.
        world.BeginDeferHooks();
        project->Apply(world);
        // Taken after Apply, so entities the project itself makes are not blamed on the first
        // scene.
        std::size_t looked = world.AllEntities().size();
        for (const Project::SceneEntry& scene : project->Scenes()) {
            // The scenes pile up in the one world, which is why the warnings need `looked` to tell
            // them apart.
            library.BuildScene(scene.file);
            ++scenes;
            const std::string shown = DisplayPath(
                (std::filesystem::path(options.project).parent_path() / scene.file).string());
            for (std::string& warning : SceneWarnings(world, shown, looked))
                warnings.push_back(std::move(warning));
        }
        for (const std::string& file : project->Templates())
            library.LoadTemplate(file);
        // Counts what the library holds, not the length of the project's list.
        templates = library.LoadedTemplates().size();
        for (const ContentError& e : library.Report().Errors())
            errors.push_back(e);
        CheckLanguageFile(*project, files);
        CheckInputTimelines(*project, files);
        errors.insert(errors.end(), files.errors.begin(), files.errors.end());
    }
    const std::filesystem::path folder = std::filesystem::path(options.project).parent_path();
    // Taken by value because the file name is rewritten for display. Names are relative to the
    // project's folder: "scenes/a.json" of "demo/project.json" shows as "demo/scenes/a.json".
    for (ContentError e : errors) {
        e.file = DisplayPath((folder / e.file).string());
        io.out << e.ToString() << '\n';
    }
    if (project)
        for (std::string& warning : LayoutKeyWarnings(*project))
            warnings.push_back(std::move(warning));
    for (const std::string& warning : files.warnings)
        warnings.push_back(warning);
    for (const std::string& warning : warnings)
        io.out << "warning: " << warning << '\n';
    // A project with two scenes, one template and one warning ends with "No content errors: 2
    // scenes, 1 template; 1 warning."
    if (errors.empty()) {
        io.out << "No content errors: " << Plural(scenes, "scene", "scenes") << ", "
               << Plural(templates, "template", "templates");
        if (files.languages > 0) io.out << ", " << Plural(files.languages, "language", "languages");
        if (files.timelines > 0)
            io.out << ", " << Plural(files.timelines, "input timeline", "input timelines");
        if (!warnings.empty()) io.out << "; " << Plural(warnings.size(), "warning", "warnings");
        io.out << ".\n";
        return EXIT_OK;
    }
    io.out << Plural(errors.size(), "content error", "content errors") << ".\n";
    return EXIT_CONTENT_ERRORS;
}

int Types(const RunnerOptions& options, RunnerIo& io) {
    // A null pointer asks for every type. The name stays owned by the options, which outlive the
    // call.
    const std::string* only = options.typeName ? &*options.typeName : nullptr;
    return ListTypes(io.out, io.err, only) ? EXIT_OK : EXIT_USAGE;
}

int Schema(const RunnerOptions& options, RunnerIo& io) {
    const std::string schema = ContentSchemaJson();
    if (!options.out) {
        io.out << schema;
        return EXIT_OK;
    }
    const FileWriteResult written = file_io::WriteAtomically(*options.out, schema);
    if (!written) {
        io.err << "runner: can't write the schema to '" << DisplayPath(*options.out)
               << "': " << written.Error() << '\n';
        return EXIT_OUTPUT;
    }
    return EXIT_OK;
}

int Main(const std::vector<std::string>& args, RunnerIo& io) {
    RunnerOptions options;
    std::string error;
    if (!ParseArguments(args, options, error)) {
        io.err << "runner: " << error << "\nRun 'runner --help' for the commands and options.\n";
        return EXIT_USAGE;
    }
    switch (options.command) {
        // --version arrives here as well: ParseArguments puts the text to print in options.text
        // for both.
        case RunnerOptions::Command::Help:
            io.out << options.text;
            return EXIT_OK;
        case RunnerOptions::Command::Types:
            return Types(options, io);
        case RunnerOptions::Command::Schema:
            return Schema(options, io);

        case RunnerOptions::Command::Check:
            return Check(options, io);
        case RunnerOptions::Command::Run:
            return Run(options, io);
        case RunnerOptions::Command::LayoutKeys:
            return LayoutKeys(options, io);
        case RunnerOptions::Command::LayoutExport:
            return LayoutExport(options, io);
        case RunnerOptions::Command::LayoutImport:
            return LayoutImport(options, io);
    }
    // Reached only if the command holds a value without a case above.
    return EXIT_USAGE;
}

}  // namespace runner
