/*
 * Keeps the read limit in a function-local static that starts at the default, and formats byte
 * counts for messages.
 */
#include "platform/storage/read_limits.h"

namespace platform {
namespace {

std::uint64_t& Limit() {
    static std::uint64_t limit = ReadLimits::DEFAULT_DATA_FILE_BYTES;
    return limit;
}

}  // namespace

std::uint64_t ReadLimits::DataFileBytes() {
    return Limit();
}

void ReadLimits::SetDataFileBytes(std::uint64_t bytes) {
    Limit() = bytes == 0 ? DEFAULT_DATA_FILE_BYTES : bytes;
}

std::string ReadLimits::Describe(std::uint64_t bytes) {
    constexpr std::uint64_t MIB = 1024 * 1024;
    constexpr std::uint64_t KIB = 1024;
    std::string text;
    // Only exact multiples get a unit, so nothing is rounded: 1572864 is no whole MiB and gives
    // "1536 KiB (1572864 bytes)", while 1500 gives "1500 bytes".
    if (bytes >= MIB && bytes % MIB == 0) {
        text = std::to_string(bytes / MIB) + " MiB (";
    } else if (bytes >= KIB && bytes % KIB == 0) {
        text = std::to_string(bytes / KIB) + " KiB (";
    } else {
        return std::to_string(bytes) + " bytes";
    }
    return text + std::to_string(bytes) + " bytes)";
}

}  // namespace platform
