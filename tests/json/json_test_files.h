#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace json_test {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::filesystem::path PeerSuites() {
    return GAME_PEER_SUITES_DIR;
}

}  // namespace json_test
