// Any bytes as the shipped language file: lookups answer or find nothing, the
// tools list keys, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "localization/language.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/storage/file_io.h"
#include "platform/storage/memory_preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The initializer runs once, on the first input. The process id in the folder name keeps
    // fuzzers running side by side from overwriting each other's language file.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path base =
            std::filesystem::temp_directory_path() / ("language-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(base / "data");
        platform::Application::SetShippedDataPath((base / "data").string());
        platform::Application::SetWritableDataPath((base / "save").string());
        platform::Log::SetConsoleMuted(true);
        return base;
    }();
    // Static, so the pointer handed to the preference store stays valid after this call returns;
    // what one input stores there is still present for the next.
    static platform::MemoryPreferenceStore preferences;
    platform::PreferenceStore::SetCurrent(&preferences);
    // Language is used through static calls, so its state could outlive an input; the reset comes
    // before the new file is written and looked up.
    localization::Language::Reset();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A failed write stops the run, since the lookups below would otherwise exercise the previous
    // input's file, or none.
    if (!platform::file_io::WriteAtomically((folder / "data" / "language_data.json").string(),
                                            bytes))
        std::abort();
    localization::Language::SetActiveLanguagesList(
        std::make_shared<localization::Language::LanguageList>(localization::Language::LanguageList{
            localization::DeviceLanguage::English, localization::DeviceLanguage::Russian}));
    for (const char* language : {"English", "Russian"}) {
        localization::Language::SetLanguage(language);
        (void)localization::Language::HasValue("play");
        (void)localization::Language::LoadJson("menu", "title");
    }
    (void)localization::Language::GetAllKeys();
    return 0;
}
