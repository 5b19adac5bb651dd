/*
 * Grows the pointer text by one slash-led token per call, from the root down.
 */
#include "platform/json/json_pointer.h"

namespace platform {

std::string JsonPointer::EscapeToken(std::string_view name) {
    std::string token;
    token.reserve(name.size());
    // One pass, so a written "~" is not escaped again: "a/~b" gives "a~1~0b".
    for (const char c : name) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

JsonPointer& JsonPointer::Member(std::string_view name) {
    // Even an empty name adds "/", which keeps it distinct from the root.
    text_ += '/';
    text_ += EscapeToken(name);
    return *this;
}

JsonPointer& JsonPointer::Index(std::size_t index) {
    text_ += '/';
    text_ += std::to_string(index);
    return *this;
}

}  // namespace platform
