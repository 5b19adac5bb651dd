#pragma once

#include <cstdint>
#include <string_view>

#include "platform/json/json_parse_result.h"

namespace platform {

// Parses JSON text (RFC 8259) into a JsonDocument.
//
// - The text must be UTF-8; every string is checked, and a string that is not
//   well-formed UTF-8 or holds an escaped lone surrogate ("\uDC00") is an error.
// - A leading UTF-8 byte-order mark is skipped (never written back); a text that
//   is only a byte-order mark is an error, like an empty one.
// - Exactly one value, with only white space around it.
// - Numbers that overflow a double ("1e400") are errors; numbers too small for
//   one ("1e-400") read as zero. Every number keeps its literal.
// - Arrays and objects may nest MAX_DEPTH deep. Deeper text is an error, so no
//   text can exhaust the stack of the parser or of code that walks the tree
//   recursively.
//
// Errors are returned, never thrown: byte offset, line, column and a reason.
class JsonReader {
  public:
    static constexpr std::uint32_t MAX_DEPTH = 1000;

    static JsonParseResult Parse(std::string_view text);

    // Large blocks of freed documents are kept on their thread for the next
    // parse (a scene loaded again reuses them without a page fault); this
    // gives back what the calling thread keeps, as on a low-memory warning.
    // Documents still alive are not touched.
    static void ReleaseKeptMemory();
};

}  // namespace platform
