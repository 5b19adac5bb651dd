#pragma once

#include <cstdint>
#include <string>

#include "platform/storage/file_result.h"

namespace platform::detail {

// Reads one entry of a zip archive whole. The archive is opened for the read
// and closed after it, so a package replaced on disk is seen by the next read.
// An entry whose declared size is over `limit` is refused before it is
// inflated, and inflating stops as soon as more than `limit` bytes came out
// (an entry may declare less than it holds). A file that is not a readable
// archive, and an entry whose data fails its check, are Damaged.
FileReadResult ReadZipEntry(const std::string& archivePath, const std::string& entryName,
                            std::uint64_t limit);

}  // namespace platform::detail
