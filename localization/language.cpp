// The language store: refresh, read, parse, walk.
//
// Every lookup must answer from the language file as it is at that moment, and
// the copy in the writable folder must hold the shipped bytes after each
// successful refresh. Reading both files on every lookup would do that, at the
// cost of two whole reads per label (a 50 MB file stalls a scene for a second).
// Instead the store remembers the identity of both files (size, modification
// time to the nanosecond, device and inode) as of its last refresh, and a
// lookup first asks for the two identities: when neither changed, nothing has
// been written to either file since, and the tree parsed then still is the
// file's content. Only a changed identity reads the files again (and rewrites
// the copy when it differs, and parses when the bytes differ from those parsed).
//
// An identity is only trusted once the file's modification lies an instant in
// the past (file_io::FileIdentity::settled): a write in the same clock tick as
// the query may keep both size and time stamp. Until then each lookup reads and
// compares, as before.
//
// Failures are reported once per state of the files, not once per label: the
// message is remembered and repeated only after a refresh that succeeded or
// found another fault. Where the answer comes from:
// - the shipped bytes, when the shipped file reads (also when the copy can't be
//   written: a read-only writable folder must not blank every label);
// - the earlier copy, when the shipped file is missing (silent, as a failed copy
//   always was) or can't be read (too large, a damaged package: reported).
// Malformed UTF-8 in the text reads as U+FFFD, with one warning naming the
// first place; only a fault of JSON structure refuses the file.

#include "localization/language.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/json/json_reader.h"
#include "platform/json/utf8_text.h"
#include "platform/storage/file_io.h"
#include "platform/storage/packaged_files.h"
#include "platform/storage/preference_store.h"

namespace localization {
namespace {

using platform::FileReadResult;
using platform::JsonDocument;
using platform::JsonNode;
using platform::Log;
namespace file_io = platform::file_io;

constexpr std::string_view UNREADABLE = "Couldn't read the language file ";
constexpr std::string_view NOR_ITS_COPY = ", nor its copy ";
constexpr std::string_view USING_THE_COPY = "; the earlier copy is used.";
constexpr std::string_view COPY_UNWRITABLE = "Couldn't write the copy of the language file ";
constexpr std::string_view ANSWERS_FROM_SHIPPED = "; texts are read from the shipped file.";
constexpr std::string_view THE_FILE = "The language file ";
constexpr std::string_view NOT_JSON = " is not valid JSON: ";
constexpr std::string_view NOT_UTF8 = " is not well-formed UTF-8 at ";
constexpr std::string_view READ_AS_REPLACEMENT = "; each malformed sequence reads as U+FFFD.";
constexpr std::string_view REPEATS = " repeats the key ";
constexpr std::string_view NOT_LANGUAGES = " is not an object of languages";
constexpr std::string_view NOT_A_LANGUAGE_OBJECT = " holds no object of texts for ";
constexpr std::string_view UNWRITABLE = "Couldn't rewrite the language file ";
constexpr std::string_view NOTHING_CHANGED = "; nothing was changed.";

using Identity = std::optional<file_io::FileIdentity>;

bool SameIdentity(const Identity& a, const Identity& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->SameFile(*b);
}
bool Settled(const Identity& identity) {
    return !identity || identity->settled;  // a missing file can't change unseen
}

// What the last refresh found, for the lookups that follow it.
struct LookupCache {
    bool valid = false;
    bool trusted = false;  // both identities settled
    Identity shipped;
    Identity copy;
    // The bytes answered from, and their tree (none when they are not JSON).
    std::string bytes;
    std::optional<JsonDocument> document;
    // Large language objects by key, made on their first lookup: finding a
    // member by name walks the object, which for tens of thousands of keys
    // costs more than the rest of a lookup. The views live in the document.
    std::unordered_map<std::string, std::unordered_map<std::string_view, JsonNode>> keysOf;
};

// Language objects with more members than this get an index.
constexpr std::size_t INDEXED_OBJECT_SIZE = 64;

struct StoreState {
    std::shared_ptr<Language::LanguageList> activeLanguages =
        std::make_shared<Language::LanguageList>();
    LookupCache cache;
    // The last fault reported by a lookup, so that each is logged once.
    std::string reported;
};

StoreState& State() {
    static StoreState state;
    return state;
}

std::string Quoted(std::string_view path) {
    std::string quoted;
    quoted.reserve(path.size() + 2);
    quoted += '\'';
    quoted.append(path);
    quoted += '\'';
    return quoted;
}

// Logs a lookup's fault unless it is the one reported last.
void ReportOnce(platform::LogLevel level, std::string message, const platform::Object* context) {
    StoreState& state = State();
    if (state.reported == message) return;
    platform::Log::Write(level, message, context);
    state.reported = std::move(message);
}

// The tree of a language file's bytes: malformed UTF-8 is replaced (and
// reported as a warning), a fault of structure is an error and gives none.
// `report` logs a message (once, for lookups; each time, for tools).
template <class Report>
std::optional<JsonDocument> ParseLanguageFile(std::string_view bytes, std::string_view source,
                                              Report&& report) {
    std::optional<platform::Utf8Text::Replaced> replaced =
        platform::Utf8Text::ReplaceMalformed(bytes);
    if (replaced) {
        const platform::JsonTextPosition& at = replaced->firstMalformed;
        report(platform::LogLevel::Warning,
               std::string(THE_FILE) + Quoted(source) + std::string(NOT_UTF8) + "line " +
                   std::to_string(at.line) + ", column " + std::to_string(at.column) + " (byte " +
                   std::to_string(at.offset) + ")" + std::string(READ_AS_REPLACEMENT));
        bytes = replaced->text;
    }
    platform::JsonParseResult result = platform::JsonReader::Parse(bytes);
    if (!result) {
        report(platform::LogLevel::Error, std::string(THE_FILE) + Quoted(source) +
                                              std::string(NOT_JSON) + result.Error().ToString());
        return std::nullopt;
    }
    // Lookups take the first of two members of one name anyway; taking the
    // rest out makes the tools (key lists, rewrites) agree with them.
    const std::vector<platform::JsonDuplicateMember> duplicates =
        result.Document().RemoveDuplicateMembers();
    if (!duplicates.empty()) {
        const platform::JsonDuplicateMember& d = duplicates.front();
        std::string message = std::string(THE_FILE) + Quoted(source) + std::string(REPEATS) +
                              d.path + " at line " + std::to_string(d.repeated.line) + ", column " +
                              std::to_string(d.repeated.column) + "; the first, at line " +
                              std::to_string(d.first.line) + ", column " +
                              std::to_string(d.first.column) + ", is used";
        if (duplicates.size() > 1)
            message += " (" + std::to_string(duplicates.size()) + " repeated keys in all)";
        report(platform::LogLevel::Warning, message + ".");
    }
    return std::move(result.Document());
}

// Request's work and the lookups' refresh: the shipped file into the writable
// folder, written only when the copy does not already hold those bytes.
struct RefreshResult {
    FileReadResult shipped = FileReadResult::Failure({});
    std::string writeError;                             // the copy could not be written
    FileReadResult copy = FileReadResult::Failure({});  // the copy as read for the comparison
};

RefreshResult RefreshCopy(std::string_view file) {
    RefreshResult result;
    result.shipped = platform::PackagedFiles::Read(file);
    if (!result.shipped) return result;
    result.copy = platform::WritableFiles::Read(file);
    if (!result.copy || result.copy.Bytes() != result.shipped.Bytes()) {
        const platform::FileWriteResult written =
            platform::WritableFiles::Write(file, result.shipped.Bytes());
        if (!written) result.writeError = written.Error();
    }
    return result;
}

// Reads both files again and makes the cache describe them. False when there
// are no bytes to answer from (the fault is reported).
void RefreshCache(const Identity& shippedBefore, const platform::Object* context) {
    StoreState& state = State();
    LookupCache& cache = state.cache;
    const std::string& file = Language::jsonFileName;
    const std::string copyPath = platform::WritableFiles::PathOf(file);
    RefreshResult refresh = RefreshCopy(file);

    std::string bytes;
    std::string source;
    bool fault = false;
    if (refresh.shipped) {
        source = platform::PackagedFiles::LocationOf(file);
        bytes = refresh.shipped.TakeBytes();
        if (!refresh.writeError.empty()) {
            ReportOnce(platform::LogLevel::Error,
                       std::string(COPY_UNWRITABLE) + refresh.writeError +
                           std::string(ANSWERS_FROM_SHIPPED),
                       context);
            fault = true;
        }
    } else {
        const bool missing = refresh.shipped.FailureKind() == platform::FileReadFailure::Missing;
        FileReadResult copy = platform::WritableFiles::Read(file);
        if (!copy) {
            ReportOnce(platform::LogLevel::Error,
                       std::string(UNREADABLE) + refresh.shipped.Error() +
                           std::string(NOR_ITS_COPY) + copy.Error(),
                       context);
            cache = LookupCache{};  // nothing to answer from; try again next time
            return;
        }
        if (!missing) {
            ReportOnce(
                platform::LogLevel::Error,
                std::string(UNREADABLE) + refresh.shipped.Error() + std::string(USING_THE_COPY),
                context);
            fault = true;
        }
        source = copyPath;
        bytes = copy.TakeBytes();
    }

    if (!cache.valid || bytes != cache.bytes) {
        cache.document =
            ParseLanguageFile(bytes, source, [&](platform::LogLevel level, std::string message) {
                ReportOnce(level, std::move(message), context);
            });
        if (!cache.document) fault = true;
        cache.bytes = std::move(bytes);
        cache.keysOf.clear();
    } else if (!cache.document) {
        fault = true;  // the same bytes, already reported
    }
    if (!fault) state.reported.clear();
    cache.valid = true;
    cache.shipped = shippedBefore;
    cache.copy = file_io::IdentityOf(copyPath);
    cache.trusted = Settled(cache.shipped) && Settled(cache.copy);
}

// The tree a lookup answers from; null when there is none (reported).
const JsonDocument* CurrentDocument(const platform::Object* context) {
    LookupCache& cache = State().cache;
    const std::string& file = Language::jsonFileName;
    // Both identities are asked for before anything is read, so that a change
    // made during the refresh shows as a change at the next lookup.
    const Identity shipped = platform::PackagedFiles::IdentityOf(file);
    if (cache.valid && cache.trusted && SameIdentity(shipped, cache.shipped) &&
        SameIdentity(file_io::IdentityOf(platform::WritableFiles::PathOf(file)), cache.copy))
        return cache.document ? &*cache.document : nullptr;
    RefreshCache(shipped, context);
    return cache.valid && cache.document ? &*cache.document : nullptr;
}

// The shipped folder's file, parsed afresh (tools). None after a logged error.
std::optional<JsonDocument> ParsedShippedFile(std::string_view nothingChanged = {}) {
    const std::string path = Language::ShippedFilePath();
    FileReadResult read = file_io::ReadAll(path);
    if (!read) {
        Log::Error(std::string(UNREADABLE) + read.Error() + std::string(nothingChanged));
        return std::nullopt;
    }
    return ParseLanguageFile(read.Bytes(), path,
                             [&](platform::LogLevel level, const std::string& message) {
                                 Log::Write(level, level == platform::LogLevel::Error
                                                       ? message + std::string(nothingChanged)
                                                       : message);
                             });
}

std::optional<std::string> StringOf(const JsonNode& node) {
    const std::optional<std::string_view> text = node.AsString();
    if (!text) return std::nullopt;
    return std::string(*text);
}

// root[language][key], through the index of a large language object.
JsonNode KeyOf(const JsonNode& root, const std::string& language, std::string_view key) {
    const JsonNode texts = root[language];
    if (texts.Size() <= INDEXED_OBJECT_SIZE) return texts[key];
    auto& keysOf = State().cache.keysOf;
    auto it = keysOf.find(language);
    if (it == keysOf.end()) {
        it = keysOf.emplace(language, std::unordered_map<std::string_view, JsonNode>()).first;
        it->second.reserve(texts.Size());
        for (std::size_t i = 0; i < texts.Size(); ++i)
            it->second.emplace(texts.MemberName(i), texts.MemberValue(i));  // the first stays
    }
    const auto found = it->second.find(key);
    return found != it->second.end() ? found->second : texts[key];  // a placeholder
}

Language::Lookup FindIn(std::string_view key, const std::string* childKey,
                        const platform::Object* context) {
    Language::Lookup lookup;
    const JsonDocument* document = CurrentDocument(context);
    if (document == nullptr) {
        lookup.status = Language::Lookup::Status::FileError;
        return lookup;
    }
    JsonNode node = KeyOf(document->Root(), Language::GetLanguage(), key);
    if (childKey != nullptr) node = node[*childKey];
    if (std::optional<std::string> text = StringOf(node)) {
        lookup.status = Language::Lookup::Status::Found;
        lookup.text = std::move(*text);
    }
    return lookup;
}

// Parses the shipped file afresh (the edit must not touch the cached tree),
// lets `edit` change it, and writes it back in compact form.
template <class Edit>
bool RewriteShippedFile(Edit&& edit) {
    const std::string path = Language::ShippedFilePath();
    std::optional<JsonDocument> parsed = ParsedShippedFile(NOTHING_CHANGED);
    if (!parsed) return false;
    JsonDocument& document = *parsed;
    if (!document.Root().IsObject()) {
        Log::Error(std::string(THE_FILE) + Quoted(path) + std::string(NOT_LANGUAGES) +
                   std::string(NOTHING_CHANGED));
        return false;
    }
    if (!edit(document, path)) return false;
    const platform::FileWriteResult written =
        file_io::WriteAtomically(path, document.ToCompactText(), /*durable=*/true);
    if (!written) {
        Log::Error(std::string(UNWRITABLE) + written.Error() + std::string(NOTHING_CHANGED));
        return false;
    }
    return true;
}

// The language's member must be an object (or missing, to be created).
bool LanguageObjectUsable(const JsonDocument& document, std::string_view language,
                          const std::string& path) {
    const JsonNode node = document.Root()[language];
    if (node.IsMissing() || node.IsObject()) return true;
    Log::Error(std::string(THE_FILE) + Quoted(path) + std::string(NOT_A_LANGUAGE_OBJECT) +
               std::string(language) + std::string(NOTHING_CHANGED));
    return false;
}

}  // namespace

void Language::SetActiveLanguagesList(std::shared_ptr<LanguageList> list) {
    State().activeLanguages = list != nullptr ? std::move(list) : std::make_shared<LanguageList>();
}

std::shared_ptr<Language::LanguageList> Language::GetActiveLanguagesList() {
    return State().activeLanguages;
}

std::string Language::GetLanguage() {
    return platform::PreferenceStore::Current().GetString(languagePreferenceKey, "");
}

void Language::SetLanguage(std::string_view lang) {
    platform::PreferenceStore::Current().SetString(languagePreferenceKey, lang);
}

void Language::Request(std::string_view file) {
    const RefreshResult refresh = RefreshCopy(file);
    if (!refresh.shipped && refresh.shipped.FailureKind() != platform::FileReadFailure::Missing)
        Log::Error(std::string(UNREADABLE) + refresh.shipped.Error());
    if (!refresh.writeError.empty()) Log::Error(std::string(COPY_UNWRITABLE) + refresh.writeError);
}

std::optional<std::string> Language::LoadJson(std::string_view key) {
    Lookup lookup = FindIn(key, nullptr, nullptr);
    if (lookup.status != Lookup::Status::Found) return std::nullopt;
    return std::move(lookup.text);
}

std::optional<std::string> Language::LoadJson(std::string_view key, std::string_view childKey) {
    const std::string child(childKey);
    Lookup lookup = FindIn(key, &child, nullptr);
    if (lookup.status != Lookup::Status::Found) return std::nullopt;
    return std::move(lookup.text);
}

bool Language::HasValue(std::string_view key) {
    return FindIn(key, nullptr, nullptr).HasValue();
}

Language::Lookup Language::Find(std::string_view key, const platform::Object* context) {
    return FindIn(key, nullptr, context);
}

std::vector<std::string> Language::GetAllKeys() {
    const std::optional<JsonDocument> document = ParsedShippedFile();
    std::vector<std::string> keys;
    if (!document) return keys;
    // Copy the list: it is the caller's, and a walk must not see it change.
    const LanguageList languages = *GetActiveLanguagesList();
    for (DeviceLanguage language : languages) {
        for (std::string_view name : document->Root()[ToString(language)].MemberNames()) {
            if (std::find(keys.begin(), keys.end(), name) == keys.end()) keys.emplace_back(name);
        }
    }
    return keys;
}

std::optional<std::string> Language::GetKeyValue(DeviceLanguage language, std::string_view key) {
    const std::optional<JsonDocument> document = ParsedShippedFile();
    if (!document) return std::nullopt;
    return StringOf(document->Root()[ToString(language)][key]);
}

bool Language::Add(DeviceLanguage language, std::string_view key, std::string_view value) {
    return RewriteShippedFile([&](JsonDocument& document, const std::string& path) {
        const std::string_view name = ToString(language);
        if (!LanguageObjectUsable(document, name, path)) return false;
        return document.Root()[name].SetMember(key, value);
    });
}

bool Language::Remove(DeviceLanguage language, std::string_view key) {
    return RewriteShippedFile([&](JsonDocument& document, const std::string&) {
        // Nothing happens when the language or the key is missing, or when the
        // language's member is not an object; the file is rewritten anyway.
        document.Root()[ToString(language)].RemoveMember(key);
        return true;
    });
}

bool Language::ClearLanguageData() {
    const std::string path = ShippedFilePath();
    const platform::FileWriteResult written = file_io::WriteAtomically(path, "{}", true);
    if (!written) {
        Log::Error(std::string(UNWRITABLE) + written.Error() + std::string(NOTHING_CHANGED));
        return false;
    }
    return true;
}

std::string Language::ShippedFilePath() {
    return file_io::JoinPath(platform::Application::ShippedDataPath(), jsonFileName);
}

void Language::Reset() {
    StoreState& state = State();
    state.activeLanguages = std::make_shared<LanguageList>();
    state.cache = LookupCache{};
    state.reported.clear();
}

}  // namespace localization
