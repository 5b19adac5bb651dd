#pragma once
// A content folder for one test: files written from text, removed afterwards.

#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "tests/common/temp_folder.h"

namespace platform {

class ContentFolder {
  public:
    void Write(const std::string& name, std::string_view text) {
        const std::filesystem::path path = folder_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        texts_[name] = std::string(text);
    }
    const std::filesystem::path& Path() const { return folder_.Path(); }

    // "file:line:column" of the first occurrence of `marker` in a written file,
    // counted here independently of the JSON reader.
    std::string At(const std::string& file, std::string_view marker) const {
        const std::string& text = texts_.at(file);
        const std::size_t offset = text.find(marker);
        EXPECT_NE(offset, std::string::npos) << marker;
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        return file + ":" + std::to_string(line) + ":" + std::to_string(column);
    }

  private:
    TempFolder folder_;
    std::map<std::string, std::string> texts_;
};

}  // namespace platform
