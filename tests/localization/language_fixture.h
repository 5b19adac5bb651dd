/*
 * Gives the language tests surroundings of their own: temporary folders stand for the shipped and
 * the writable data, preferences live in memory and log records can be inspected. The constructor
 * points the global platform settings at these before it resets the language store, and the
 * destructor undoes those settings after each test. A test then ships some bytes, calls the store
 * and compares the files and the log.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "localization/language.h"
#include "platform/core/application.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/packaged_files.h"
#include "tests/common/files.h"
#include "tests/common/temp_folder.h"

namespace localization {

// A shipped data folder and a writable data folder in a fresh temporary folder,
// an in-memory preference store, a fresh language store and a captured log.
class LanguageFixture : public testing::Test {
  protected:
    static constexpr const char* FILE_NAME = "language_data.json";

    // Only the shipped folder is made here; the writable one does not exist until a test or the
    // store creates it.
    LanguageFixture() {
        std::filesystem::create_directories(shipped);
        platform::Application::SetShippedDataPath(shipped.string());
        platform::Application::SetWritableDataPath(writable.string());
        platform::PreferenceStore::SetCurrent(&preferences);
        Language::Reset();
    }
    // The body runs before the members are destroyed, so the global store pointer is cleared while
    // preferences still lives.
    ~LanguageFixture() override {
        Language::Reset();
        platform::PreferenceStore::SetCurrent(nullptr);
        platform::PackagedFiles::Reset();
        platform::Assets::Clear();
        platform::Application::Reset();
    }

    static void Put(const std::filesystem::path& path, const std::string& bytes) {
        platform::WriteAll(path, bytes);
    }
    static std::string Slurp(const std::filesystem::path& path) { return platform::ReadAll(path); }
    void Ship(const std::string& bytes) const { Put(ShippedFile(), bytes); }
    std::filesystem::path ShippedFile() const { return shipped / FILE_NAME; }
    std::filesystem::path CopyFile() const { return writable / FILE_NAME; }

    platform::TempFolder folder;
    // Both paths are built from folder, so folder must stay declared above them.
    std::filesystem::path shipped = folder / "data";
    std::filesystem::path writable = folder / "save";
    platform::MemoryPreferenceStore preferences;
    platform::CaptureLogSink log;
};

// "Играть", "Настройки": non-ASCII texts.
inline const std::string PLAY_RU = "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C";
inline const std::string SETTINGS_RU =
    "\xD0\x9D\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8";

// A readable language file: two languages, an empty text, a two-level key.
inline std::string SampleLanguageFile() {
    // Only Russian has quit, and only English has empty, count and menu, so key lists and missing
    // texts differ by language.
    return "{\n"
           "  \"English\": {\n"
           "    \"play\": \"Play\",\n"
           "    \"settings\": \"Settings\",\n"
           "    \"empty\": \"\",\n"
           "    \"count\": 3,\n"
           "    \"menu\": {\"title\": \"Main menu\"}\n"
           "  },\n"
           "  \"Russian\": {\n"
           "    \"play\": \"" +
           PLAY_RU +
           "\",\n"
           "    \"settings\": \"" +
           SETTINGS_RU +
           "\",\n"
           "    \"quit\": \"Exit\"\n"
           "  }\n"
           "}\n";
}

}  // namespace localization
