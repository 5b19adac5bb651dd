#pragma once

#include <string>

#include "platform/storage/file_result.h"

namespace platform::detail {

// Reads one entry of a zip archive whole. The archive is opened for the read
// and closed after it, so a package replaced on disk is seen by the next read.
FileReadResult ReadZipEntry(const std::string& archivePath, const std::string& entryName);

}  // namespace platform::detail
