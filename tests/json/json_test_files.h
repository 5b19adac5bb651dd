/*
 * Loads suite files whole and in binary mode, so the size taken beforehand matches the bytes read
 * and broken encodings arrive unchanged.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace json_test {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

inline std::filesystem::path PeerSuites() {
    return GAME_PEER_SUITES_DIR;
}

}  // namespace json_test
