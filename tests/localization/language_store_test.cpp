/*
 * Tests how texts are looked up by language in a JSON file, and how that file is copied, cached,
 * edited and reported on when something is wrong. A lookup copies the shipped bytes to the
 * writable folder and answers in the current language; if the shipped file cannot be read, the
 * earlier copy answers instead. The tools that list keys and edit texts work on the shipped file.
 * Many tests also compare the captured log, because how often a fault is reported is part of the
 * behaviour.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "localization/device_language.h"
#include "localization/language.h"
#include "platform/storage/read_limits.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/zip_builder.h"
#include "tests/localization/language_fixture.h"

namespace localization {
namespace {

using platform::LogLevel;

class LanguageStoreTest : public LanguageFixture {};

// Unknown is 42 and the count is 43, so the count includes Unknown, and 43 is the first value
// without a name, for which ToString gives an empty text.
TEST(DeviceLanguageNames, TextFormsAndNumbers) {
    EXPECT_EQ(DEVICE_LANGUAGE_COUNT, 43u);
    const std::pair<DeviceLanguage, const char*> cases[] = {
        {DeviceLanguage::Afrikaans, "Afrikaans"},
        {DeviceLanguage::English, "English"},
        {DeviceLanguage::Hungarian, "Hungarian"},
        {DeviceLanguage::Russian, "Russian"},
        {DeviceLanguage::SerboCroatian, "SerboCroatian"},
        {DeviceLanguage::ChineseSimplified, "ChineseSimplified"},
        {DeviceLanguage::ChineseTraditional, "ChineseTraditional"},
        {DeviceLanguage::Unknown, "Unknown"},
    };
    for (const auto& [language, name] : cases) {
        EXPECT_EQ(ToString(language), name);
        DeviceLanguage back = DeviceLanguage::Afrikaans;
        EXPECT_TRUE(DeviceLanguageFromName(name, back));
        EXPECT_EQ(back, language);
    }
    EXPECT_EQ(static_cast<int>(DeviceLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(DeviceLanguage::Hungarian), 18);
    EXPECT_EQ(static_cast<int>(DeviceLanguage::Russian), 30);
    EXPECT_EQ(static_cast<int>(DeviceLanguage::ChineseSimplified), 40);
    EXPECT_EQ(static_cast<int>(DeviceLanguage::Unknown), 42);
    EXPECT_EQ(ToString(static_cast<DeviceLanguage>(43)), "");
    // Names match by exact case, and a failed search must leave the output argument alone; Thai is
    // set beforehand to show that.
    DeviceLanguage unchanged = DeviceLanguage::Thai;
    EXPECT_FALSE(DeviceLanguageFromName("english", unchanged));
    EXPECT_EQ(unchanged, DeviceLanguage::Thai);
    EXPECT_EQ(FromSystemLanguage(platform::PlatformLanguage::Japanese), DeviceLanguage::Japanese);
}

// A readable file is shipped, so the missing answers come only from there being no current
// language, which is not an error and logs nothing.
TEST_F(LanguageStoreTest, WithoutALanguageNothingIsFound) {
    Ship(SampleLanguageFile());
    EXPECT_EQ(Language::GetLanguage(), "");
    EXPECT_FALSE(Language::HasValue("play"));
    EXPECT_EQ(Language::LoadJson("play"), std::nullopt);
    EXPECT_EQ(Language::LoadJson("menu", "title"), std::nullopt);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(LanguageStoreTest, LookupsInTheCurrentLanguage) {
    Ship(SampleLanguageFile());
    struct Case {
        const char* language;
        const char* key;
        const char* childKey;  // null for the one-level lookup
        std::optional<std::string> text;
        // False also for a key whose text is empty, although LoadJson then returns that empty text
        // rather than nullopt.
        bool hasValue;
    };
    const Case cases[] = {
        {"English", "play", nullptr, "Play", true},
        {"Russian", "play", nullptr, PLAY_RU, true},
        {"Russian", "settings", nullptr, SETTINGS_RU, true},
        {"English", "empty", nullptr, "", false},  // the key exists, its text is empty
        {"English", "quit", nullptr, std::nullopt, false},
        {"English", "count", nullptr, std::nullopt, false},  // not a text
        {"English", "menu", nullptr, std::nullopt, false},   // an object, not a text
        {"English", "menu", "title", "Main menu", true},
        {"English", "menu", "missing", std::nullopt, false},
        {"English", "play", "title", std::nullopt, false},
        {"Klingon", "play", nullptr, std::nullopt, false},  // a language the file lacks
    };
    for (const Case& c : cases) {
        Language::SetLanguage(c.language);
        EXPECT_EQ(Language::GetLanguage(), c.language);
        if (c.childKey == nullptr) {
            EXPECT_EQ(Language::LoadJson(c.key), c.text) << c.language << "/" << c.key;
            EXPECT_EQ(Language::HasValue(c.key), c.hasValue) << c.language << "/" << c.key;
        } else {
            EXPECT_EQ(Language::LoadJson(c.key, c.childKey), c.text) << c.key << "/" << c.childKey;
        }
    }
    EXPECT_TRUE(log.Records().empty());
    // SetLanguage also saves its choice under this preference key, so the last row's language
    // remains.
    EXPECT_EQ(preferences.GetString("lang"), "Klingon");
}

// Each step changes one of the two files without telling the store, then checks that the next
// lookup notices: it answers from the shipped bytes of that moment and makes the copy equal to
// them, byte-order mark included.
TEST_F(LanguageStoreTest, EveryLookupRefreshesTheCopyAndSeesTheShippedFileOfThatMoment) {
    Language::SetLanguage("English");
    const std::string first = "\xEF\xBB\xBF{\"English\":{\"play\":\"Play\"}}";  // with a BOM
    Ship(first);
    EXPECT_EQ(Language::LoadJson("play"), "Play");
    EXPECT_EQ(Slurp(CopyFile()), first);

    // Same size, other text: no size or time stamp may stand in for the bytes.
    const std::string second = "\xEF\xBB\xBF{\"English\":{\"play\":\"Go!!\"}}";
    Ship(second);
    EXPECT_EQ(Language::LoadJson("play"), "Go!!");
    EXPECT_EQ(Slurp(CopyFile()), second);

    // A copy changed by someone else is put back to the shipped bytes.
    Put(CopyFile(), "{\"English\":{\"play\":\"tampered\"}}");
    EXPECT_EQ(Language::LoadJson("play"), "Go!!");
    EXPECT_EQ(Slurp(CopyFile()), second);

    Language::Request("other.json");  // any shipped file; a missing one writes nothing
    EXPECT_FALSE(std::filesystem::exists(writable / "other.json"));
    // Request copies bytes without parsing them: a lone x is not JSON, yet it arrives unchanged
    // and logs nothing.
    Put(shipped / "other.json", "x");
    Language::Request("other.json");
    EXPECT_EQ(Slurp(writable / "other.json"), "x");
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(LanguageStoreTest, AnUnreadableShippedFileLeavesTheEarlierCopyInUse) {
    Language::SetLanguage("Russian");
    Ship(SampleLanguageFile());
    EXPECT_EQ(Language::LoadJson("play"), PLAY_RU);

    std::filesystem::remove(ShippedFile());
    EXPECT_EQ(Language::LoadJson("play"), PLAY_RU);
    EXPECT_TRUE(Language::HasValue("quit"));
    EXPECT_TRUE(log.Records().empty());  // a failed copy is silent

    // The answer comes from the copy as it is now.
    Put(CopyFile(), "{\"Russian\":{\"play\":\"new\"}}");
    EXPECT_EQ(Language::LoadJson("play"), "new");
    // With no shipped file to restore it from, an edited copy stays as edited.
    EXPECT_EQ(Slurp(CopyFile()), "{\"Russian\":{\"play\":\"new\"}}");
}

// Neither folder holds a file, so the status is FileError and not just a missing key, and the
// single message gives the reason for both paths.
TEST_F(LanguageStoreTest, NoFileAtAllIsOneErrorAndNoAnswer) {
    Language::SetLanguage("English");
    const Language::Lookup lookup = Language::Find("play");
    EXPECT_EQ(lookup.status, Language::Lookup::Status::FileError);
    EXPECT_FALSE(lookup.HasValue());
    const std::string shippedPath = ShippedFile().string();
    const std::string copyPath = CopyFile().string();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Couldn't read the language file '" + shippedPath +
                                       "': No such file or directory, nor its copy '" + copyPath +
                                       "': No such file or directory"});
    EXPECT_EQ(Language::LoadJson("play"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(CopyFile()));
}

// A shipped file that can be read but not parsed is handled unlike one that cannot be read: its
// broken bytes still replace the copy, so the earlier good text is gone and the lookup fails.
TEST_F(LanguageStoreTest, AMalformedFileIsReportedWithLineAndColumnAndNeverAnsweredFromStaleText) {
    Language::SetLanguage("English");
    Ship(SampleLanguageFile());
    EXPECT_EQ(Language::LoadJson("play"), "Play");

    const std::string broken = "{\n  \"English\": {\n    \"play\": \"Play\"\n    \"x\": 1\n}";
    Ship(broken);
    const Language::Lookup lookup = Language::Find("play");
    EXPECT_EQ(lookup.status, Language::Lookup::Status::FileError);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0],
              "The language file '" + ShippedFile().string() +
                  "' is not valid JSON: line 4, column 5 (byte 40): expected ',' or '}' after "
                  "the member value");
    // The copy follows the shipped file as always; the shipped file is untouched.
    EXPECT_EQ(Slurp(CopyFile()), broken);
    EXPECT_EQ(Slurp(ShippedFile()), broken);

    // Mended, it answers again.
    Ship(SampleLanguageFile());
    EXPECT_EQ(Language::LoadJson("settings"), "Settings");
}

// A failed write must cost only the new copy: lookups go on from the shipped bytes, the old copy
// stays whole, and a run of lookups logs the error once.
TEST_F(LanguageStoreTest, ACopyThatCannotBeWrittenIsReportedOnceAndTextsComeFromTheShippedFile) {
    Language::SetLanguage("English");
    Ship("{\"English\":{\"play\":\"Play\"}}");
    EXPECT_EQ(Language::LoadJson("play"), "Play");

    // 20 bytes before the text, 200 in it and 3 after make 223 bytes, well over the 64 allowed
    // below, while the existing copy has only 27.
    const std::string longer = "{\"English\":{\"play\":\"" + std::string(200, 'P') + "\"}}";
    Ship(longer);
    {
        // The inner block ends the limit before the later lookup, which must be able to write the
        // whole copy again.
        platform::FileSizeLimit limit(64);  // the new copy can't be written whole
        EXPECT_EQ(Language::LoadJson("play"), std::string(200, 'P'));
        EXPECT_TRUE(Language::HasValue("play"));
    }
    const std::string unwritable = "Couldn't write the copy of the language file '" +
                                   CopyFile().string() +
                                   "': File too large; texts are read from the shipped file.";
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{unwritable});
    EXPECT_EQ(Slurp(CopyFile()), "{\"English\":{\"play\":\"Play\"}}");
    EXPECT_EQ(Language::LoadJson("play"), std::string(200, 'P'));
    EXPECT_EQ(Slurp(CopyFile()), longer);  // written once it can be

    // A writable folder that can never be made (a file stands in its way): no
    // copy ever, and every label still reads.
    Put(folder / "blocker", "x");
    platform::Application::SetWritableDataPath((folder / "blocker" / "save").string());
    log.Clear();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Language::LoadJson("play"), std::string(200, 'P'));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Nothing is put in the shipped folder, so the texts can come only from the archive; the assets
// argument is the folder inside it that holds the data files.
TEST_F(LanguageStoreTest, AZipPackageServesTheShippedFile) {
    const std::string zip = (folder / "game.zip").string();
    ASSERT_TRUE(platform::WriteZip(zip, {{"assets/language_data.json", SampleLanguageFile()}}));
    platform::PackagedFiles::UseZipArchive(zip, "assets");
    Language::SetLanguage("Russian");
    EXPECT_EQ(Language::LoadJson("settings"), SETTINGS_RU);
    EXPECT_EQ(Slurp(CopyFile()), SampleLanguageFile());

    ASSERT_TRUE(platform::WriteZip(zip, {{"assets/language_data.json", "{\"Russian\":{}}"}}));
    EXPECT_FALSE(Language::HasValue("settings"));

    // A package without the file leaves the earlier copy in use.
    ASSERT_TRUE(platform::WriteZip(zip, {{"assets/other.json", "{}"}}));
    // The previous lookup left a copy with no Russian texts, so a full one is put back; the text
    // found next can then come only from it.
    Put(CopyFile(), SampleLanguageFile());
    EXPECT_EQ(Language::LoadJson("play"), PLAY_RU);
    EXPECT_TRUE(log.Records().empty());
}

// Keys are gathered language by language in list order, and a key seen before is skipped. Russian
// gives play, settings and quit, German is not in the file, English adds empty, count and menu,
// and the second Russian adds nothing. Keys count whatever their value, so a number and an object
// are listed too.
TEST_F(LanguageStoreTest, GetAllKeysInActiveListOrderOnceEach) {
    Ship(SampleLanguageFile());
    EXPECT_TRUE(Language::GetAllKeys().empty());  // no active language

    auto list = std::make_shared<Language::LanguageList>(
        Language::LanguageList{DeviceLanguage::Russian, DeviceLanguage::German,
                               DeviceLanguage::English, DeviceLanguage::Russian});
    Language::SetActiveLanguagesList(list);
    // Compares the shared pointers, so the same list object must come back, not an equal one.
    EXPECT_EQ(Language::GetActiveLanguagesList(), list);
    EXPECT_EQ(Language::GetAllKeys(),
              (std::vector<std::string>{"play", "settings", "quit", "empty", "count", "menu"}));

    // The store keeps the caller's list itself.
    list->assign({DeviceLanguage::English});
    EXPECT_EQ(Language::GetAllKeys(),
              (std::vector<std::string>{"play", "settings", "empty", "count", "menu"}));

    // Null is stored as an empty list, so callers can use the result without a null check.
    Language::SetActiveLanguagesList(nullptr);
    ASSERT_NE(Language::GetActiveLanguagesList(), nullptr);
    EXPECT_TRUE(Language::GetActiveLanguagesList()->empty());

    // GetKeyValue is told its language and works with no current language and an empty active
    // list.
    EXPECT_EQ(Language::GetKeyValue(DeviceLanguage::Russian, "quit"), "Exit");
    EXPECT_EQ(Language::GetKeyValue(DeviceLanguage::English, "quit"), std::nullopt);
    EXPECT_EQ(Language::GetKeyValue(DeviceLanguage::German, "play"), std::nullopt);
    EXPECT_TRUE(log.Records().empty());
}

// The reading tools on a shipped file that is broken or missing: no key and no
// value, an error naming the file for each read that failed, and nothing
// written anywhere. A file that parses but holds no object of languages simply
// has no keys.
TEST_F(LanguageStoreTest, ToolsOnABrokenShippedFileFindNothingAndWriteNothing) {
    struct Case {
        const char* what;
        std::string content;
        std::size_t errors;  // one per tool call
    };
    // An empty file is not valid JSON and fails like the cut-off one, so GetAllKeys and
    // GetKeyValue each log an error, two in all. An array parses, so it gives no keys and no
    // error.
    const Case cases[] = {
        {"cut short", "{\"English\":{\"a\":\"1\"", 2},
        {"empty", "", 2},
        {"not an object", "[\"English\"]", 0},
    };
    const std::string path = ShippedFile().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Language::Reset();
        Language::SetActiveLanguagesList(std::make_shared<Language::LanguageList>(
            Language::LanguageList{DeviceLanguage::English}));
        Ship(c.content);
        log.Clear();
        EXPECT_TRUE(Language::GetAllKeys().empty());
        EXPECT_EQ(Language::GetKeyValue(DeviceLanguage::English, "a"), std::nullopt);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        for (const std::string& error : log.Texts(LogLevel::Error))
            EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(Slurp(ShippedFile()), c.content);
        EXPECT_FALSE(std::filesystem::exists(CopyFile()));
    }
    std::filesystem::remove(ShippedFile());
    EXPECT_TRUE(Language::GetAllKeys().empty());
    EXPECT_EQ(Language::GetKeyValue(DeviceLanguage::English, "a"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(ShippedFile()));
}

// The two files hold different keys, a and b, so the answers show which one was read.
TEST_F(LanguageStoreTest, ToolsReadTheShippedFileNotTheCopy) {
    Ship("{\"English\":{\"a\":\"1\"}}");
    std::filesystem::create_directories(writable);
    Put(CopyFile(), "{\"English\":{\"b\":\"2\"}}");
    Language::SetActiveLanguagesList(
        std::make_shared<Language::LanguageList>(Language::LanguageList{DeviceLanguage::English}));
    EXPECT_EQ(Language::GetAllKeys(), std::vector<std::string>{"a"});
    EXPECT_EQ(Language::GetKeyValue(DeviceLanguage::English, "a"), "1");
    EXPECT_EQ(Slurp(CopyFile()), "{\"English\":{\"b\":\"2\"}}");  // tools do not refresh it
}

// Each edit rewrites the whole file without its original spacing. Members keep their order: a
// replaced text stays in its place and a new language goes last. The number and the nested object
// pass through unchanged.
TEST_F(LanguageStoreTest, EditsRewriteTheShippedFileInCompactForm) {
    Ship(SampleLanguageFile());
    ASSERT_TRUE(Language::Add(DeviceLanguage::German, "play", "Spielen"));  // a new language
    ASSERT_TRUE(Language::Add(DeviceLanguage::English, "play", "Start"));   // replaced in place
    ASSERT_TRUE(Language::Remove(DeviceLanguage::Russian, "quit"));
    EXPECT_EQ(Slurp(ShippedFile()),
              "{\"English\":{\"play\":\"Start\",\"settings\":\"Settings\",\"empty\":\"\","
              "\"count\":3,\"menu\":{\"title\":\"Main menu\"}},\"Russian\":{\"play\":\"" +
                  PLAY_RU + "\",\"settings\":\"" + SETTINGS_RU +
                  "\"},\"German\":{\"play\":\"Spielen\"}}");
    EXPECT_EQ(Language::GetKeyValue(DeviceLanguage::German, "play"), "Spielen");

    // Removing what the file lacks changes no content but rewrites it compactly,
    // without the byte-order mark.
    Ship("\xEF\xBB\xBF{ \"English\" : { \"a\" : \"1\" } }\n");
    ASSERT_TRUE(Language::Remove(DeviceLanguage::English, "missing"));
    EXPECT_EQ(Slurp(ShippedFile()), "{\"English\":{\"a\":\"1\"}}");
    // Removing from a language the file lacks must not add an empty object for it.
    ASSERT_TRUE(Language::Remove(DeviceLanguage::Thai, "a"));
    EXPECT_EQ(Slurp(ShippedFile()), "{\"English\":{\"a\":\"1\"}}");

    ASSERT_TRUE(Language::ClearLanguageData());
    EXPECT_EQ(Slurp(ShippedFile()), "{}");
    ASSERT_TRUE(Language::Add(DeviceLanguage::English, "a", "1"));
    EXPECT_EQ(Slurp(ShippedFile()), "{\"English\":{\"a\":\"1\"}}");
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(LanguageStoreTest, EditsThatCannotBeMadeLeaveTheShippedFileAsItWas) {
    const std::string path = ShippedFile().string();
    struct Case {
        const char* what;
        std::string content;
        std::string error;
    };
    // In the first row the comma is byte 19 and the brace after it byte 20, column 21, where a
    // member name was due. The other two parse but have the wrong shape, at the top level and
    // under English, so Add has nowhere to put the text.
    const Case cases[] = {
        {"malformed", "{\"English\":{\"a\":\"1\",}}",
         "The language file '" + path +
             "' is not valid JSON: line 1, column 21 (byte 20): expected a member name in "
             "double quotes; nothing was changed."},
        {"not an object", "[\"English\"]",
         "The language file '" + path + "' is not an object of languages; nothing was changed."},
        {"language not an object", "{\"English\":\"a\"}",
         "The language file '" + path +
             "' holds no object of texts for English; nothing was changed."},
    };
    for (const Case& c : cases) {
        Ship(c.content);
        log.Clear();
        EXPECT_FALSE(Language::Add(DeviceLanguage::English, "a", "2")) << c.what;
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error}) << c.what;
        EXPECT_EQ(Slurp(ShippedFile()), c.content) << c.what;
    }

    std::filesystem::remove(ShippedFile());
    log.Clear();
    EXPECT_FALSE(Language::Remove(DeviceLanguage::English, "a"));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Couldn't read the language file '" + path +
                                       "': No such file or directory; nothing was changed."});
    EXPECT_FALSE(std::filesystem::exists(ShippedFile()));

    // A disk that takes no more bytes: the old file stays whole.
    const std::string old = "{\"English\":{\"a\":\"1\"}}";
    Ship(old);
    log.Clear();
    {
        // The old file is 21 bytes and would fit in 24, but the new one needs 128, so the write
        // cannot complete. The limit of 1 below does the same to the two bytes of an empty object.
        platform::FileSizeLimit limit(24);
        EXPECT_FALSE(Language::Add(DeviceLanguage::English, "b", std::string(100, 'x')));
    }
    {
        platform::FileSizeLimit limit(1);
        EXPECT_FALSE(Language::ClearLanguageData());
    }
    EXPECT_EQ(Slurp(ShippedFile()), old);
    const std::string unwritable =
        "Couldn't rewrite the language file '" + path + "': File too large; nothing was changed.";
    // Unlike repeated lookups, each failed edit is reported, so the same message appears twice.
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{unwritable, unwritable}));
}

// Sets a file's modification time some seconds into the past, so that its
// identity counts as settled.
void Age(const std::filesystem::path& path, int seconds) {
    // The subtraction uses the file clock itself, since its epoch may differ from the system
    // clock's.
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

// Bytes this process has read through read(2) so far.
std::uint64_t BytesReadByProcess() {
    // On Linux this file holds lines of a name and a number; rchar counts bytes handed over by
    // read calls even when they come from the page cache, so reading a cached file still shows up.
    // Without that entry the result is 0.
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return 0;
}

// Unchanged files are recognised by their identity, which includes the modification time. The test
// first lets the store learn the aged files, then measures reads, then changes each file in turn.
TEST_F(LanguageStoreTest, AnUnchangedFileIsNotReadAgainAndAChangedOneIsSeenAtOnce) {
    Language::SetLanguage("English");
    const std::string big =
        "{\"English\":{\"play\":\"Play\",\"pad\":\"" + std::string(100000, 'p') + "\"}}";
    Ship(big);
    EXPECT_EQ(Language::LoadJson("play"), "Play");
    Age(ShippedFile(), 10);
    Age(CopyFile(), 10);
    EXPECT_EQ(Language::LoadJson("play"), "Play");  // identities changed: read once more

    // The file has 100,036 bytes, so 50 lookups that reread it would add over 5 million. Reading
    // the counter itself costs some bytes as well, so the limit cannot be zero.
    const std::uint64_t before = BytesReadByProcess();
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(Language::HasValue("play"));
    EXPECT_LT(BytesReadByProcess() - before, big.size()) << "a lookup read the files";

    // The same size, written in place and dated within the same second as
    // before: the modification time still differs to the nanosecond.
    std::string changed = big;
    // Finds the value, since the key is written in lower case, and replaces four bytes by four to
    // keep the length.
    changed.replace(changed.find("Play"), 4, "Go!!");
    Ship(changed);
    Age(ShippedFile(), 9);
    EXPECT_EQ(Language::LoadJson("play"), "Go!!");
    EXPECT_EQ(Slurp(CopyFile()), changed);

    // So is a copy changed by someone else, which is put back.
    Put(CopyFile(), big);
    // The copy now says Play again, so an answer of Go!! shows that the changed copy was not used.
    Age(CopyFile(), 8);
    EXPECT_EQ(Language::LoadJson("play"), "Go!!");
    EXPECT_EQ(Slurp(CopyFile()), changed);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(LanguageStoreTest, AnOversizedFileIsRefusedWithNothingWritten) {
    Language::SetLanguage("English");
    Ship("{\"English\":{\"play\":\"Play\"}}");
    EXPECT_EQ(Language::LoadJson("play"), "Play");

    // 20 + 2000 + 3 bytes make 2023, over this limit, while the 27-byte copy stays under it.
    platform::ReadLimits::SetDataFileBytes(1024);
    Ship("{\"English\":{\"play\":\"" + std::string(2000, 'P') + "\"}}");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Language::LoadJson("play"), "Play");  // the earlier copy
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{"Couldn't read the language file '" + ShippedFile().string() +
                                 "': larger than the read limit of 1 KiB (1024 bytes); the "
                                 "earlier copy is used."});
    EXPECT_EQ(Slurp(CopyFile()), "{\"English\":{\"play\":\"Play\"}}");
    // The limit is global and the fixture does not restore it, so it is put back here.
    platform::ReadLimits::Reset();
}

// The limit applies to what an entry inflates to, not to the archive on disk, and the failures
// here leave the copy made by the first lookup in use.
TEST_F(LanguageStoreTest, ZipBombsAndDamagedPackagesAreOneErrorAndTheEarlierCopyStays) {
    const std::string zip = (folder / "game.zip").string();
    ASSERT_TRUE(platform::WriteZip(zip, {{"language_data.json", SampleLanguageFile()}}));
    platform::PackagedFiles::UseZipArchive(zip);
    Language::SetLanguage("English");
    EXPECT_EQ(Language::LoadJson("play"), "Play");

    // A small package that inflates to far more than the limit.
    platform::ReadLimits::SetDataFileBytes(64 * 1024);
    ASSERT_TRUE(platform::WriteZip(
        zip, {{"language_data.json",
               "{\"English\":{\"play\":\"" + std::string(4 << 20, ' ') + "\"}}"}}));
    // The archive itself is under the limit, so only the inflated size can cause the refusal: 4 <<
    // 20 spaces are 4,194,304 bytes, 64 times the 65,536 allowed.
    ASSERT_LT(std::filesystem::file_size(zip), 64u * 1024);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Language::LoadJson("play"), "Play");
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("larger than the read limit of 64 KiB"),
              std::string::npos);
    EXPECT_EQ(Slurp(CopyFile()), SampleLanguageFile());
    platform::ReadLimits::Reset();

    // An empty package, then garbage: the same fault, so one error for both.
    log.Clear();
    // Six lookups over two differently damaged archives give one message, since the fault and the
    // path stay the same.
    for (const std::string& damaged : {std::string(), std::string("not a zip at all")}) {
        Put(zip, damaged);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Language::LoadJson("play"), "Play");
        EXPECT_EQ(Slurp(CopyFile()), SampleLanguageFile());
    }
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Couldn't read the language file '" + zip +
                                       "': Not a zip archive; the earlier copy is used."});
}

TEST_F(LanguageStoreTest, MalformedUtf8ReadsAsReplacementCharactersWithOneWarning) {
    Language::SetLanguage("English");
    // Line 3: a lone continuation byte, then a sequence that breaks off.
    Ship("{\"English\": {\n  \"play\": \"Play\",\n  \"quit\": \"Q\x80uit \xE2\x82!\"\n}}");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Language::LoadJson("play"), "Play");
        // E2 82 is the start of a three-byte sequence; the two bytes become one U+FFFD and the
        // exclamation mark after them is kept.
        EXPECT_EQ(Language::LoadJson("quit"), "Q\xEF\xBF\xBDuit \xEF\xBF\xBD!");
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"The language file '" + ShippedFile().string() +
                                       "' is not well-formed UTF-8 at line 3, column 13 (byte 44); "
                                       "each malformed sequence reads as U+FFFD."});
    Language::SetActiveLanguagesList(
        std::make_shared<Language::LanguageList>(Language::LanguageList{DeviceLanguage::English}));
    EXPECT_EQ(Language::GetKeyValue(DeviceLanguage::English, "quit"),
              "Q\xEF\xBF\xBDuit \xEF\xBF\xBD!");

    // Outside a string a malformed byte breaks the structure: the file is refused.
    log.Clear();
    Ship("{\"English\": {\"play\": \"Play\"}\xFF}");
    EXPECT_FALSE(Language::HasValue("play"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The first wins at both levels and repeated objects are not merged, so the second English object,
// with quit, is ignored whole.
TEST_F(LanguageStoreTest, ARepeatedKeyIsOneWarningAndTheFirstWins) {
    Language::SetLanguage("English");
    Ship(
        "{\"English\": {\"play\": \"First\", \"play\": \"Second\", \"play\": \"Third\"},\n"
        " \"English\": {\"quit\": \"Quit\"}}");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Language::LoadJson("play"), "First");
        EXPECT_FALSE(Language::HasValue("quit"));  // in the repeated language object
    }
    // The key play is repeated twice and English once, three in all. The warning names English,
    // although the repeats of play come earlier in the text, and both positions are those of the
    // key's opening quote.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "The language file '" + ShippedFile().string() +
                  "' repeats the key /English at line 2, column 2; the first, at line 1, column "
                  "2, is used (3 repeated keys in all)."});
    Language::SetActiveLanguagesList(
        std::make_shared<Language::LanguageList>(Language::LanguageList{DeviceLanguage::English}));
    EXPECT_EQ(Language::GetAllKeys(), std::vector<std::string>{"play"});
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace localization
