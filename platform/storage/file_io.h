#pragma once

#include <string>
#include <string_view>

#include "platform/storage/file_result.h"

namespace platform {

// Whole-file reading and writing on ordinary paths. Blocking, main thread.
namespace file_io {

// Joins a folder and a file name with the platform's path separator; an empty
// folder gives the name alone.
std::string JoinPath(std::string_view folder, std::string_view name);

// Reads the whole file. Fails for a missing file, a folder, or a read error;
// the reason names the path.
FileReadResult ReadAll(const std::string& path);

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
