#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/file_result.h"
#include "platform/storage/read_limits.h"

namespace platform {

// Whole-file reading and writing on ordinary paths. Blocking, main thread.
namespace file_io {

// Joins a folder and a file name with the platform's path separator; an empty
// folder gives the name alone.
std::string JoinPath(std::string_view folder, std::string_view name);

// Reads the whole file. Fails for a missing file, a folder, a read error, or a
// file larger than `limit` bytes (checked before the read and while reading, so
// nothing beyond the limit is ever held); the reason names the path.
FileReadResult ReadAll(const std::string& path, std::uint64_t limit = ReadLimits::DataFileBytes());

// What tells one state of a file from another without reading it: size,
// modification time to the nanosecond, device and inode. A file replaced by a
// rename (as WriteAtomically does) always gets a new identity.
struct FileIdentity {
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Whether the modification is older than the file system's time stamp
    // granularity as of the query: only then can an unchanged identity be
    // trusted to mean unchanged bytes (a write in the same clock tick as the
    // query may keep size and time stamp).
    bool settled = false;

    bool SameFile(const FileIdentity& other) const {
        return size == other.size && modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds && device == other.device &&
               inode == other.inode;
    }
};

// The identity of the file at `path`; none when it can't be queried (missing).
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Replaces the file's content with `bytes` atomically: the bytes go to a
// temporary file beside it, which is then renamed over the file. A failed
// write (a read-only folder, a full disk) leaves the file exactly as it was and
// removes the temporary file. With `durable`, the data is flushed to the disk
// before the rename, so that even a power cut leaves the old or the new content.
FileWriteResult WriteAtomically(const std::string& path, std::string_view bytes,
                                bool durable = false);

}  // namespace file_io

// Files in the application's writable data folder (Application::WritableDataPath),
// by name (which may hold sub-folders). Folders are created on first write when
// they are missing.
class WritableFiles {
  public:
    static std::string PathOf(std::string_view name);
    static FileReadResult Read(std::string_view name);
    static FileWriteResult Write(std::string_view name, std::string_view bytes);
};

}  // namespace platform
