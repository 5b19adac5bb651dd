#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Why a text could not be read, and where. Parse errors have an empty path; the
// record serializer names the member it could not read as a JSON Pointer
// ("/Layouts/0/Data/Opacity").
struct JsonError {
    std::size_t offset = 0;  // byte offset in the text
    std::size_t line = 1;    // 1-based
    std::size_t column = 1;  // 1-based, in UTF-8 characters
    std::string path;
    std::string reason;

    // "line 3, column 7 (byte 42): expected ':' after the member name", with
    // " at /a/b" after the position when there is a path.
    std::string ToString() const;
};

}  // namespace platform
