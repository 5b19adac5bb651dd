#include "platform/storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/core/application.h"

namespace platform {
namespace {

std::string Quoted(const std::string& path) {
    std::string text;
    text.reserve(path.size() + 2);
    text += '\'';
    text += path;
    text += '\'';
    return text;
}

std::string Reason(const std::string& path, int error) {
    return Quoted(path) + ": " + std::strerror(error);
}

// Closes a descriptor on every path out of a function.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // The result of close(2): a deferred write error can show up here.
    int Close() {
        if (fd_ < 0) return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

bool WriteFully(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

namespace file_io {

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string path(folder);
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

FileReadResult ReadAll(const std::string& path, std::uint64_t limit) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        return FileReadResult::Failure(Reason(path, error), error == ENOENT
                                                                ? FileReadFailure::Missing
                                                                : FileReadFailure::Other);
    }
    Descriptor file(fd);

    struct stat info {};
    if (::fstat(fd, &info) != 0) return FileReadResult::Failure(Reason(path, errno));
    if (S_ISDIR(info.st_mode)) return FileReadResult::Failure(Quoted(path) + ": is a folder");
    const auto tooLarge = [&] {
        return FileReadResult::Failure(
            Quoted(path) + ": larger than the read limit of " + ReadLimits::Describe(limit),
            FileReadFailure::TooLarge);
    };
    if (static_cast<std::uint64_t>(info.st_size) > limit) return tooLarge();

    // A regular file is read into a buffer one byte larger than its size, so
    // that the second read call sees its end, or sees that it grew since the
    // size was taken. A file whose size is not known ahead (size 0, as for
    // special files) is read in growing blocks. No buffer grows past the limit
    // and one byte, which is how a read over the limit is seen.
    const std::uint64_t cap = limit < UINT64_MAX ? limit + 1 : limit;
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(
        cap, info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) + 1 : 4096)));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used >= cap) return tooLarge();
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(cap, 2 * bytes.size())));
        }
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return FileReadResult::Failure(Reason(path, errno));
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
        if (used > limit) return tooLarge();
    }
    bytes.resize(used);
    return FileReadResult::Success(std::move(bytes));
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    FileIdentity identity;
    identity.size = static_cast<std::uint64_t>(info.st_size);
    identity.modifiedSeconds = info.st_mtim.tv_sec;
    identity.modifiedNanoseconds = info.st_mtim.tv_nsec;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    // File time stamps come from the kernel's coarse clock (a tick of a few
    // milliseconds); a modification more than a second before now lies in an
    // earlier tick than any write still to come.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr std::int64_t SETTLE_NANOSECONDS = 1'000'000'000;
    const std::int64_t age =
        (static_cast<std::int64_t>(now.tv_sec) - info.st_mtim.tv_sec) * 1'000'000'000 +
        (now.tv_nsec - info.st_mtim.tv_nsec);
    identity.settled = age > SETTLE_NANOSECONDS;
    return identity;
}

FileWriteResult WriteAtomically(const std::string& path, std::string_view bytes, bool durable) {
    // The temporary file lives in the same folder, so that the rename stays on
    // one file system and is atomic.
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return FileWriteResult::Failure(Reason(path, errno));
    const std::string temporary(name.data());
    Descriptor file(fd);

    const auto fail = [&](int error) {
        file.Close();
        ::unlink(temporary.c_str());
        return FileWriteResult::Failure(Reason(path, error));
    };

    // Keep the permissions of the file being replaced; a new file gets the
    // usual rw-r--r--.
    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) return fail(errno);

    if (!WriteFully(fd, bytes)) return fail(errno);
    if (durable && ::fsync(fd) != 0) return fail(errno);
    if (file.Close() != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return FileWriteResult::Failure(Reason(path, error));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return FileWriteResult::Failure(Reason(path, error));
    }
    return FileWriteResult::Success();
}

}  // namespace file_io

std::string WritableFiles::PathOf(std::string_view name) {
    return file_io::JoinPath(Application::WritableDataPath(), name);
}

FileReadResult WritableFiles::Read(std::string_view name) {
    return file_io::ReadAll(PathOf(name));
}

FileWriteResult WritableFiles::Write(std::string_view name, std::string_view bytes) {
    const std::string path = PathOf(name);
    // The folder, and any folder that the name itself holds ("lang/x.json").
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            return FileWriteResult::Failure(Quoted(folder.string()) + ": " + error.message());
    }
    return file_io::WriteAtomically(path, bytes);
}

}  // namespace platform
