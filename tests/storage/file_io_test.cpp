/*
 * Exercises reading and atomically replacing whole files, first through explicit paths in file_io
 * and then through WritableFiles, which puts names under the writable data folder held by
 * Application. The tests write into a TempFolder, read back with the code under test or with the
 * unqualified ReadAll and WriteAll helpers, and count folder entries to catch temporaries left
 * behind. Failures are checked by their exact text, which starts with the quoted path. The
 * writable data path and the read limit are process-wide, so the tests that change them put them
 * back with Reset.
 */
#include "platform/storage/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/application.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/files.h"
#include "tests/common/temp_folder.h"

namespace platform {
namespace {

// Counts direct children only, so a folder with files inside it adds one. This is how the tests
// notice a stray temporary file or a folder that should not have been made.
std::size_t EntriesIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(FileIo, ReadsAndWritesBytesExactly) {
    TempFolder folder;
    // The explicit length keeps the bytes after the embedded NUL, where a plain C string would
    // stop. It is 25 because the 24 bytes written out are followed by the literal's own
    // terminator, which becomes part of the content too.
    const std::string bytes("\xEF\xBB\xBF{\"a\":\"\xD0\xBF\xD1\x80\xD0\xB8\"}\0tail\r\n", 25);
    const std::string path = (folder / "f.json").string();
    ASSERT_TRUE(file_io::WriteAtomically(path, bytes));
    const FileReadResult read = file_io::ReadAll(path);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Bytes(), bytes);

    // Replacing a longer file with a shorter one leaves nothing of the old one.
    ASSERT_TRUE(file_io::WriteAtomically(path, "{}"));
    EXPECT_EQ(ReadAll(path), "{}");
    ASSERT_TRUE(file_io::WriteAtomically(path, ""));
    // An empty file reads as success with no bytes, so emptiness alone does not mean failure.
    EXPECT_EQ(file_io::ReadAll(path).Bytes(), "");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);  // no temporary file left behind
}

TEST(FileIo, ReadFailuresNameThePath) {
    TempFolder folder;
    const std::string missing = (folder / "missing.json").string();
    const FileReadResult noFile = file_io::ReadAll(missing);
    EXPECT_FALSE(noFile);
    EXPECT_EQ(noFile.Error(), "'" + missing + "': No such file or directory");
    EXPECT_TRUE(noFile.Bytes().empty());

    // Opening a folder for reading can succeed on Linux, so this case has its own message instead
    // of a system error text.
    const FileReadResult aFolder = file_io::ReadAll(folder.Path().string());
    EXPECT_FALSE(aFolder);
    EXPECT_EQ(aFolder.Error(), "'" + folder.Path().string() + "': is a folder");
}

TEST(FileIo, AFailedWriteLeavesTheFileAsItWasAndNoTemporaryFile) {
    TempFolder folder;
    const auto path = folder / "language_data.json";
    const std::string old = "{\"English\":{\"hello\":\"Hello\"}}";
    // The 29 bytes of old content go in before the limit of 16 exists; under it this setup write
    // would fail as well.
    WriteAll(path, old);

    {
        // Writes past 16 bytes fail, as on a full disk: the new content can't
        // be written whole.
        FileSizeLimit limit(16);
        const FileWriteResult result =
            file_io::WriteAtomically(path.string(), std::string(4096, 'x'));
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Error(), "'" + path.string() + "': File too large");
    }
    // The limit ended with the block above, so nothing here runs under it.
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);

    // A folder that does not exist, and a folder in the file's place.
    EXPECT_FALSE(file_io::WriteAtomically((folder / "no" / "x.json").string(), "{}"));
    std::filesystem::create_directory(folder / "sub");
    EXPECT_FALSE(file_io::WriteAtomically((folder / "sub").string(), "{}"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
    // The two entries are the JSON file and "sub". A third would be a leftover temporary or a "no"
    // folder created by the failed write.
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

TEST(FileIo, ReplacingAFileKeepsItsPermissions) {
    TempFolder folder;
    const auto path = folder / "f.txt";
    WriteAll(path, "a");
    // The default option replaces the whole mode, giving 0640 whatever the umask was. An atomic
    // replacement puts a new file in place, so the mode survives only if the writer copies it
    // over.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    ASSERT_TRUE(file_io::WriteAtomically(path.string(), "b", /*durable=*/true));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
}

TEST(WritableFiles, LiveInTheWritableDataFolderWhichIsMadeOnFirstWrite) {
    TempFolder folder;
    Application::SetWritableDataPath((folder / "save" / "deep").string());
    EXPECT_EQ(WritableFiles::PathOf("a.json"), (folder / "save" / "deep" / "a.json").string());
    // Reading before the first write fails, since neither the folder nor the file exists yet.
    EXPECT_FALSE(WritableFiles::Read("a.json"));
    ASSERT_TRUE(WritableFiles::Write("a.json", "{\"k\":1}"));
    EXPECT_EQ(WritableFiles::Read("a.json").Bytes(), "{\"k\":1}");
    EXPECT_EQ(ReadAll(folder / "save" / "deep" / "a.json"), "{\"k\":1}");
    // A name may contain folders of its own; "lang" is created below the data folder on the way.
    ASSERT_TRUE(WritableFiles::Write("lang/b.json", "b"));
    EXPECT_EQ(WritableFiles::Read("lang/b.json").Bytes(), "b");

    // A file where the folder should be.
    Application::SetWritableDataPath((folder / "save" / "deep" / "a.json").string());
    const FileWriteResult blocked = WritableFiles::Write("c.json", "c");
    EXPECT_FALSE(blocked);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The system's reason after the colon is left open.
    EXPECT_EQ(
        blocked.Error().rfind("'" + (folder / "save" / "deep" / "a.json").string() + "': ", 0), 0u);
    Application::Reset();
}

// A slash is added only where one is missing. An empty folder gives the bare name, because
// "/a.json" would point at the file system's root.
TEST(FileIo, JoinPath) {
    EXPECT_EQ(file_io::JoinPath("data", "a.json"), "data/a.json");
    EXPECT_EQ(file_io::JoinPath("data/", "a.json"), "data/a.json");
    EXPECT_EQ(file_io::JoinPath("", "a.json"), "a.json");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The limit is inclusive: a file of 1000 bytes fails at 999 and passes at 1000 and 1001. A refused
// read returns no partial bytes, and its kind tells it apart from a missing file.
TEST(FileIo, ReadsAreBoundedByTheLimit) {
    TempFolder folder;
    const std::string path = (folder / "big.json").string();
    WriteAll(path, std::string(1000, 'x'));
    struct Case {
        std::uint64_t limit;
        bool ok;
    };
    for (const Case c : {Case{999, false}, Case{1000, true}, Case{1001, true}}) {
        const FileReadResult read = file_io::ReadAll(path, c.limit);
        EXPECT_EQ(read.Ok(), c.ok) << c.limit;
        if (c.ok) {
            EXPECT_EQ(read.Bytes().size(), 1000u);
        } else {
            EXPECT_EQ(read.FailureKind(), FileReadFailure::TooLarge);
            EXPECT_TRUE(read.Bytes().empty());
            // The number can be written out because 999 is the one limit in the table that fails.
            EXPECT_EQ(read.Error(), "'" + path + "': larger than the read limit of 999 bytes");
        }
    }
    EXPECT_EQ(file_io::ReadAll((folder / "none").string()).FailureKind(), FileReadFailure::Missing);

    // A file whose size is not known ahead is counted as it is read.
    const FileReadResult special = file_io::ReadAll("/proc/self/maps", 16);
    // Files under /proc report a size of 0, so a check of the size up front would let this one
    // through. A single line of the map is already longer than 16 bytes.
    EXPECT_EQ(special.FailureKind(), FileReadFailure::TooLarge);

    // The default comes from ReadLimits.
    ReadLimits::SetDataFileBytes(100);
    EXPECT_EQ(file_io::ReadAll(path).FailureKind(), FileReadFailure::TooLarge);
    // Must come before the last read of the 1000-byte file, which the limit of 100 would still
    // refuse.
    ReadLimits::Reset();
    EXPECT_EQ(ReadLimits::DataFileBytes(), ReadLimits::DEFAULT_DATA_FILE_BYTES);
    EXPECT_TRUE(file_io::ReadAll(path));
    EXPECT_EQ(ReadLimits::Describe(32u << 20), "32 MiB (33554432 bytes)");
}

// An identity lets a caller tell whether a file changed without reading it. Size and time can't
// separate two writes of equal length within one clock tick, so "{}" and "[]" are told apart by
// the inode, and a fresh file is not yet "settled".
TEST(FileIo, AnIdentityChangesWithEveryWrite) {
    TempFolder folder;
    const std::string path = (folder / "f.json").string();
    EXPECT_FALSE(file_io::IdentityOf(path));
    ASSERT_TRUE(file_io::WriteAtomically(path, "{}"));
    const auto first = file_io::IdentityOf(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 2u);
    EXPECT_FALSE(first->settled);                       // just written
    ASSERT_TRUE(file_io::WriteAtomically(path, "[]"));  // same size, same tick
    const auto second = file_io::IdentityOf(path);
    EXPECT_FALSE(second->SameFile(*first));  // a new inode

    // Moving the modification time ten seconds back makes the file old enough to count as settled,
    // without the test having to wait.
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
    const auto old = file_io::IdentityOf(path);
    EXPECT_TRUE(old->settled);
    EXPECT_TRUE(old->SameFile(*file_io::IdentityOf(path)));
}

}  // namespace
}  // namespace platform
