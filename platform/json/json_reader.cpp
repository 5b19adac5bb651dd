// Parsing: RapidJSON's SAX reader feeding our own tree.
//
// The language store parses a whole file on every lookup, so the parse is built
// for speed, close to RapidJSON's own in-situ DOM parse:
// - The text is copied twice: `source` stays as given (positions, number
//   literals, error reports); `parseBuffer` is decoded in place by RapidJSON, so
//   string values are views into it and are never copied.
// - Nodes come from the document's arena. Children wait on a scratch stack until
//   their container ends, then move into one exactly sized array.
// - Numbers reach us as literals (kParseNumbersAsStringsFlag) and are converted
//   with std::from_chars, which is exact; the literal is kept for writing back.
// - RapidJSON's encoding check is per character and would double the parse
//   time. Instead one SIMD pass checks the whole text before parsing: outside
//   strings only ASCII is valid JSON anyway, so a well-formed text has
//   well-formed strings. Only when that pass fails does the builder check each
//   decoded string (to report the first error, which may be a syntax error
//   before the bad byte) and scan the source again to find the exact offset.
// - Escaped lone low surrogates show only in decoded strings (RapidJSON 1.1
//   encodes "\uDC00" as the ill-formed bytes ED B0 80, and accepts it). The
//   text pass notes any "\uDC".."\uDF"; only then are decoded strings searched
//   for such bytes.
// - The recursive parser is used (5-10% faster here than the iterative one); the
//   builder refuses nesting deeper than MAX_DEPTH before RapidJSON recurses
//   further, which bounds its stack use.
// - kParseStopWhenDoneFlag: RapidJSON reads a NUL byte as the end of the text,
//   so we check ourselves that only white space follows the value.

#include "platform/json/json_reader.h"

#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/json/detail/json_number.h"
#include "platform/json/detail/json_tree.h"
#include "platform/json/detail/utf8.h"

namespace platform {

using detail::JsonMember;
using detail::JsonNodeData;
using detail::JsonNumberKind;

namespace {

constexpr std::size_t PADDING = 64;  // zero bytes after the text: NUL end and room for SIMD reads
constexpr std::string_view BOM = "\xEF\xBB\xBF";

constexpr char REASON_ONLY_BOM[] = "the text holds only a byte-order mark";
constexpr char REASON_EMPTY[] = "the text holds no JSON value";
constexpr char REASON_TRUNCATED[] = "the text ends before the JSON value is complete";
constexpr char REASON_TRUNCATED_STRING[] = "the text ends inside a string";
constexpr char REASON_NUL[] = "unexpected NUL byte";
constexpr char REASON_TRAILING[] = "unexpected text after the JSON value";
constexpr char REASON_TOO_DEEP[] = "arrays and objects nest deeper than 1000 levels";
constexpr char REASON_BAD_UTF8[] = "the string is not well-formed UTF-8";
constexpr char REASON_LONE_LOW_SURROGATE[] =
    "the string holds an escaped low surrogate (\\uDC00-\\uDFFF) without a high surrogate before "
    "it";
constexpr char REASON_NUMBER_TOO_LARGE[] = "the number is too large for a double";
constexpr char REASON_TOO_LARGE[] = "the text is larger than 4 GiB";

static_assert(JsonReader::MAX_DEPTH == 1000, "REASON_TOO_DEEP names the limit");

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

unsigned HexValue(const char* p) {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value |= static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<unsigned>(c - 'a' + 10);
        } else {
            value |= static_cast<unsigned>(c - 'A' + 10);
        }
    }
    return value;
}

class TreeBuilder {
  public:
    using Ch = char;

    TreeBuilder(detail::JsonDocumentData& document, rapidjson::InsituStringStream& stream,
                const detail::Utf8TextScan& scan)
        : document_(document),
          stream_(stream),
          buffer_(document.parseBuffer),
          checkEachString_(!scan.wellFormed),
          checkLowSurrogates_(scan.mayHaveLowSurrogateEscape) {
        entries_.reserve(64);
        containers_.reserve(32);
    }

    bool Null() { return Push(NewNode(JsonType::Null, End() - 4)); }

    bool Bool(bool value) {
        JsonNodeData* node = NewNode(JsonType::Bool, End() - (value ? 4 : 5));
        node->boolean = value;
        return Push(node);
    }

    // Not called: numbers arrive as RawNumber.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(std::int64_t) { return false; }
    bool Uint64(std::uint64_t) { return false; }
    bool Double(double) { return false; }

    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const std::size_t offset = OffsetOf(text);
        JsonNodeData* node = NewNode(JsonType::Number, offset);
        node->number.literalSize = length;
        const char* end = text + length;
        if (std::string_view(text, length).find_first_of(".eE") == std::string_view::npos) {
            std::int64_t i = 0;
            const auto result = std::from_chars(text, end, i);
            if (result.ec == std::errc()) {
                if (i == 0 && text[0] == '-') {  // keep the sign of "-0"
                    node->numberKind = JsonNumberKind::Double;
                    node->number.d = -0.0;
                } else {
                    node->numberKind = JsonNumberKind::Int64;
                    node->number.i = i;
                }
                return Push(node);
            }
            std::uint64_t u = 0;
            if (text[0] != '-' && std::from_chars(text, end, u).ec == std::errc()) {
                node->numberKind = JsonNumberKind::Uint64;
                node->number.u = u;
                return Push(node);
            }
        }
        double d = 0.0;
        const auto result = std::from_chars(text, end, d);
        if (result.ec != std::errc()) {
            if (!detail::LiteralUnderflows({text, length}))
                return Fail(offset, REASON_NUMBER_TOO_LARGE);
            d = text[0] == '-' ? -0.0 : 0.0;
        }
        node->numberKind = JsonNumberKind::Double;
        node->number.d = d;
        return Push(node);
    }

    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (!CheckUtf8(text, length)) return false;
        JsonNodeData* node = NewNode(JsonType::String, OffsetOf(text) - 1);
        node->string = {text, length};
        return Push(node);
    }

    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (!CheckUtf8(text, length)) return false;
        pendingName_ = text;
        pendingNameSize_ = length;
        return true;
    }

    bool StartObject() { return StartContainer(JsonType::Object); }
    bool StartArray() { return StartContainer(JsonType::Array); }

    bool EndObject(rapidjson::SizeType count) {
        JsonNodeData* node = containers_.back();
        containers_.pop_back();
        auto* members = document_.arena.AllocateArray<JsonMember>(count);
        std::copy(entries_.end() - count, entries_.end(), members);
        entries_.resize(entries_.size() - count);
        node->object = {members, count, count};
        if (!sawDuplicate_) sawDuplicate_ = HasDuplicateNames(members, count);
        return true;
    }

    bool SawDuplicateNames() const { return sawDuplicate_; }

    bool EndArray(rapidjson::SizeType count) {
        JsonNodeData* node = containers_.back();
        containers_.pop_back();
        auto* items = document_.arena.AllocateArray<JsonNodeData*>(count);
        const JsonMember* first = entries_.data() + (entries_.size() - count);
        for (rapidjson::SizeType i = 0; i < count; ++i)
            items[i] = first[i].value;
        entries_.resize(entries_.size() - count);
        node->array = {items, count, count};
        return true;
    }

    JsonNodeData* Root() const { return entries_.size() == 1 ? entries_[0].value : nullptr; }

    bool Failed() const { return failed_; }
    std::size_t ErrorOffset() const { return errorOffset_; }
    const char* ErrorReason() const { return errorReason_; }

  private:
    std::size_t OffsetOf(const char* p) const { return static_cast<std::size_t>(p - buffer_); }
    std::size_t End() const { return document_.bomSize + stream_.Tell(); }

    JsonNodeData* NewNode(JsonType type, std::size_t offset) {
        auto* node = new (document_.arena.Allocate(sizeof(JsonNodeData))) JsonNodeData();
        node->type = type;
        node->offset = static_cast<std::uint32_t>(offset);
        node->parent = containers_.empty() ? nullptr : containers_.back();
        return node;
    }

    bool Push(JsonNodeData* node) {
        entries_.push_back({pendingName_, pendingNameSize_, node});
        return true;
    }

    bool StartContainer(JsonType type) {
        const std::size_t offset = End() - 1;
        if (containers_.size() >= JsonReader::MAX_DEPTH) return Fail(offset, REASON_TOO_DEEP);
        JsonNodeData* node = NewNode(type, offset);
        Push(node);
        containers_.push_back(node);
        return true;
    }

    bool Fail(std::size_t offset, const char* reason) {
        failed_ = true;
        errorOffset_ = offset;
        errorReason_ = reason;
        return false;
    }

    bool CheckUtf8(const char* text, std::size_t length) {
        if (checkEachString_) {
            if (detail::FindInvalidUtf8(text, length) == detail::UTF8_VALID) return true;
        } else if (!checkLowSurrogates_ || !HasEncodedSurrogate(text, length)) {
            return true;
        }
        LocateBadString(OffsetOf(text));
        return false;
    }

    static bool HasEncodedSurrogate(const char* text, std::size_t length) {
        const char* end = text + length;
        for (const char* p = text; (p = static_cast<const char*>(std::memchr(
                                        p, 0xED, static_cast<std::size_t>(end - p)))) != nullptr;
             ++p) {
            if (p + 1 < end && static_cast<unsigned char>(p[1]) >= 0xA0) return true;
        }
        return false;
    }

    // Finds, in the untouched source, the first byte of the string that starts
    // at `begin` that makes it bad: an ill-formed UTF-8 sequence or an escaped
    // lone low surrogate. RapidJSON has checked the escapes' syntax and refused
    // high surrogates without a low one.
    void LocateBadString(std::size_t begin) {
        const char* s = document_.source;
        const std::size_t size = document_.sourceSize;
        std::size_t i = begin;
        while (i < size && s[i] != '"') {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c == '\\') {
                if (s[i + 1] != 'u') {
                    i += 2;
                    continue;
                }
                const unsigned codepoint = HexValue(s + i + 2);
                if (codepoint >= 0xDC00 && codepoint <= 0xDFFF) {
                    Fail(i, REASON_LONE_LOW_SURROGATE);
                    return;
                }
                i += codepoint >= 0xD800 && codepoint <= 0xDBFF ? 12 : 6;
                continue;
            }
            if (c < 0x80) {
                ++i;
                continue;
            }
            const std::size_t n =
                detail::Utf8SequenceLength(reinterpret_cast<const unsigned char*>(s + i), size - i);
            if (n == 0) {
                Fail(i, REASON_BAD_UTF8);
                return;
            }
            i += n;
        }
        Fail(begin - 1, REASON_BAD_UTF8);  // not reached for text RapidJSON accepted
    }

    // Whether an object repeats a name, tested as it ends, while its members
    // are still in the cache; a document without one needs no later pass
    // over its whole tree (JsonDocument::RemoveDuplicateMembers).
    bool HasDuplicateNames(const JsonMember* members, rapidjson::SizeType count) {
        constexpr rapidjson::SizeType SMALL = 16;
        if (count <= SMALL) {
            for (rapidjson::SizeType i = 1; i < count; ++i)
                for (rapidjson::SizeType k = 0; k < i; ++k)
                    if (members[k].nameSize == members[i].nameSize &&
                        members[k].Name() == members[i].Name())
                        return true;
            return false;
        }
        names_.clear();
        for (rapidjson::SizeType i = 0; i < count; ++i)
            if (!names_.insert(members[i].Name()).second) return true;
        return false;
    }

    detail::JsonDocumentData& document_;
    bool sawDuplicate_ = false;
    std::unordered_set<std::string_view> names_;
    rapidjson::InsituStringStream& stream_;
    const char* buffer_;
    std::vector<JsonMember> entries_;        // finished values waiting for their container
    std::vector<JsonNodeData*> containers_;  // open arrays and objects, innermost last
    const bool checkEachString_;
    const bool checkLowSurrogates_;
    const char* pendingName_ = nullptr;
    std::uint32_t pendingNameSize_ = 0;
    bool failed_ = false;
    std::size_t errorOffset_ = 0;
    const char* errorReason_ = "";
};

std::string ReasonFor(rapidjson::ParseErrorCode code, std::size_t offset,
                      const detail::JsonDocumentData& document) {
    using rapidjson::ParseErrorCode;
    const std::size_t size = document.sourceSize;
    if (code == rapidjson::kParseErrorDocumentEmpty) {
        if (offset < size) return REASON_NUL;  // RapidJSON stops at a NUL byte
        return document.bomSize > 0 && size == document.bomSize ? REASON_ONLY_BOM : REASON_EMPTY;
    }
    if (offset >= size) {
        return code == rapidjson::kParseErrorStringMissQuotationMark ? REASON_TRUNCATED_STRING
                                                                     : REASON_TRUNCATED;
    }
    const auto byte = static_cast<unsigned char>(document.source[offset]);
    switch (code) {
        case rapidjson::kParseErrorStringMissQuotationMark:
            return "a string holds a NUL byte (write it as \\u0000)";
        case rapidjson::kParseErrorStringEscapeInvalid:
            if (byte < 0x20) {
                static constexpr char HEX[] = "0123456789ABCDEF";
                return std::string("a string holds the control character U+00") + HEX[byte >> 4] +
                       HEX[byte & 0xF] + " unescaped";
            }
            return "invalid escape sequence in a string";
        default:
            break;
    }
    if (byte == 0) return REASON_NUL;
    switch (code) {
        case rapidjson::kParseErrorValueInvalid:
            return "expected a value (object, array, string, number, true, false or null)";
        case rapidjson::kParseErrorObjectMissName:
            return "expected a member name in double quotes";
        case rapidjson::kParseErrorObjectMissColon:
            return "expected ':' after the member name";
        case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
            return "expected ',' or '}' after the member value";
        case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
            return "expected ',' or ']' after the array element";
        case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
            return "expected four hexadecimal digits after \\u";
        case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
            return "an escaped high surrogate (\\uD800-\\uDBFF) is not followed by an escaped low "
                   "surrogate";
        case rapidjson::kParseErrorNumberTooBig:
            return REASON_NUMBER_TOO_LARGE;
        case rapidjson::kParseErrorNumberMissFraction:
            return "expected a digit after the decimal point";
        case rapidjson::kParseErrorNumberMissExponent:
            return "expected a digit in the exponent";
        default:
            return "syntax error";
    }
}

JsonError MakeError(const detail::JsonDocumentData& document, std::size_t offset,
                    std::string reason) {
    const JsonTextPosition position = document.PositionOf(offset);
    JsonError error;
    error.offset = position.offset;
    error.line = position.line;
    error.column = position.column;
    error.reason = std::move(reason);
    return error;
}

void PaddedCopy(std::string_view text, char* copy) {
    std::memcpy(copy, text.data(), text.size());
    std::memset(copy + text.size(), 0, PADDING);
}

}  // namespace

void JsonReader::ReleaseKeptMemory() {
    detail::ReleaseKeptBlocks();
}

JsonParseResult JsonReader::Parse(std::string_view text) {
    if (text.size() >= detail::JSON_NO_OFFSET) {
        JsonError error;
        error.reason = REASON_TOO_LARGE;
        return error;
    }
    // The first arena block fits a typical text's nodes; denser texts grow it.
    auto document = std::make_unique<detail::JsonDocumentData>(text.size() + 1024);
    const std::size_t padded = (text.size() + PADDING + 15) & ~std::size_t{15};
    document->textBlock = detail::JsonBlock(2 * padded);
    char* source = document->textBlock.Chars();
    PaddedCopy(text, source);
    PaddedCopy(text, source + padded);
    document->source = source;
    document->parseBuffer = source + padded;
    document->sourceSize = text.size();
    document->bomSize = text.starts_with(BOM) ? BOM.size() : 0;

    rapidjson::InsituStringStream stream(document->parseBuffer + document->bomSize);
    static_assert(PADDING >= detail::UTF8_SCAN_PADDING);
    const detail::Utf8TextScan scan = detail::ScanUtf8Text(source, text.size());
    TreeBuilder builder(*document, stream, scan);
    rapidjson::Reader reader;
    constexpr unsigned FLAGS = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag |
                               rapidjson::kParseStopWhenDoneFlag;
    const rapidjson::ParseResult parsed = reader.Parse<FLAGS>(stream, builder);
    if (parsed.IsError()) {
        if (builder.Failed()) {
            return MakeError(*document, builder.ErrorOffset(), builder.ErrorReason());
        }
        const std::size_t offset = document->bomSize + parsed.Offset();
        return MakeError(*document, offset, ReasonFor(parsed.Code(), offset, *document));
    }
    std::size_t end = document->bomSize + stream.Tell();
    while (end < text.size() && IsJsonSpace(text[end]))
        ++end;
    if (end != text.size()) {
        return MakeError(*document, end, text[end] == '\0' ? REASON_NUL : REASON_TRAILING);
    }
    document->root = builder.Root();
    document->mayRepeatNames = builder.SawDuplicateNames();
    return JsonDocument(std::move(document));
}

}  // namespace platform
