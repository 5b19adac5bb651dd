/*
 * Reads one zip entry into memory through libzip. The steps run from opening the archive to
 * looking up the entry, checking its declared size and inflating it in blocks, and each failure
 * returns at once with a reason and a FileReadFailure kind. Owning pointers close the handles on
 * every return.
 */
#include "platform/storage/detail/zip_archive.h"

#include <zip.h>

#include <memory>

#include "platform/storage/read_limits.h"

namespace platform::detail {
namespace {

struct ArchiveCloser {
    // Discarding closes the archive without writing anything back, which suits a read-only use.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

std::string ArchiveError(zip_t* archive) {
    return zip_error_strerror(zip_get_error(archive));
}

}  // namespace

FileReadResult ReadZipEntry(const std::string& archivePath, const std::string& entryName,
                            std::uint64_t limit) {
    const std::string where = "'" + archivePath + "!/" + entryName + "'";
    // Shared by the two size checks: the declared size before inflating and the real size during
    // it.
    const auto tooLarge = [&] {
        return FileReadResult::Failure(
            where + ": larger than the read limit of " + ReadLimits::Describe(limit),
            FileReadFailure::TooLarge);
    };

    int code = 0;
    // ZIP_CHECKCONS: a truncated or patched package fails here, as one error,
    // rather than yielding what its damaged directory happens to say.
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        // A failed open leaves no archive handle to ask, so the message is built from the returned
        // code.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string reason = "'" + archivePath + "': " + zip_error_strerror(&error);
        zip_error_fini(&error);
        return FileReadResult::Failure(std::move(reason), code == ZIP_ER_NOENT
                                                              ? FileReadFailure::Missing
                                                              : FileReadFailure::Damaged);
    }

    zip_stat_t info;
    zip_stat_init(&info);
    // A name ending in '/' stands for a folder in a zip, so it counts as missing even when the
    // archive lists it.
    if (zip_stat(archive.get(), entryName.c_str(), 0, &info) != 0 || entryName.empty() ||
        entryName.back() == '/')
        return FileReadResult::Failure(where + ": no such file in the archive",
                                       FileReadFailure::Missing);
    if ((info.valid & ZIP_STAT_SIZE) != 0 && info.size > limit) return tooLarge();

    // Declared after the archive, so it is destroyed first and the entry closes while its archive
    // is still open.
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), info.index, 0));
    if (!entry)
        return FileReadResult::Failure(where + ": " + ArchiveError(archive.get()),
                                       FileReadFailure::Damaged);

    std::string bytes;
    // The check above has already held this size to the limit, so a false declaration can't
    // reserve more than that.
    if ((info.valid & ZIP_STAT_SIZE) != 0) bytes.reserve(static_cast<std::size_t>(info.size));
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
        if (got < 0)
            return FileReadResult::Failure(
                where + ": " + zip_error_strerror(zip_file_get_error(entry.get())),
                FileReadFailure::Damaged);
        if (got == 0) break;
        // Tested before appending, so the result stays within the limit. With a limit of 100000, a
        // first block of 65536 is kept and a second full one is refused, while an entry of exactly
        // 100000 bytes passes.
        if (bytes.size() + static_cast<std::uint64_t>(got) > limit) return tooLarge();
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return FileReadResult::Success(std::move(bytes));
}

}  // namespace platform::detail
