#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The device's system language as the platform reports it.
enum class PlatformLanguage : std::uint8_t {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

std::string_view SystemLanguageName(PlatformLanguage language);
// Unknown for a name that is not a language.
PlatformLanguage SystemLanguageFromName(std::string_view name);

// Facts about the running application that a runner or a test sets: its product
// name, where its shipped (read-only) and writable data live, the device's
// language, and whether quitting was requested. Process-wide, main thread only.
class Application {
  public:
    static const std::string& ProductName();
    static void SetProductName(std::string name);

    static const std::string& ShippedDataPath();
    static void SetShippedDataPath(std::string path);
    static const std::string& WritableDataPath();
    static void SetWritableDataPath(std::string path);

    static PlatformLanguage GetSystemLanguage();
    static void SetSystemLanguage(PlatformLanguage language);

    // Quitting is a request: the runner ends the run after the current frame.
    static void Quit();
    static bool QuitRequested();

    // Back to the start-up values (tests).
    static void Reset();
};

}  // namespace platform
