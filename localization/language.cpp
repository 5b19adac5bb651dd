// The language store: refresh, read, parse, walk.
//
// Every lookup must answer from the language file as it is at that moment, and
// the copy in the writable folder must hold the shipped bytes after each
// successful refresh. Re-reading both files is the I/O that this needs; what
// can be skipped without changing any answer is (1) rewriting a copy that
// already holds the shipped bytes and (2) parsing bytes that are exactly those
// parsed last time. So the store keeps the last parsed bytes and their tree,
// and compares before it writes or parses. A cached tree is only ever used for
// the very bytes it came from, so nothing answers from stale content.

#include "localization/language.h"

#include <algorithm>
#include <utility>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/json/json_reader.h"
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
constexpr std::string_view COPY_UNWRITABLE = "Couldn't write the copy of the language file ";
constexpr std::string_view THE_FILE = "The language file ";
constexpr std::string_view NOT_JSON = " is not valid JSON: ";
constexpr std::string_view NOT_LANGUAGES = " is not an object of languages";
constexpr std::string_view NOT_A_LANGUAGE_OBJECT = " holds no object of texts for ";
constexpr std::string_view UNWRITABLE = "Couldn't rewrite the language file ";
constexpr std::string_view NOTHING_CHANGED = "; nothing was changed.";

struct StoreState {
    std::shared_ptr<Language::LanguageList> activeLanguages =
        std::make_shared<Language::LanguageList>();
    // The bytes last parsed and their tree.
    std::string parsedBytes;
    std::optional<JsonDocument> parsed;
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

enum class Refresh { Copied, ReadFailed, WriteFailed };

struct RefreshResult {
    Refresh outcome = Refresh::ReadFailed;
    std::string shippedBytes;                           // when Copied
    std::string error;                                  // why the read or the write failed
    FileReadResult copy = FileReadResult::Failure({});  // the copy as read for the comparison
};

// Request's work: the shipped file into the writable folder, written only when
// the copy does not already hold those bytes.
RefreshResult RefreshCopy(std::string_view file) {
    RefreshResult result;
    FileReadResult shipped = platform::PackagedFiles::Read(file);
    if (!shipped) {
        result.error = shipped.Error();
        return result;
    }
    result.copy = platform::WritableFiles::Read(file);
    if (!result.copy || result.copy.Bytes() != shipped.Bytes()) {
        const platform::FileWriteResult written =
            platform::WritableFiles::Write(file, shipped.Bytes());
        if (!written) {
            result.outcome = Refresh::WriteFailed;
            result.error = written.Error();
            return result;
        }
    }
    result.outcome = Refresh::Copied;
    result.shippedBytes = shipped.TakeBytes();
    return result;
}

// The bytes a lookup answers from: the shipped bytes after a successful
// refresh, the earlier copy otherwise. `source` names where they came from.
std::optional<std::string> LookupBytes(std::string& source, const platform::Object* context) {
    const std::string& file = Language::jsonFileName;
    RefreshResult refresh = RefreshCopy(file);
    if (refresh.outcome == Refresh::Copied) {
        source = platform::PackagedFiles::LocationOf(file);
        return std::move(refresh.shippedBytes);
    }
    source = platform::WritableFiles::PathOf(file);
    if (refresh.outcome == Refresh::WriteFailed) {
        // The copy was read for the comparison: it is the earlier copy.
        Log::Error(std::string(COPY_UNWRITABLE) + refresh.error, context);
        if (!refresh.copy) return std::nullopt;
        return refresh.copy.TakeBytes();
    }
    FileReadResult copy = platform::WritableFiles::Read(file);
    if (!copy) {
        Log::Error(
            std::string(UNREADABLE) + refresh.error + std::string(NOR_ITS_COPY) + copy.Error(),
            context);
        return std::nullopt;
    }
    return copy.TakeBytes();
}

// The tree of `bytes`, parsed again only when they differ from the bytes parsed
// last time. Null, with a logged error naming `source`, for text that is not JSON.
const JsonDocument* Parsed(std::string&& bytes, std::string_view source,
                           const platform::Object* context) {
    StoreState& state = State();
    if (state.parsed && bytes == state.parsedBytes) return &*state.parsed;
    platform::JsonParseResult result = platform::JsonReader::Parse(bytes);
    if (!result) {
        Log::Error(std::string(THE_FILE) + Quoted(source) + std::string(NOT_JSON) +
                       result.Error().ToString(),
                   context);
        return nullptr;
    }
    state.parsed.emplace(std::move(result.Document()));
    state.parsedBytes = std::move(bytes);
    return &*state.parsed;
}

// The shipped folder's file, parsed (tools). Null after a logged error.
const JsonDocument* ParsedShippedFile(std::string& path) {
    path = Language::ShippedFilePath();
    FileReadResult read = file_io::ReadAll(path);
    if (!read) {
        Log::Error(std::string(UNREADABLE) + read.Error());
        return nullptr;
    }
    return Parsed(read.TakeBytes(), path, nullptr);
}

std::optional<std::string> StringOf(const JsonNode& node) {
    const std::optional<std::string_view> text = node.AsString();
    if (!text) return std::nullopt;
    return std::string(*text);
}

Language::Lookup FindIn(std::string_view key, const std::string* childKey,
                        const platform::Object* context) {
    Language::Lookup lookup;
    std::string source;
    std::optional<std::string> bytes = LookupBytes(source, context);
    const JsonDocument* document = bytes ? Parsed(std::move(*bytes), source, context) : nullptr;
    if (document == nullptr) {
        lookup.status = Language::Lookup::Status::FileError;
        return lookup;
    }
    JsonNode node = document->Root()[Language::GetLanguage()][key];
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
    FileReadResult read = file_io::ReadAll(path);
    if (!read) {
        Log::Error(std::string(UNREADABLE) + read.Error() + std::string(NOTHING_CHANGED));
        return false;
    }
    platform::JsonParseResult parsed = platform::JsonReader::Parse(read.Bytes());
    if (!parsed) {
        Log::Error(std::string(THE_FILE) + Quoted(path) + std::string(NOT_JSON) +
                   parsed.Error().ToString() + std::string(NOTHING_CHANGED));
        return false;
    }
    JsonDocument& document = parsed.Document();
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
    if (refresh.outcome == Refresh::WriteFailed)
        Log::Error(std::string(COPY_UNWRITABLE) + refresh.error);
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
    std::string path;
    const JsonDocument* document = ParsedShippedFile(path);
    std::vector<std::string> keys;
    if (document == nullptr) return keys;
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
    std::string path;
    const JsonDocument* document = ParsedShippedFile(path);
    if (document == nullptr) return std::nullopt;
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
    state.parsed.reset();
    state.parsedBytes.clear();
}

}  // namespace localization
