// Layout keys are content: the key of each customizable control is stored with
// its scene, so that a saved layout finds its control again in every run. Keys
// are filled here, by a tool run on the content, never at run time (a key made
// at run time would change every run and orphan the saved layout).
//
// Filling edits the scene text in place rather than writing the tree back: an
// empty key's "" is replaced, a missing one is inserted after the opening brace
// of the component's "fields" (or a "fields" object after the component's own
// brace), so the author's formatting stays as it was everywhere else. The edited
// text is parsed again before it is written, atomically.
#include "apps/runner/layout_commands.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "layout_customizer/layout_setup_data.h"
#include "platform/content/content_error.h"
#include "platform/content/project.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/json/json_reader.h"
#include "platform/storage/file_io.h"
#include "platform/storage/sqlite_preference_store.h"

using namespace platform;

namespace runner {
namespace {

constexpr std::string_view MODIFIABLE_LAYOUT = "qx_ModifiableLayout";
constexpr std::string_view LAYOUT_KEY = "layoutKey";

// One qx_ModifiableLayout component of a scene text.
struct KeySite {
    JsonNode component;
    JsonNode fields;  // a placeholder when the component sets no fields
    JsonNode key;     // a placeholder when the fields have no layoutKey
};

// Walks the whole tree, parents before children, and so finds components at any depth, going on
// into a matched component too. A missing member yields a placeholder node, so the chained lookups
// need no checks.
void CollectSites(const JsonNode& node, std::vector<KeySite>& sites) {
    if (node.IsObject()) {
        if (node["type"].AsString() == MODIFIABLE_LAYOUT) {
            const JsonNode fields = node["fields"];
            sites.push_back({node, fields, fields[LAYOUT_KEY]});
        }
        for (std::size_t i = 0; i < node.Size(); ++i)
            CollectSites(node.MemberValue(i), sites);
    } else if (node.IsArray()) {
        for (std::size_t i = 0; i < node.Size(); ++i)
            CollectSites(node.At(i), sites);
    }
}

// A key of another type, such as a number, is not empty: AsString then has no value, and an
// optional without a value never equals a view. FillLayoutKeys thus leaves it as it is.
bool IsEmptyKey(const JsonNode& key) {
    return key.IsMissing() || key.IsNull() || key.AsString() == std::string_view();
}

std::string Place(const std::string& file, const JsonNode& node) {
    const std::optional<JsonTextPosition> at = node.Position();
    std::string text = file;
    if (at) text += ":" + std::to_string(at->line) + ":" + std::to_string(at->column);
    return text + ": " + node.Path();
}

// A file given in the options wins; otherwise the place follows from the product name, so
// LayoutExport and LayoutImport meet in the same store.
std::filesystem::path PreferencesFile(const RunnerOptions& options, const Project& project) {
    if (options.prefs) return *options.prefs;
    return DefaultWritableFolder(project.ProductName()) /
           std::string(SqlitePreferenceStore::DEFAULT_FILE_NAME);
}

// Errors that the store logs while it opens or saves, for the command's report.
class StoreLog final : public LogSink {
  public:
    // Listens for as long as the object lives, so it has to be created before the store whose
    // messages it should catch. The log is given this address, which a copy would not share.
    StoreLog() { Log::AddSink(this); }
    ~StoreLog() override { Log::RemoveSink(this); }
    StoreLog(const StoreLog&) = delete;
    StoreLog& operator=(const StoreLog&) = delete;
    void Write(const LogRecord& record) override {
        if (record.level != LogLevel::Info) lines.push_back(record.text);
    }
    // Prints what has been gathered so far and keeps it, so a second call would print the same
    // lines again.
    void Report(std::ostream& err) const {
        for (const std::string& line : lines)
            err << "runner: " << line << '\n';
    }
    std::vector<std::string> lines;
};

std::unique_ptr<Project> LoadProject(const RunnerOptions& options, RunnerIo& io) {
    ContentReport report;
    report.SetLogging(false);
    std::unique_ptr<Project> project = Project::Load(options.project, report);
    if (!project) io.err << "runner: the project '" << options.project << "' can't be loaded\n";
    return project;
}

}  // namespace

std::string NewLayoutKey() {
    // Seeded once per process, at the first call; later keys go on in the same sequence.
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<unsigned> nibble(0, 15);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string key;
    key.reserve(36);
    // i counts the digits, not the hyphens: 32 digits and the 4 hyphens before digits 8, 12, 16
    // and 20 make 36 characters.
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) key += '-';
        unsigned digit = nibble(generator);
        if (i == 12) digit = 4;                // version 4: random
        // Keeps the two low bits and sets the top one: a 7 gives 8 | 3 = 11, written b. The
        // outcome is one of 8, 9, a or b.
        if (i == 16) digit = 8 | (digit & 3);  // variant 10xx
        key += HEX[digit];
    }
    return key;
}

// Works in two passes: it gathers the edits as offsets into the text as parsed, then applies them
// to a copy. text is replaced only at the end, so on false it is unchanged, though filled may
// already be above 0.
bool FillLayoutKeys(std::string& text, const std::function<std::string()>& keys,
                    std::size_t& filled, std::string& error) {
    filled = 0;
    const JsonParseResult parsed = JsonReader::Parse(text);
    if (!parsed) {
        error = parsed.Error().ToString();
        return false;
    }
    std::vector<KeySite> sites;
    CollectSites(parsed.Document().Root(), sites);

    struct Edit {
        std::size_t offset;
        std::size_t erase;
        std::string insert;
    };
    std::vector<Edit> edits;
    for (const KeySite& site : sites) {
        if (!IsEmptyKey(site.key)) continue;
        // keys is called once for each empty site, and its result goes between the quotes without
        // escaping, so it must not contain quotes, backslashes or control characters.
        const std::string quoted = "\"" + keys() + "\"";
        // What is replaced has a known length: 4 characters for null, 2 for the pair of quotes.
        if (site.key.Exists()) {
            // "" or null, written as such.
            edits.push_back({*site.key.Offset(), site.key.IsNull() ? 4u : 2u, quoted});
        } else if (site.fields.IsObject()) {
            // The new member goes first, so it needs a comma only if others follow: {"a": 1}
            // becomes {"layoutKey": "...", "a": 1}, while in {} a comma would be left hanging,
            // which JSON doesn't allow.
            const std::string rest = site.fields.Size() > 0 ? ", " : "";
            edits.push_back({*site.fields.Offset() + 1, 0,
                             "\"" + std::string(LAYOUT_KEY) + "\": " + quoted + rest});
        } else if (site.fields.IsMissing()) {
            // The component has at least its "type".
            edits.push_back(
                {*site.component.Offset() + 1, 0,
                 "\"fields\": {\"" + std::string(LAYOUT_KEY) + "\": " + quoted + "}, "});
        } else {
            continue;  // "fields" that are not an object: check reports the content error
        }
        ++filled;
    }
    // Edits run from the end of the text to its start, since each one shifts what follows it. With
    // empty keys at 40 and 100, filling 40 first with a 38-character quoted key would move the
    // other from 100 to 136.
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.offset > b.offset; });
    std::string edited = text;
    for (const Edit& e : edits)
        edited.replace(e.offset, e.erase, e.insert);
    // A last guard before text is touched: an edit that broke the JSON is refused here and can't
    // reach the scene file.
    if (const JsonParseResult again = JsonReader::Parse(edited); !again) {
        error = "the edited text does not parse (" + again.Error().ToString() + ")";
        return false;
    }
    text = std::move(edited);
    return true;
}

// Reads the scene files afresh and changes nothing. Scenes that can't be read or parsed are passed
// over, and keys are compared within one scene, as seen starts empty for each.
std::vector<std::string> LayoutKeyWarnings(const Project& project) {
    std::vector<std::string> warnings;
    for (const Project::SceneEntry& scene : project.Scenes()) {
        const FileReadResult read = file_io::ReadAll((project.Folder() / scene.file).string());
        if (!read) continue;  // check reports the scene itself
        const JsonParseResult parsed = JsonReader::Parse(read.Bytes());
        if (!parsed) continue;
        std::vector<KeySite> sites;
        CollectSites(parsed.Document().Root(), sites);
        std::map<std::string, JsonNode, std::less<>> seen;
        for (const KeySite& site : sites) {
            if (IsEmptyKey(site.key)) {
                warnings.push_back(Place(scene.file, site.component) +
                                   ": qx_ModifiableLayout has no layoutKey, so its layout is "
                                   "not saved apart; 'runner layout keys' fills it");
                continue;
            }
            const std::optional<std::string_view> key = site.key.AsString();
            if (!key) continue;  // a key of the wrong type is a content error
            // emplace keeps the entry that is already there, so with three controls of one key,
            // the second and the third are both reported against the first.
            const auto [first, added] = seen.emplace(std::string(*key), site.key);
            if (added) continue;
            std::string text = Place(scene.file, site.key) + ": the layoutKey \"" +
                               std::string(*key) + "\" is also the key of the control at ";
            const std::optional<JsonTextPosition> at = first->second.Position();
            text += at ? "line " + std::to_string(at->line) : first->second.Path();
            warnings.push_back(text + "; only the first one's layout is saved");
        }
    }
    return warnings;
}

// Goes on to the next scene after a failure and remembers it in status. Each file is written on
// its own, so scenes filled before a failure stay filled.
int LayoutKeys(const RunnerOptions& options, RunnerIo& io) {
    const std::unique_ptr<Project> project = LoadProject(options, io);
    if (!project) return EXIT_CONTENT_ERRORS;
    int status = EXIT_OK;
    std::size_t total = 0;
    for (const Project::SceneEntry& scene : project->Scenes()) {
        const std::string path = (project->Folder() / scene.file).string();
        FileReadResult read = file_io::ReadAll(path);
        if (!read) {
            io.err << "runner: " << read.Error() << '\n';
            status = EXIT_CONTENT_ERRORS;
            continue;
        }
        std::string text = read.TakeBytes();
        std::size_t filled = 0;
        std::string error;
        if (!FillLayoutKeys(text, NewLayoutKey, filled, error)) {
            io.err << "runner: " << scene.file << ": " << error << '\n';
            status = EXIT_CONTENT_ERRORS;
            continue;
        }
        // A scene with no key to fill is not written, so its file stays untouched.
        if (filled == 0) continue;
        if (const FileWriteResult written = file_io::WriteAtomically(path, text); !written) {
            io.err << "runner: " << written.Error() << '\n';
            status = EXIT_CONTENT_ERRORS;
            continue;
        }
        io.out << scene.file << ": " << filled << (filled == 1 ? " layout key" : " layout keys")
               << " filled\n";
        total += filled;
    }
    // Said only if no scene failed, since the keys of a failed one may still be empty.
    if (total == 0 && status == EXIT_OK) io.out << "Every layout key is set.\n";
    return status;
}

int LayoutExport(const RunnerOptions& options, RunnerIo& io) {
    const std::unique_ptr<Project> project = LoadProject(options, io);
    if (!project) return EXIT_CONTENT_ERRORS;
    Application::SetProductName(project->ProductName());
    const std::string key = layout_customizer::LayoutSetupData::PreferenceKeyFor(options.setupKey);
    const std::filesystem::path storeFile = PreferencesFile(options, *project);
    std::error_code ignored;
    // With an error code passed, a path that can't be examined also counts as missing instead of
    // throwing.
    if (!std::filesystem::exists(storeFile, ignored)) {
        io.err << "runner: there is no preference store at '" << storeFile.string() << "'\n";
        return EXIT_CONTENT_ERRORS;
    }
    StoreLog storeLog;
    const SqlitePreferenceStore store(storeFile);
    storeLog.Report(io.err);
    if (!store.HasKey(key)) {
        io.err << "runner: no layout is saved under '" << key << "'\n";
        return EXIT_CONTENT_ERRORS;
    }
    // setup serves as the check and for the count in the message; what is written is text, exactly
    // as stored.
    const std::string text = store.GetString(key);
    layout_customizer::LayoutSetupData setup;
    if (const std::optional<std::string> problem =
            layout_customizer::LayoutSetupData::ReadPreset(text, setup)) {
        io.err << "runner: the layout saved under '" << key << "' is damaged (" << *problem
               << "); nothing was written\n";
        return EXIT_CONTENT_ERRORS;
    }
    if (const FileWriteResult written = file_io::WriteAtomically(options.file, text); !written) {
        io.err << "runner: " << written.Error() << '\n';
        return EXIT_CONTENT_ERRORS;
    }
    io.out << "Exported the layout '" << options.setupKey << "' (" << setup.Layouts.size()
           << (setup.Layouts.size() == 1 ? " control" : " controls") << ") to " << options.file
           << '\n';
    return EXIT_OK;
}

int LayoutImport(const RunnerOptions& options, RunnerIo& io) {
    const std::unique_ptr<Project> project = LoadProject(options, io);
    if (!project) return EXIT_CONTENT_ERRORS;
    Application::SetProductName(project->ProductName());
    const FileReadResult read = file_io::ReadAll(options.file);
    if (!read) {
        io.err << "runner: " << read.Error() << '\n';
        return EXIT_CONTENT_ERRORS;
    }
    // The file is checked before the store is even opened, so a refused one can't alter it.
    layout_customizer::LayoutSetupData setup;
    if (const std::optional<std::string> problem =
            layout_customizer::LayoutSetupData::ReadPreset(read.Bytes(), setup)) {
        io.err << "runner: '" << options.file << "' is not a layout (" << *problem
               << "); the stored layout is unchanged\n";
        return EXIT_CONTENT_ERRORS;
    }
    const std::string key = layout_customizer::LayoutSetupData::PreferenceKeyFor(options.setupKey);
    StoreLog storeLog;
    SqlitePreferenceStore store(PreferencesFile(options, *project));
    // Stores the parsed setup written out anew, not the file's own bytes, so its spacing and
    // anything the reader doesn't keep are not carried over.
    store.SetString(key, layout_customizer::LayoutSetupData::ToJsonText(setup));
    // The result is held so that messages logged during the save are printed before the command's
    // own line.
    const bool saved = store.Save();
    storeLog.Report(io.err);
    if (!saved) {
        io.err << "runner: the preference store could not be written\n";
        return EXIT_CONTENT_ERRORS;
    }
    io.out << "Imported " << setup.Layouts.size()
           << (setup.Layouts.size() == 1 ? " control" : " controls") << " as the layout '"
           << options.setupKey << "' (" << key << ")\n";
    return EXIT_OK;
}

}  // namespace runner
