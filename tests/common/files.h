#pragma once
// Whole-file reads and writes for tests that set up and inspect files.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {

// The file's bytes; empty when it can't be read.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file with `bytes`, making its folder first when it is missing
// (a folder that can't be made leaves the write to fail, as a test may mean).
inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace platform
