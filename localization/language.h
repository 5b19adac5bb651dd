#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/device_language.h"

namespace platform {
class Object;
}

namespace localization {

// The process-wide localization store: class-level operations only.
//
// All texts live in one JSON file, `jsonFileName`, shipped with the game:
//   {"English": {"play": "Play", "menu": {"title": "Menu"}}, "Russian": {...}}
// Before every lookup the store refreshes a copy of the shipped file in the
// writable data folder and answers from that copy, in the language stored
// under the preference "lang". The editing operations (GetAllKeys to
// ClearLanguageData) work on the shipped folder's file itself, for tools in the
// development environment where that folder is an ordinary directory.
//
// Faults never escape as errors. A language file that can't be read or isn't
// valid JSON makes a lookup find nothing, with one logged error naming the file
// and what is wrong (line and column for JSON), logged once for that state of
// the files rather than at every lookup; edits then write nothing. Malformed
// UTF-8 is no such fault: each malformed sequence reads as U+FFFD, with one
// warning naming the first. Every read is bounded by ReadLimits.
//
// How the bytes become an answer: a lookup asks for the identity (size,
// modification time, inode) of the shipped file and of the copy, and reads,
// copies and parses again only when one of them changed since the last
// refresh; an answer always comes from the file's content at that moment.
// When the copy can't be written the answer comes from the shipped bytes.
// Main thread only.
class Language {
  public:
    static inline std::string jsonFileName = "language_data.json";

    using LanguageList = std::vector<DeviceLanguage>;

    // Keeps the given list itself: later changes to it are seen by the store.
    // A null list is taken as a new empty one.
    static void SetActiveLanguagesList(std::shared_ptr<LanguageList> list);
    // The list last given (never null).
    static std::shared_ptr<LanguageList> GetActiveLanguagesList();

    // The preference "lang"; "" when it is missing.
    static std::string GetLanguage();
    // Stores `lang` under "lang"; nothing else (no reload, no save).
    static void SetLanguage(std::string_view lang);

    // Copies `file` from the shipped data (folder or package) to the writable
    // data folder. A missing shipped file is silent and writes nothing, so an
    // earlier copy stays in use; any other failed read (too large, a damaged
    // package) is logged and writes nothing; a failed write is logged and
    // leaves the earlier copy as it was.
    static void Request(std::string_view file);

    // The text of `key` (or of `childKey` inside `key`) in the current
    // language; none when the language, a key or the file is missing.
    static std::optional<std::string> LoadJson(std::string_view key);
    static std::optional<std::string> LoadJson(std::string_view key, std::string_view childKey);
    // Whether `key` has a text that is not empty in the current language.
    static bool HasValue(std::string_view key);

    // What one lookup found, for labels that check and read a key at once.
    struct Lookup {
        enum class Status { Found, NotFound, FileError };
        Status status = Status::NotFound;
        std::string text;  // when Found; may be empty
        // Found with a text that is not empty: what HasValue answers.
        bool HasValue() const { return status == Status::Found && !text.empty(); }
    };
    // LoadJson(key) and HasValue(key) in one refresh and parse; a file error is
    // logged with `context`.
    static Lookup Find(std::string_view key, const platform::Object* context = nullptr);

    // Tools: every key of every active language, once each, in the order first
    // met (active list order, then file order).
    static std::vector<std::string> GetAllKeys();
    static std::optional<std::string> GetKeyValue(DeviceLanguage language, std::string_view key);
    // Tools: set or remove one key of one language and rewrite the shipped file
    // in compact form (atomically: a failed write leaves it as it was). False,
    // with a logged error, when the file could not be read, parsed or written.
    static bool Add(DeviceLanguage language, std::string_view key, std::string_view value);
    static bool Remove(DeviceLanguage language, std::string_view key);
    // Tools: the shipped file becomes exactly "{}".
    static bool ClearLanguageData();

    // The shipped folder's language file, which the tools edit.
    static std::string ShippedFilePath();

    // Forgets the parsed file and the active list (tests).
    static void Reset();

  private:
    static constexpr std::string_view languagePreferenceKey = "lang";
};

}  // namespace localization
