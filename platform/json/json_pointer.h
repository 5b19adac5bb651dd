#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Builds a JSON Pointer (RFC 6901) for diagnostics: "/Layouts/0/Key". The whole
// document is the empty pointer. In names, "~" is written "~0" and "/" "~1".
class JsonPointer {
  public:
    JsonPointer() = default;

    JsonPointer& Member(std::string_view name);
    JsonPointer& Index(std::size_t index);

    const std::string& Text() const { return text_; }
    bool Empty() const { return text_.empty(); }

    // One reference token, escaped.
    static std::string EscapeToken(std::string_view name);

  private:
    std::string text_;
};

}  // namespace platform
