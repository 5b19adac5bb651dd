/*
 * Holds the process-wide facts about the running application and converts system languages to and
 * from their names. The static methods of Application all read or write one shared
 * ApplicationState, reached through State(), so a value set by a runner or by project set-up is
 * seen by every later caller. There is no locking, which is why use is limited to one thread. The
 * language conversions keep no state and rely on a name table that runs parallel to the
 * PlatformLanguage enum.
 */
#include "platform/core/application.h"

#include <array>

namespace platform {
namespace {

// Indexed by the enum's numeric value, so the order must match PlatformLanguage exactly: English
// is 10 and LANGUAGE_NAMES[10] is "English". A language added to the enum needs its name at the
// same position here and a larger array size. With too few names the compiler stays silent and
// leaves empty strings at the end.
constexpr std::array<std::string_view, 43> LANGUAGE_NAMES = {"Afrikaans",
                                                             "Arabic",
                                                             "Basque",
                                                             "Belarusian",
                                                             "Bulgarian",
                                                             "Catalan",
                                                             "Chinese",
                                                             "Czech",
                                                             "Danish",
                                                             "Dutch",
                                                             "English",
                                                             "Estonian",
                                                             "Faroese",
                                                             "Finnish",
                                                             "French",
                                                             "German",
                                                             "Greek",
                                                             "Hebrew",
                                                             "Hungarian",
                                                             "Icelandic",
                                                             "Indonesian",
                                                             "Italian",
                                                             "Japanese",
                                                             "Korean",
                                                             "Latvian",
                                                             "Lithuanian",
                                                             "Norwegian",
                                                             "Polish",
                                                             "Portuguese",
                                                             "Romanian",
                                                             "Russian",
                                                             "SerboCroatian",
                                                             "Slovak",
                                                             "Slovenian",
                                                             "Spanish",
                                                             "Swedish",
                                                             "Thai",
                                                             "Turkish",
                                                             "Ukrainian",
                                                             "Vietnamese",
                                                             "ChineseSimplified",
                                                             "ChineseTraditional",
                                                             "Unknown"};

// The initial values double as the start-up values that Reset() restores.
struct ApplicationState {
    std::string productName = "game";
    std::string shippedDataPath = "data";
    std::string writableDataPath = "save";
    PlatformLanguage language = PlatformLanguage::English;
    bool quitRequested = false;
};

// Built on the first call, so it is ready even for code that runs during static initialization.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

}  // namespace

std::string_view SystemLanguageName(PlatformLanguage language) {
    // A value cast from a number may lie past the table, such as 50 against 43 names; the bounds
    // check turns it into "Unknown".
    const auto index = static_cast<std::size_t>(language);
    return index < LANGUAGE_NAMES.size() ? LANGUAGE_NAMES[index] : "Unknown";
}

// Searches the table in order and returns the matching index as the enum value, so "Russian" at
// index 30 gives PlatformLanguage::Russian. The comparison is exact: "russian" or an empty name
// gives Unknown.
PlatformLanguage SystemLanguageFromName(std::string_view name) {
    for (std::size_t i = 0; i < LANGUAGE_NAMES.size(); ++i)
        if (LANGUAGE_NAMES[i] == name) return static_cast<PlatformLanguage>(i);
    return PlatformLanguage::Unknown;
}

// Returns a reference into the shared state, as the path getters do: a later setter or Reset()
// changes the text behind it, so copy the string to keep the old value.
const std::string& Application::ProductName() {
    return State().productName;
}
void Application::SetProductName(std::string name) {
    State().productName = std::move(name);
}
const std::string& Application::ShippedDataPath() {
    return State().shippedDataPath;
}
void Application::SetShippedDataPath(std::string path) {
    State().shippedDataPath = std::move(path);
}
const std::string& Application::WritableDataPath() {
    return State().writableDataPath;
}
void Application::SetWritableDataPath(std::string path) {
    State().writableDataPath = std::move(path);
}
PlatformLanguage Application::GetSystemLanguage() {
    return State().language;
}
void Application::SetSystemLanguage(PlatformLanguage language) {
    State().language = language;
}
// Only raises the flag, so the caller continues to run; repeated calls change nothing, and Reset()
// is what lowers it again.
void Application::Quit() {
    State().quitRequested = true;
}
bool Application::QuitRequested() {
    return State().quitRequested;
}
// Assigns over the existing object instead of replacing it, so references handed out earlier stay
// valid but show the start-up values.
void Application::Reset() {
    State() = ApplicationState{};
}

}  // namespace platform
