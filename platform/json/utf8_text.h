#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_text_position.h"

namespace platform {

// Text that should be UTF-8 but may hold malformed bytes, read the way a
// tolerant reader (a browser, an editor) reads it.
class Utf8Text {
  public:
    struct Replaced {
        std::string text;                 // the text with each malformed sequence as U+FFFD
        JsonTextPosition firstMalformed;  // where the first one started, in the original text
        std::size_t count = 0;            // how many sequences were replaced
    };

    // None when `text` is well-formed UTF-8. Otherwise each maximal malformed
    // subpart (a byte that can't start a sequence, or the start of a sequence
    // that breaks off) becomes one U+FFFD, as Unicode recommends: "\xE2\x82A"
    // reads as U+FFFD followed by "A". Lines and columns count as in
    // JsonTextPosition (a leading byte-order mark is not a column).
    static std::optional<Replaced> ReplaceMalformed(std::string_view text);
};

}  // namespace platform
