/*
 * Turns a stream of write calls into JSON text appended to the caller's string. Each key or value
 * first goes through BeforeValue, which decides on a comma and line break from a stack with one
 * count per open container and a flag that a key was just written. Containers push a count after
 * their opening bracket and pop it on closing. Strings are copied in runs that need no escape,
 * tested eight bytes at a time where possible.
 */
#include "platform/json/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/json/detail/utf8.h"

namespace platform {

namespace {

constexpr std::uint64_t ONES = 0x0101010101010101ull;
constexpr std::uint64_t HIGHS = 0x8080808080808080ull;

// True when none of the eight bytes needs escaping: no '"', '\\' or control
// character (bytes of multi-byte characters pass). Bit tricks: a byte-wise "has
// zero" and "has less than"; borrows can only give false alarms.
bool PlainWord(std::uint64_t w) {
    const std::uint64_t quote = w ^ (ONES * '"');
    const std::uint64_t slash = w ^ (ONES * '\\');
    // A byte below 0x20 wraps and sets its high bit: 0x1F - 0x20 gives 0xFF. The ~w mask lets
    // bytes from 0x80 up pass, so multi-byte characters stay on the fast path.
    const std::uint64_t control = (w - ONES * 0x20) & ~w;
    const std::uint64_t hasQuote = (quote - ONES) & ~quote;
    const std::uint64_t hasSlash = (slash - ONES) & ~slash;
    return ((control | hasQuote | hasSlash) & HIGHS) == 0;
}

void AppendEscape(std::string& out, unsigned char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    static constexpr char HEX[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 0xF]};
    out.append(escape, sizeof escape);
}

template <class T>
void AppendNumber(std::string& out, T value) {
    char buffer[32];
    // The longest results fit, 20 characters for a 64-bit integer and 24 for a double, so the
    // error code is not tested.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace

void JsonWriter::AppendQuotedWellFormed(std::string& out, std::string_view text) {
    out.push_back('"');
    const char* p = text.data();
    const std::size_t n = text.size();
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < n) {
        if (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            // A flagged word falls through to the byte test, which moves on by one byte; the word
            // test is then tried again from there.
            if (PlainWord(word)) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(p[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        // Copy the plain run before this byte, then start the next run after it: a"b is copied as
        // the runs a and b around the escape.
        out.append(p + runStart, i - runStart);
        AppendEscape(out, c);
        runStart = ++i;
    }
    out.append(p + runStart, n - runStart);
    out.push_back('"');
}

void JsonWriter::AppendQuoted(std::string& out, std::string_view text) {
    std::string storage;
    AppendQuotedWellFormed(out, detail::WellFormedUtf8(text, storage));
}

void JsonWriter::NewLine(std::size_t depth) {
    out_.push_back('\n');
    out_.append(depth * static_cast<std::size_t>(indent_), ' ');
}

void JsonWriter::BeforeValue() {
    // The key already counted this member and wrote any comma, so its value adds neither.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (counts_.empty()) return;
    if (counts_.back()++ > 0) out_.push_back(',');
    if (indent_ > 0) NewLine(counts_.size());
}

void JsonWriter::Close(char bracket) {
    const std::uint32_t count = counts_.back();
    counts_.pop_back();
    // The count is popped by now, so the bracket is indented at the parent's depth. An empty
    // container closes on the same line.
    if (indent_ > 0 && count > 0) NewLine(counts_.size());
    out_.push_back(bracket);
}

void JsonWriter::StartObject() {
    BeforeValue();
    out_.push_back('{');
    // Pushed after BeforeValue, so the object counts as a value of its parent and not of itself.
    counts_.push_back(0);
}

void JsonWriter::EndObject() {
    Close('}');
}

void JsonWriter::StartArray() {
    BeforeValue();
    out_.push_back('[');
    counts_.push_back(0);
}

void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendQuoted(out_, name);
    out_.push_back(':');
    if (indent_ > 0) out_.push_back(' ');
    afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    AppendQuoted(out_, text);
}

void JsonWriter::KeyWellFormed(std::string_view name) {
    BeforeValue();
    AppendQuotedWellFormed(out_, name);
    out_.push_back(':');
    if (indent_ > 0) out_.push_back(' ');
    afterKey_ = true;
}

void JsonWriter::StringWellFormed(std::string_view text) {
    BeforeValue();
    AppendQuotedWellFormed(out_, text);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Int64(std::int64_t value) {
    BeforeValue();
    AppendNumber(out_, value);
}

void JsonWriter::Uint64(std::uint64_t value) {
    BeforeValue();
    AppendNumber(out_, value);
}

void JsonWriter::Double(double value) {
    BeforeValue();
    if (std::isfinite(value)) {
        AppendNumber(out_, value);
    } else {
        out_ += "null";
    }
}

void JsonWriter::Float(float value) {
    BeforeValue();
    // Formatted as a float, not widened: 0.1f gives 0.1, where the same value as a double would
    // give 0.10000000149011612.
    if (std::isfinite(value)) {
        AppendNumber(out_, value);
    } else {
        out_ += "null";
    }
}

void JsonWriter::RawNumber(std::string_view literal) {
    BeforeValue();
    out_ += literal;
}

}  // namespace platform
