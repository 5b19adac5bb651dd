/*
 * Reads and parses content files and hands each parsed tree to a FileLoader that builds entities
 * in the world. Scenes are built on every call, while templates are cached by normalised file
 * name, with failures remembered as well. Files and given text share one path after reading:
 * parse, report and remove repeated members, then build with the world's hooks deferred. Problems
 * go to the one report, at the referencing value when there is one.
 */
#include "platform/content/content_library.h"

#include <algorithm>

#include "platform/content/detail/file_loader.h"
#include "platform/core/assets.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/json/json_reader.h"
#include "platform/storage/file_io.h"

namespace platform {
namespace {

constexpr std::string_view UNTAGGED_TAG = "Untagged";

// The place comes from the parser's error, since a failed parse leaves no tree to take a node's
// position from.
void ReportParseError(ContentReport& report, const std::string& file, const JsonError& error) {
    ContentError e;
    e.file = file;
    e.path = error.path;
    e.line = error.line;
    e.column = error.column;
    e.message = "not valid JSON: " + error.reason;
    report.Add(std::move(e));
}

}  // namespace

std::string ReadFailureReason(std::string_view file, const FileReadResult& read) {
    const std::string quoted = "'" + std::string(file) + "'";
    switch (read.FailureKind()) {
        case FileReadFailure::Missing:
            return "the file " + quoted + " does not exist";
        case FileReadFailure::TooLarge:
            // The limit is asked for when the message is made; it is not part of the failed read.
            return "the file " + quoted + " is larger than the read limit of " +
                   ReadLimits::Describe(ReadLimits::DataFileBytes());
        default:
            return "the file " + quoted + " can't be read";
    }
}

ContentLibrary::ContentLibrary(World& world) : world_(world) {}
ContentLibrary::~ContentLibrary() = default;

ContentLibrary& ContentLibrary::Of(World& world) {
    return world.GetService<ContentLibrary>();
}

bool ContentLibrary::IsKnownTag(std::string_view tag) const {
    // An empty list switches the check off. With the list {"Enemy"}, "Enemy" and "Untagged" pass
    // and "enemy" does not, as the comparison is exact.
    if (knownTags_.empty() || tag == UNTAGGED_TAG) return true;
    return std::find(knownTags_.begin(), knownTags_.end(), tag) != knownTags_.end();
}

std::string ContentLibrary::NormalizeName(std::string_view file) {
    // Purely textual, so the file need not exist: "a/./b/../c.json" becomes "a/c.json". Different
    // spellings of one path thus share one template entry.
    std::string name = std::filesystem::path(file).lexically_normal().generic_string();
    while (name.size() > 2 && name.compare(0, 2, "./") == 0)
        name.erase(0, 2);
    return name;
}

bool ContentLibrary::ReadFile(const std::string& file, std::string& text, std::string_view fromFile,
                              const JsonNode* from) {
    FileReadResult read = file_io::ReadAll((root_ / file).string());
    if (read) {
        text = read.TakeBytes();
        return true;
    }
    const std::string reason = ReadFailureReason(file, read);
    if (from != nullptr) {
        report_.Add(fromFile, *from, reason);
    } else {
        ContentError error;
        error.file = file;
        error.message = reason;
        report_.Add(std::move(error));
    }
    return false;
}

bool ContentLibrary::BuildScene(std::string_view file) {
    const std::string name = NormalizeName(file);
    std::string text;
    if (!ReadFile(name, text, {}, nullptr)) return false;
    return BuildSceneImpl(name, text);
}

bool ContentLibrary::BuildSceneFromText(std::string_view file, std::string_view text) {
    return BuildSceneImpl(NormalizeName(file), text);
}

bool ContentLibrary::BuildSceneImpl(const std::string& file, std::string_view text) {
    JsonParseResult parsed = JsonReader::Parse(text);
    if (!parsed) {
        ReportParseError(report_, file, parsed.Error());
        return false;
    }
    // Must come before the loader runs, so that it sees only the first of each repeated member.
    // Repeats are reported but do not fail the build.
    ReportDuplicateMembers(file, parsed.Document(), report_);
    world_.BeginDeferHooks();
    detail::FileLoader loader(*this, file, parsed.Document());
    loader.BuildScene();
    world_.EndDeferHooks();
    return true;
}

Entity* ContentLibrary::LoadTemplate(std::string_view file) {
    return LoadTemplateImpl(NormalizeName(file), nullptr, {}, nullptr, false);
}

Entity* ContentLibrary::LoadTemplateFromText(std::string_view file, std::string_view text) {
    const std::string contents(text);
    return LoadTemplateImpl(NormalizeName(file), &contents, {}, nullptr, false);
}

Entity* ContentLibrary::LoadTemplateImpl(const std::string& file, const std::string* text,
                                         std::string_view fromFile, const JsonNode* from,
                                         bool forInstance) {
    // Tested before the cache, because a template being built already has an entry there. With a,
    // b and c being built, a copy of b inside c reports 'b' -> 'c' -> 'b'; a is not part of the
    // cycle and is left out.
    if (forInstance && std::find(loading_.begin(), loading_.end(), file) != loading_.end()) {
        std::string chain;
        for (auto it = std::find(loading_.begin(), loading_.end(), file); it != loading_.end();
             ++it)
            chain += "'" + *it + "' -> ";
        chain += "'" + file + "'";
        if (from != nullptr) report_.Add(fromFile, *from, "the template includes itself: " + chain);
        return nullptr;
    }
    // Given text skips the cache, so loading from text again builds a new template and replaces
    // the entry.
    if (const auto it = templates_.find(file); it != templates_.end() && text == nullptr) {
        if (Entity* root = it->second.root.TryGet()) return root;
        if (from != nullptr) {
            report_.Add(fromFile, *from,
                        it->second.failed ? "the template '" + file + "' could not be loaded"
                                          : "the template '" + file + "' has been destroyed");
        }
        return nullptr;
    }
    std::string read;
    if (text == nullptr) {
        if (!ReadFile(file, read, fromFile, from)) {
            // Remembering the failure keeps later requests from reading the file again; they get
            // null, and a referencing value gets its own error.
            templates_[file].failed = true;
            return nullptr;
        }
        text = &read;
    }
    JsonParseResult parsed = JsonReader::Parse(*text);
    if (!parsed) {
        ReportParseError(report_, file, parsed.Error());
        templates_[file].failed = true;
        return nullptr;
    }
    ReportDuplicateMembers(file, parsed.Document(), report_);
    // The entry is in place before the build starts, so a plain request for the same file during
    // the build ends at the entry and does not start a second one.
    templates_[file] = TemplateEntry{};
    loading_.push_back(file);
    world_.BeginDeferHooks();
    detail::FileLoader loader(*this, file, parsed.Document());
    Entity* root = loader.BuildTemplate();
    world_.EndDeferHooks();
    loading_.pop_back();
    if (root == nullptr) templates_[file].failed = true;
    return root;
}

std::vector<std::string> ContentLibrary::LoadedTemplates() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : templates_)
        if (!entry.failed) names.push_back(name);
    return names;
}

void ContentLibrary::AddAsset(std::string name, std::shared_ptr<Object> asset) {
    assets_[std::move(name)] = std::move(asset);
}

Object* ContentLibrary::FindAsset(std::string_view name) const {
    // Assets added here hide registry assets of the same name, even when the added pointer is
    // null.
    const auto it = assets_.find(name);
    if (it != assets_.end()) return it->second.get();
    return Assets::FindObject(name).get();  // kept alive by the registry
}

}  // namespace platform
