#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Streams JSON text into a string: tokens in, text out. The caller keeps the
// structure right (a Key before each member value, ends matching starts);
// separators and indentation are the writer's.
//
// - Compact (indent 0): no space or line break between tokens. Pretty (indent >
//   0): one member or element per line, "name": value, empty containers as {}
//   and [].
// - Strings: '"' and '\' are escaped, control characters as \b \f \n \r \t or
//   \u00xx (lower-case hex); "/" and all other characters are written as they
//   are, non-ASCII UTF-8 included. A byte that is not part of well-formed UTF-8
//   is written as U+FFFD, so the output is always valid JSON.
// - Numbers: integers in decimal; Double and Float in the shortest form that
//   reads back as the same double or float (std::to_chars). NaN and infinities
//   have no JSON form and are written as null.
class JsonWriter {
  public:
    explicit JsonWriter(std::string& out, int indent = 0) : out_(out), indent_(indent) {}

    void StartObject();
    void EndObject();
    void StartArray();
    void EndArray();
    void Key(std::string_view name);

    void String(std::string_view text);
    void Bool(bool value);
    void Null();
    void Int64(std::int64_t value);
    void Uint64(std::uint64_t value);
    void Double(double value);
    void Float(float value);
    // A number literal known to be valid JSON, written as it is.
    void RawNumber(std::string_view literal);

    // Appends `text` as a quoted, escaped JSON string.
    static void AppendQuoted(std::string& out, std::string_view text);

  private:
    friend class JsonNode;

    // For text known to be well-formed UTF-8 (every string in a JsonDocument is).
    static void AppendQuotedWellFormed(std::string& out, std::string_view text);
    void KeyWellFormed(std::string_view name);
    void StringWellFormed(std::string_view text);

    void BeforeValue();
    void NewLine(std::size_t depth);
    void Close(char bracket);

    std::string& out_;
    int indent_;
    std::vector<std::uint32_t> counts_;  // values written so far, per open container
    bool afterKey_ = false;
};

}  // namespace platform
