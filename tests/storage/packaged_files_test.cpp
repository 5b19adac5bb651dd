/*
 * Checks that PackagedFiles serves the same names either from a folder on disk or from inside a
 * zip archive. The fixture points the shipped data path at a temporary folder, and a test switches
 * to an archive with UseZipArchive, after which Read and LocationOf resolve names there. The
 * source in use, the shipped path and the read limit are process-wide, so TearDown resets them.
 * The later tests rewrite archives on disk, with false sizes or cut short, and expect a failure
 * kind and no bytes.
 */
#include "platform/storage/packaged_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/application.h"
#include "platform/storage/read_limits.h"
#include "tests/common/temp_folder.h"
#include "tests/common/zip_builder.h"

namespace platform {
namespace {

// Holds UTF-8 beyond ASCII, so a conversion of the text on its way through a folder or an archive
// would show up as a difference.
const std::string LANGUAGE_FILE =
    "{\"English\":{\"play\":\"Play\"},\"Russian\":{\"play\":\"\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0"
    "\xD1\x82\xD1\x8C\"}}";

// Gives each test its own data folder and leaves no source selected for the next one.
class PackagedFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        Application::SetShippedDataPath((folder / "data").string());
        std::filesystem::create_directories(folder / "data");
    }
    // Runs before the fixture's members are destroyed, so the static state stops naming the
    // temporary folder while that folder object still exists.
    void TearDown() override {
        PackagedFiles::Reset();
        Application::Reset();
    }

    TempFolder folder;
};

TEST_F(PackagedFilesTest, ShippedFolderServesTheFileOfThatMoment) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(folder / "data" / "language_data.json", std::ios::binary) << LANGUAGE_FILE;
    EXPECT_FALSE(PackagedFiles::UsesZipArchive());
    EXPECT_EQ(PackagedFiles::LocationOf("language_data.json"),
              (folder / "data" / "language_data.json").string());
    FileReadResult read = PackagedFiles::Read("language_data.json");
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Bytes(), LANGUAGE_FILE);

    // The folder is the one set at the time of the read.
    Application::SetShippedDataPath((folder / "elsewhere").string());
    read = PackagedFiles::Read("language_data.json");
    EXPECT_FALSE(read);
    // The new folder in the message shows that neither the old path nor the bytes read earlier
    // were kept.
    EXPECT_EQ(read.Error(), "'" + (folder / "elsewhere" / "language_data.json").string() +
                                "': No such file or directory");
}

TEST_F(PackagedFilesTest, ZipPackageServesItsEntries) {
    const std::string zip = (folder / "game.zip").string();
    ASSERT_TRUE(WriteZip(zip, {{"assets/language_data.json", LANGUAGE_FILE},
                               {"assets/empty.txt", ""},
                               {"root.txt", "at the root"}}));

    PackagedFiles::UseZipArchive(zip, "assets");
    EXPECT_TRUE(PackagedFiles::UsesZipArchive());
    // An entry's location is the archive's path, then "!/", then the path inside the archive. Read
    // failures about an entry use the same form.
    EXPECT_EQ(PackagedFiles::LocationOf("language_data.json"), zip + "!/assets/language_data.json");
    FileReadResult read = PackagedFiles::Read("language_data.json");
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Bytes(), LANGUAGE_FILE);
    // An entry of zero length is a success with no bytes, unlike a missing entry.
    read = PackagedFiles::Read("empty.txt");
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Bytes(), "");

    // Slashes around the folder do not matter; "" is the archive's root.
    PackagedFiles::UseZipArchive(zip, "/assets/");
    EXPECT_EQ(PackagedFiles::Read("language_data.json").Bytes(), LANGUAGE_FILE);
    PackagedFiles::UseZipArchive(zip);
    EXPECT_EQ(PackagedFiles::Read("root.txt").Bytes(), "at the root");

    // A package replaced on disk is seen by the next read.
    ASSERT_TRUE(WriteZip(zip, {{"root.txt", "new"}}));
    // UseZipArchive is not called again after the rewrite, so the new text proves that no contents
    // or directory of the old archive were held on to.
    EXPECT_EQ(PackagedFiles::Read("root.txt").Bytes(), "new");

    PackagedFiles::UseShippedFolder();
    EXPECT_FALSE(PackagedFiles::UsesZipArchive());
}

// Messages come in two forms. When the archive opens but lacks the entry, the quoted part is the
// full "archive!/entry" location; when the archive itself can't be opened, it is the archive's
// path alone.
TEST_F(PackagedFilesTest, ZipFailuresSayWhatIsWrong) {
    const std::string zip = (folder / "game.zip").string();
    ASSERT_TRUE(WriteZip(zip, {{"assets/language_data.json", LANGUAGE_FILE}}));
    // Starts with the letters of a zip signature but is only 14 bytes long, less than the 22 bytes
    // of the smallest end record a zip must have.
    std::ofstream(folder / "not-a.zip", std::ios::binary) << "PK? not really";

    struct Case {
        std::string archive;
        std::string folderInArchive;
        std::string file;
        std::string error;
    };
    // The "assets/" row asks for a folder by name, which counts as no such file even though an
    // entry lies below it.
    const Case cases[] = {
        {zip, "assets", "missing.json",
         "'" + zip + "!/assets/missing.json': no such file in the archive"},
        {zip, "", "assets/", "'" + zip + "!/assets/': no such file in the archive"},
        {zip, "other", "language_data.json",
         "'" + zip + "!/other/language_data.json': no such file in the archive"},
        {(folder / "none.zip").string(), "", "x",
         "'" + (folder / "none.zip").string() + "': No such file"},
        {(folder / "not-a.zip").string(), "", "x",
         "'" + (folder / "not-a.zip").string() + "': Not a zip archive"},
    };
    for (const Case& c : cases) {
        PackagedFiles::UseZipArchive(c.archive, c.folderInArchive);
        const FileReadResult read = PackagedFiles::Read(c.file);
        EXPECT_FALSE(read) << c.file;
        EXPECT_EQ(read.Error(), c.error);
        EXPECT_TRUE(read.Bytes().empty());
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Adds the read limit to the state that is undone after each test.
class PackageLimitsTest : public PackagedFilesTest {
  protected:
    void TearDown() override {
        ReadLimits::Reset();
        // Overriding TearDown replaces the base version, so it has to be called here or the
        // package source and data path would leak into later tests.
        PackagedFilesTest::TearDown();
    }
};

// Overwrites the 4-byte little-endian field at `at`.
void Patch32(std::string& bytes, std::size_t at, std::uint32_t value) {
    // Lowest byte first: 10 is stored as 0A 00 00 00. The caller must leave four bytes of room at
    // the offset.
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The limit applies to the inflated size: the entry takes about 1 KiB in the archive but grows to
// 16 times the limit of 64 KiB. It is refused first by its declared size, then again when that
// declaration lies.
TEST_F(PackageLimitsTest, AnEntryOverTheLimitIsRefusedBeforeAndWhileInflating) {
    ReadLimits::SetDataFileBytes(64 * 1024);
    const std::string zip = (folder / "bomb.zip").string();
    const std::string zeros(1 << 20, '\0');  // 1 MiB that deflates to about 1 KiB
    ASSERT_TRUE(WriteZip(zip, {{"a.json", zeros}, {"small.json", "{}"}}));
    PackagedFiles::UseZipArchive(zip);
    FileReadResult read = PackagedFiles::Read("a.json");
    EXPECT_EQ(read.FailureKind(), FileReadFailure::TooLarge);
    EXPECT_EQ(read.Error(),
              "'" + zip + "!/a.json': larger than the read limit of 64 KiB (65536 bytes)");
    // The limit is judged per entry, so a small neighbour in the same archive still reads.
    EXPECT_TRUE(PackagedFiles::Read("small.json"));

    // The same entry declaring 10 bytes (in the local header and the central
    // directory): inflating stops at the limit.
    std::ifstream in(zip, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // Offset 22 below is counted from the start of a local header, so the archive has to begin
    // with one.
    ASSERT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
    Patch32(bytes, 22, 10);  // local header: uncompressed size
    // The first central record is taken as that of a.json, the entry listed first when the archive
    // was built.
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    Patch32(bytes, central + 24, 10);  // central directory: uncompressed size
    // Patching changes bytes in place, so the archive keeps its length and the offsets it stores
    // still hold.
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
    read = PackagedFiles::Read("a.json");
    EXPECT_FALSE(read);
    // Either kind will do: the reader may stop at the limit or first notice that the data
    // disagrees with the declared 10 bytes.
    EXPECT_TRUE(read.FailureKind() == FileReadFailure::TooLarge ||
                read.FailureKind() == FileReadFailure::Damaged)
        << read.Error();
    EXPECT_TRUE(read.Bytes().empty());
}

TEST_F(PackageLimitsTest, DamagedPackagesAreDamaged) {
    const std::string zip = (folder / "game.zip").string();
    ASSERT_TRUE(WriteZip(zip, {{"language_data.json", std::string(4000, 'a')}}));
    std::ifstream in(zip, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // A zip is found through the record at its end. Half the file loses that record entirely, and
    // cutting 10 bytes leaves it incomplete.
    const std::string cases[] = {"", "garbage that is no archive at all",
                                 whole.substr(0, whole.size() / 2),
                                 whole.substr(0, whole.size() - 10)};
    PackagedFiles::UseZipArchive(zip);
    for (const std::string& bytes : cases) {
        std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
        const FileReadResult read = PackagedFiles::Read("language_data.json");
        EXPECT_EQ(read.FailureKind(), FileReadFailure::Damaged)
            << bytes.size() << ": " << read.Error();
    }
    // With the archive gone the kind changes to Missing, so callers can tell an absent package
    // from a broken one.
    std::filesystem::remove(zip);
    EXPECT_EQ(PackagedFiles::Read("language_data.json").FailureKind(), FileReadFailure::Missing);
}

}  // namespace
}  // namespace platform
