#include "platform/storage/detail/zip_archive.h"

#include <zip.h>

#include <memory>

namespace platform::detail {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

std::string ArchiveError(zip_t* archive) {
    return zip_error_strerror(zip_get_error(archive));
}

}  // namespace

FileReadResult ReadZipEntry(const std::string& archivePath, const std::string& entryName) {
    const std::string where = "'" + archivePath + "!/" + entryName + "'";

    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string reason = "'" + archivePath + "': " + zip_error_strerror(&error);
        zip_error_fini(&error);
        return FileReadResult::Failure(std::move(reason));
    }

    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat(archive.get(), entryName.c_str(), 0, &info) != 0 || entryName.empty() ||
        entryName.back() == '/')
        return FileReadResult::Failure(where + ": no such file in the archive");

    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), info.index, 0));
    if (!entry) return FileReadResult::Failure(where + ": " + ArchiveError(archive.get()));

    std::string bytes;
    if ((info.valid & ZIP_STAT_SIZE) != 0) bytes.reserve(static_cast<std::size_t>(info.size));
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
        if (got < 0)
            return FileReadResult::Failure(where + ": " +
                                           zip_error_strerror(zip_file_get_error(entry.get())));
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return FileReadResult::Success(std::move(bytes));
}

}  // namespace platform::detail
