#pragma once

#include <cstdint>
#include <string>

namespace platform {

// How large a file the game reads may be: every data file (language files,
// scenes, templates, the project, animator definitions, input timelines), from
// a folder or from inside a package. A read checks the size before it starts
// and counts the bytes while it reads (a file that grows, an entry of a package
// that inflates to more than it declares), so no file makes the game hold more
// than the limit. The project file may set it ("dataFileLimit", in bytes).
// Process-wide, main thread only.
class ReadLimits {
  public:
    static constexpr std::uint64_t DEFAULT_DATA_FILE_BYTES = 32ull * 1024 * 1024;

    static std::uint64_t DataFileBytes();
    // 0 restores the default.
    static void SetDataFileBytes(std::uint64_t bytes);
    static void Reset() { SetDataFileBytes(0); }

    // "32 MiB (33554432 bytes)", for messages.
    static std::string Describe(std::uint64_t bytes);
};

}  // namespace platform
