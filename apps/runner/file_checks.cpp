/*
 * Checks the language file and the input timelines of a project and adds what it finds to the
 * caller's FileCheckFindings, keeping the entries already there. CheckLanguageFile works in
 * stages: read, repair malformed UTF-8, parse, drop repeated keys, check each language's values,
 * then compare the languages with one another and with the active language asset. A file that
 * can't be read or parsed, or whose root is no object, ends that check early. CheckInputTimelines
 * goes through its files one by one, and a bad file doesn't stop the rest.
 */
#include "apps/runner/file_checks.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "localization/active_languages_set.h"
#include "localization/device_language.h"
#include "localization/language.h"
#include "platform/content/project.h"
#include "platform/core/assets.h"
#include "platform/input/input_timeline.h"
#include "platform/json/json_reader.h"
#include "platform/json/utf8_text.h"
#include "platform/storage/file_io.h"
#include "platform/storage/packaged_files.h"

using namespace platform;

namespace runner {
namespace {

constexpr std::string_view ACTIVE_LANGUAGES_ASSET = "Active Languages";
constexpr std::size_t MAX_LISTED_KEYS = 8;

// A location as the project names it: relative to its folder when inside it.
std::string ProjectRelative(const Project& project, const std::string& location) {
    const std::string folder = project.Folder().generic_string() + "/";
    if (location.starts_with(folder)) return location.substr(folder.size());
    return location;
}

std::string Place(const std::string& file, const JsonTextPosition& at) {
    return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

// Pass null for where when the fault concerns the whole file; path, line and column then keep
// their defaults.
void AddError(FileCheckFindings& findings, const std::string& file, const JsonNode* where,
              std::string message) {
    ContentError error;
    error.file = file;
    if (where != nullptr) {
        error.path = where->Path();
        if (const auto at = where->Position()) {
            error.line = at->line;
            error.column = at->column;
        }
    }
    error.message = std::move(message);
    findings.errors.push_back(std::move(error));
}

// Goes one level deep: an object inside the object is refused, and an empty object passes.
bool IsTextOrTexts(const JsonNode& value) {
    if (value.IsString()) return true;
    if (!value.IsObject()) return false;
    for (std::size_t i = 0; i < value.Size(); ++i)
        if (!value.MemberValue(i).IsString()) return false;
    return true;
}

// Lists at most MAX_LISTED_KEYS keys and counts the rest: ten keys give the first eight and then
// "and 2 more".
std::string KeyList(const std::vector<std::string_view>& keys) {
    std::string text;
    for (std::size_t i = 0; i < keys.size() && i < MAX_LISTED_KEYS; ++i) {
        if (i > 0) text += ", ";
        text += "\"" + std::string(keys[i]) + "\"";
    }
    if (keys.size() > MAX_LISTED_KEYS)
        text += " and " + std::to_string(keys.size() - MAX_LISTED_KEYS) + " more";
    return text;
}

}  // namespace

void CheckLanguageFile(const Project& project, FileCheckFindings& findings) {
    if (!project.ShippedData()) return;  // a project without shipped data has no language file
    const std::string& name = localization::Language::jsonFileName;
    const std::string file = ProjectRelative(project, PackagedFiles::LocationOf(name));
    const FileReadResult read = PackagedFiles::Read(name);
    if (!read) {
        // A missing file is only a warning; any other failure to read it is an error.
        if (read.FailureKind() == FileReadFailure::Missing) {
            findings.warnings.push_back(file + ": there is no language file");
        } else {
            AddError(findings, file, nullptr, "the language file can't be read: " + read.Error());
        }
        return;
    }
    // text is a view into read, or into replaced once malformed bytes were found, so both are kept
    // to the end of the function.
    std::string_view text = read.Bytes();
    const std::optional<Utf8Text::Replaced> replaced = Utf8Text::ReplaceMalformed(text);
    if (replaced) {
        findings.warnings.push_back(Place(file, replaced->firstMalformed) + ": " +
                                    std::to_string(replaced->count) +
                                    " malformed UTF-8 sequence(s), first here; the game reads "
                                    "each as U+FFFD");
        text = replaced->text;
    }
    JsonParseResult parsed = JsonReader::Parse(text);
    if (!parsed) {
        ContentError error;
        error.file = file;
        error.line = parsed.Error().line;
        error.column = parsed.Error().column;
        error.message = "not valid JSON: " + parsed.Error().reason;
        findings.errors.push_back(std::move(error));
        return;
    }
    // Removing the repeats from the document now means that the checks below see just the member
    // the game uses.
    for (const JsonDuplicateMember& d : parsed.Document().RemoveDuplicateMembers()) {
        findings.warnings.push_back(Place(file, d.repeated) + ": " + d.path +
                                    ": the key appears again; the game uses the first one, at "
                                    "line " +
                                    std::to_string(d.first.line) + ", column " +
                                    std::to_string(d.first.column));
    }
    const JsonNode root = parsed.Document().Root();
    if (!root.IsObject()) {
        AddError(findings, file, &root, "expected an object of languages");
        return;
    }

    // Every key of every language object, in the order first met.
    std::vector<std::string_view> allKeys;
    std::vector<std::string_view> languages;
    for (std::size_t l = 0; l < root.Size(); ++l) {
        const std::string_view language = root.MemberName(l);
        const JsonNode texts = root.MemberValue(l);
        localization::DeviceLanguage known{};
        // An unknown name is only a warning: its texts are still checked and take part in the
        // coverage comparison.
        if (!localization::DeviceLanguageFromName(language, known)) {
            findings.warnings.push_back(
                Place(file, *texts.Position()) + ": /" + std::string(language) + ": '" +
                std::string(language) +
                "' is not a device language name, so only a typed default language selects it");
        }
        // A language that is no object is left out of languages, so it isn't counted, or reported
        // again as lacking every key.
        if (!texts.IsObject()) {
            AddError(findings, file, &texts,
                     "expected the texts of " + std::string(language) + " as an object");
            continue;
        }
        languages.push_back(language);
        for (std::size_t k = 0; k < texts.Size(); ++k) {
            const JsonNode value = texts.MemberValue(k);
            if (!IsTextOrTexts(value)) {
                AddError(findings, file, &value,
                         "expected a text (a string) or an object of texts (strings)");
            }
            // The key counts as present even if its value was refused above, so one fault doesn't
            // also show up as a missing key.
            const std::string_view key = texts.MemberName(k);
            if (std::find(allKeys.begin(), allKeys.end(), key) == allKeys.end())
                allKeys.push_back(key);
        }
    }
    findings.languages = languages.size();

    // Coverage: what each language lacks of the keys that any language has.
    for (std::string_view language : languages) {
        // Each language is measured against the union: if one has a and b and another has b and c,
        // there are 3 keys, and the first lacks 1 of them, c.
        const JsonNode texts = root[language];
        std::vector<std::string_view> missing;
        for (std::string_view key : allKeys)
            if (!texts.HasMember(key)) missing.push_back(key);
        if (missing.empty()) continue;
        findings.warnings.push_back(file + ": " + std::string(language) + " lacks " +
                                    std::to_string(missing.size()) + " of the " +
                                    std::to_string(allKeys.size()) + " keys: " + KeyList(missing));
    }
    // The asset as this project made it (the registry may hold an earlier one).
    const bool declared = std::any_of(
        project.Assets().begin(), project.Assets().end(),
        [](const Project::AssetEntry& entry) { return entry.name == ACTIVE_LANGUAGES_ASSET; });
    if (const auto active =
            declared ? Assets::Find<localization::ActiveLanguagesSet>(ACTIVE_LANGUAGES_ASSET)
                     : nullptr) {
        std::vector<std::string_view> absent;
        for (localization::DeviceLanguage language : active->activeLanguagesList) {
            const std::string_view form = localization::ToString(language);
            // A language whose value is not an object counts as absent, just like one with no
            // member. The search keeps a language listed twice in the asset to one warning.
            if (!root[form].IsObject() &&
                std::find(absent.begin(), absent.end(), form) == absent.end())
                absent.push_back(form);
        }
        for (std::string_view language : absent) {
            findings.warnings.push_back(file + ": the active language " + std::string(language) +
                                        " has no texts in the file, so every label of it fails");
        }
    }
}

void CheckInputTimelines(const Project& project, FileCheckFindings& findings) {
    namespace fs = std::filesystem;
    const fs::path folder = project.Folder() / "input";
    std::error_code error;
    // A project without an input folder has no timelines to check, which is no finding. With the
    // error code passed, a failed query returns false instead of throwing.
    if (!fs::is_directory(folder, error)) return;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the findings the same order in each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string file = ProjectRelative(project, path.generic_string());
        const FileReadResult read = file_io::ReadAll(path.string());
        if (!read) {
            AddError(findings, file, nullptr, "the input timeline can't be read: " + read.Error());
            continue;
        }
        const InputTimelineResult timeline = InputTimeline::FromJson(read.Bytes());
        if (!timeline) {
            ContentError e;
            e.file = file;
            e.path = timeline.Error().path;
            e.line = timeline.Error().line;
            e.column = timeline.Error().column;
            e.message = timeline.Error().reason;
            findings.errors.push_back(std::move(e));
            continue;
        }
        // Reached only by a timeline that was read and parsed, so the count leaves out the refused
        // files.
        ++findings.timelines;
    }
}

}  // namespace runner
