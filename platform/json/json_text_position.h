#pragma once

#include <cstddef>

namespace platform {

// A place in a JSON text. The offset counts bytes from the start of the text (a
// byte-order mark included); line and column start at 1. Lines end at "\n" (a
// "\r" before it belongs to the line); a column counts UTF-8 characters, so a
// multi-byte character is one column, as an editor shows it.
struct JsonTextPosition {
    std::size_t offset = 0;
    std::size_t line = 1;
    std::size_t column = 1;

    friend bool operator==(const JsonTextPosition&, const JsonTextPosition&) = default;
};

}  // namespace platform
