// Parse errors (offset, line, column, reason), byte-order marks, the nesting
// limit, where parsed nodes came from, and large documents whose memory is
// handed from one parse to the next.

#include "platform/json/json_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::JsonReader;

struct ErrorCase {
    const char* what;
    // A std::string with its length, because some rows hold NUL bytes: std::string("\0[1]", 4)
    // keeps all four bytes, where a plain pointer would end at the first.
    std::string text;
    // When the text stops too early this equals its length: {"a": has five bytes and fails at
    // offset 5, one past the last byte.
    std::size_t offset;
    std::size_t line;
    // Characters since the start of the line, not bytes. In the row "column counts characters" the
    // x is at byte 7, yet its column is 7 and not 8, because the two bytes of the accented letter
    // count once. A leading byte-order mark takes no column at all.
    std::size_t column;
    const char* reason;
};

// Shared by the rows that stop outside a string. A text that ends inside a string has a reason of
// its own, so the two cases must stay apart.
const char* const TRUNCATED = "the text ends before the JSON value is complete";

// Where an error points depends on its kind. A number too large for a double is reported at its
// first digit, a bad escape at its backslash even when the wrong digit comes later, and bad UTF-8
// at the start of the broken sequence. In [01] the number ends after the 0, so the complaint is
// about the 1 at offset 2, where a comma or bracket is due.
TEST(JsonReader, ErrorsGivePositionAndReason) {
    const ErrorCase cases[] = {
        {"truncated after colon", R"({"a":)", 5, 1, 6, TRUNCATED},
        {"truncated object", R"({"a":1)", 6, 1, 7, TRUNCATED},
        {"truncated array", "[1,2", 4, 1, 5, TRUNCATED},
        {"truncated literal", "[tru", 4, 1, 5, TRUNCATED},
        {"truncated string", R"(["abc)", 5, 1, 6, "the text ends inside a string"},
        {"array closed by brace", "[1}", 2, 1, 3, "expected ',' or ']' after the array element"},
        {"object closed by bracket", R"({"a":1])", 6, 1, 7,
         "expected ',' or '}' after the member value"},
        {"close without open", "]", 0, 1, 1,
         "expected a value (object, array, string, number, true, false or null)"},
        {"extra close", "[1]]", 3, 1, 4, "unexpected text after the JSON value"},
        {"two values", "{} {}", 3, 1, 4, "unexpected text after the JSON value"},
        {"missing colon", R"({"a" 1})", 5, 1, 6, "expected ':' after the member name"},
        {"unquoted name", "{a:1}", 1, 1, 2, "expected a member name in double quotes"},
        {"trailing comma", "[1,]", 3, 1, 4,
         "expected a value (object, array, string, number, true, false or null)"},
        {"bad UTF-8 in a value", "[\"ab\xC3(\"]", 4, 1, 5, "the string is not well-formed UTF-8"},
        {"bad UTF-8 in a name", "{\"\xFF\":1}", 2, 1, 3, "the string is not well-formed UTF-8"},
        {"UTF-8 surrogate", "[\"\xED\xA0\x80\"]", 2, 1, 3, "the string is not well-formed UTF-8"},
        {"overlong UTF-8", "[\"\xC0\xAF\"]", 2, 1, 3, "the string is not well-formed UTF-8"},
        {"bad UTF-8 after a good character", "[\"\xC3\xA9\x80\"]", 4, 1, 4,
         "the string is not well-formed UTF-8"},
        {"bad UTF-8 outside strings", "[\xC3\xA9]", 1, 1, 2,
         "expected a value (object, array, string, number, true, false or null)"},
        {"escaped lone low surrogate", R"(["x\uDC00"])", 3, 1, 4,
         "the string holds an escaped low surrogate (\\uDC00-\\uDFFF) without a high surrogate "
         "before it"},
        {"escaped high surrogate alone", R"(["\uD800x"])", 2, 1, 3,
         "an escaped high surrogate (\\uD800-\\uDBFF) is not followed by an escaped low surrogate"},
        {"bad escape", R"(["\x"])", 2, 1, 3, "invalid escape sequence in a string"},
        {"bad hex escape", R"(["\u12G4"])", 2, 1, 3, "expected four hexadecimal digits after \\u"},
        {"raw tab", "[\"a\tb\"]", 3, 1, 4, "a string holds the control character U+0009 unescaped"},
        {"raw NUL in a string", std::string("[\"a\0b\"]", 7), 3, 1, 4,
         "a string holds a NUL byte (write it as \\u0000)"},
        {"NUL after the value", std::string("[1]\0", 4), 3, 1, 4, "unexpected NUL byte"},
        {"NUL first", std::string("\0[1]", 4), 0, 1, 1, "unexpected NUL byte"},
        {"empty", "", 0, 1, 1, "the text holds no JSON value"},
        {"white space only", " \n ", 3, 2, 2, "the text holds no JSON value"},
        {"lone byte-order mark", "\xEF\xBB\xBF", 3, 1, 1, "the text holds only a byte-order mark"},
        {"byte-order mark and space", "\xEF\xBB\xBF ", 4, 1, 2, "the text holds no JSON value"},
        {"cut byte-order mark", "\xEF\xBB{}", 0, 1, 1,
         "expected a value (object, array, string, number, true, false or null)"},
        {"error after byte-order mark", "\xEF\xBB\xBF[x]", 4, 1, 2,
         "expected a value (object, array, string, number, true, false or null)"},
        {"number beyond double (exponent)", "[1e400]", 1, 1, 2,
         "the number is too large for a double"},
        {"number beyond double (digits)", "[2e308]", 1, 1, 2,
         "the number is too large for a double"},
        {"fraction without digits", "[1.]", 3, 1, 4, "expected a digit after the decimal point"},
        {"exponent without digits", "[1e+]", 4, 1, 5, "expected a digit in the exponent"},
        {"leading zero", "[01]", 2, 1, 3, "expected ',' or ']' after the array element"},
        {"line and column", "{\n  \"a\": 1,\n  \"b\" 2\n}", 18, 3, 7,
         "expected ':' after the member name"},
        {"column counts characters", "[\"\xC3\xA9\", x]", 7, 1, 7,
         "expected a value (object, array, string, number, true, false or null)"},
        {"carriage return before line feed", "[1,\r\n x]", 6, 2, 2,
         "expected a value (object, array, string, number, true, false or null)"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = JsonReader::Parse(c.text);
        // An assertion that fails here leaves the whole test, so the rows after it are not tried;
        // the trace names the row that stopped it.
        ASSERT_FALSE(parsed.Ok());
        const platform::JsonError& error = parsed.Error();
        EXPECT_EQ(error.offset, c.offset);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_EQ(error.reason, c.reason);
        // Syntax errors carry no member path. The path is filled in when a well-formed value has
        // the wrong type for a record.
        EXPECT_TRUE(error.path.empty());
    }
}

TEST(JsonReader, ErrorTextNamesPlaceAndReason) {
    // The 1 is byte 8 and its line begins at byte 2, which makes it column 7. With an empty path
    // the message has no "at" part between position and reason.
    const auto parsed = JsonReader::Parse("{\n  \"a\" 1}");
    ASSERT_FALSE(parsed.Ok());
    EXPECT_EQ(parsed.Error().ToString(),
              "line 2, column 7 (byte 8): expected ':' after the member name");
}

TEST(JsonReader, ByteOrderMarkIsSkippedAndNotWrittenBack) {
    const std::string text = "\xEF\xBB\xBF{\"a\": \"b\"}";
    const auto parsed = JsonReader::Parse(text);
    ASSERT_TRUE(parsed.Ok()) << parsed.Error().ToString();
    EXPECT_EQ(parsed.Document().ToCompactText(), "{\"a\":\"b\"}");
    // The source text is kept whole, mark included, so offsets count the three bytes of the mark:
    // the root starts at offset 3 but still at column 1.
    EXPECT_EQ(parsed.Document().SourceText(), text);
    EXPECT_EQ(parsed.Document().Root().Offset(), 3u);
    EXPECT_EQ(parsed.Document().Root().Position()->column, 1u);
}

TEST(JsonReader, ByteOrderMarkOnlyAtTheStart) {
    // After a space the mark is no longer at the start and is refused as a value. In the next line
    // the first mark is skipped and the second is refused.
    EXPECT_FALSE(JsonReader::Parse(" \xEF\xBB\xBF{}").Ok());
    EXPECT_FALSE(JsonReader::Parse("\xEF\xBB\xBF\xEF\xBB\xBF{}").Ok());
}

// Gives depth arrays inside one another, the innermost empty: Nested(2) is [[]]. The text is
// well-formed at any depth above zero, so a refusal can come from the nesting limit alone.
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonReader, NestingIsLimitedWithoutExhaustingTheStack) {
    // The limit is inclusive: exactly MAX_DEPTH levels still parse.
    EXPECT_TRUE(JsonReader::Parse(Nested(JsonReader::MAX_DEPTH)).Ok());
    const auto tooDeep = JsonReader::Parse(Nested(JsonReader::MAX_DEPTH + 1));
    ASSERT_FALSE(tooDeep.Ok());
    // The opening brackets within the limit fill offsets 0 to MAX_DEPTH - 1, so the first one too
    // many sits at offset MAX_DEPTH.
    EXPECT_EQ(tooDeep.Error().offset, JsonReader::MAX_DEPTH);
    // The limit is spelled out in this text, so it has to be edited together with MAX_DEPTH.
    EXPECT_EQ(tooDeep.Error().reason, "arrays and objects nest deeper than 1000 levels");
    // Far deeper input is refused as quickly, objects as arrays.
    EXPECT_FALSE(JsonReader::Parse(std::string(1'000'000, '[')).Ok());
    // Neither this text nor the one above is ever closed, so both would fail as truncated too.
    // What counts is that Parse returns an error instead of overflowing the stack.
    std::string objects;
    for (int i = 0; i < 100'000; ++i)
        objects += "{\"a\":";
    EXPECT_FALSE(JsonReader::Parse(objects).Ok());
}

TEST(JsonReader, ScalarRootsAndSurroundingSpace) {
    // Space around and inside the value is dropped on writing, but a number keeps its spelling:
    // -0.5e-3 does not turn into -0.0005.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {" \t\r\n 12 \n", "12"}, {"\"x\"", "\"x\""}, {"true", "true"}, {"null", "null"},
        {"-0.5e-3", "-0.5e-3"},  {" [ ] ", "[]"},    {" { } ", "{}"},
    };
    for (const auto& c : cases) {
        const auto parsed = JsonReader::Parse(c.text);
        ASSERT_TRUE(parsed.Ok()) << c.text;
        EXPECT_EQ(parsed.Document().ToCompactText(), c.written);
    }
}

TEST(JsonReader, NodesKnowWhereTheyStart) {
    const std::string text =
        "{\n  \"a\": [true, null, -1.5, \"s\\n\", false],\n  \"b\": {\"c\": "
        "\"\xC3\xA9t\xC3\xA9\"}\n}";
    const auto parsed = JsonReader::Parse(text);
    ASSERT_TRUE(parsed.Ok()) << parsed.Error().ToString();
    const platform::JsonNode root = parsed.Document().Root();
    const platform::JsonNode a = root["a"];
    const struct {
        platform::JsonNode node;
        // The expected offset is where this text first occurs in the source, so a token must not
        // appear earlier. The object b is searched as {"c" because a lone brace would find the
        // root, and the strings include their opening quote.
        std::string token;
    } cases[] = {
        {root, "{"},
        {a, "["},
        {a.At(0), "true"},
        {a.At(1), "null"},
        {a.At(2), "-1.5"},
        {a.At(3), "\"s"},
        {a.At(4), "false"},
        {root["b"], "{\"c\""},
        {root["b"]["c"], "\"\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(c.node.Offset(), text.find(c.token));
    }
    const auto position = root["b"]["c"].Position();
    ASSERT_TRUE(position);
    EXPECT_EQ(position->line, 3u);
    // Two spaces, "b": and a space fill columns 1 to 7, {"c": and a space fill 8 to 13, and the
    // opening quote of the value is column 14.
    EXPECT_EQ(position->column, 14u);
    // A missing member reports the object that lacks it.
    EXPECT_EQ(root["b"]["zzz"].Position(), root["b"].Position());
    // The position falls back to the parent, but the path still names the member that was asked
    // for.
    EXPECT_EQ(root["b"]["zzz"].Path(), "/b/zzz");
    EXPECT_EQ(a.At(3).Path(), "/a/3");
}

// An array of `count` objects whose numbers start at `first`: at 40,000
// entries the text and its tree take several blocks of a megabyte or more.
std::string NumberedText(int count, int first) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ",";
        // The numbers start at first but the strings start at 0: NumberedText(2, 5) gives n 5 with
        // s v0, then n 6 with s v1.
        text += "{\"n\": " + std::to_string(first + i) + ", \"s\": \"v" + std::to_string(i) + "\"}";
    }
    return text + "]";
}

// Whether a document still holds what NumberedText(count, first) wrote.
void ExpectNumbered(const platform::JsonDocument& document, int count, int first) {
    const platform::JsonNode root = document.Root();
    // A failure here returns from this helper alone; the calling test goes on with its next
    // document.
    ASSERT_EQ(root.Size(), static_cast<std::size_t>(count));
    // Samples the array instead of reading all of it. For 40,000 entries the step is 5715, which
    // visits seven entries from 0 to 34290. The added 1 keeps the step above zero when count is
    // below 7.
    for (int i = 0; i < count; i += count / 7 + 1) {
        const platform::JsonNode entry = root.At(static_cast<std::size_t>(i));
        EXPECT_EQ(entry["n"].AsInt(), first + i);
        EXPECT_EQ(entry["s"].AsString(), "v" + std::to_string(i));
    }
    // The sampling can step over the last entry, so it is checked separately. This needs count to
    // be at least 1, since Size() - 1 would wrap around on an empty array.
    EXPECT_EQ(root.At(root.Size() - 1)["n"].AsInt(), first + count - 1);
}

// Freed blocks are handed to later parses of any size: each document keeps its
// own content while others are parsed and freed around it, past the number of
// blocks kept for reuse and after what was kept is given back.
TEST(JsonReader, LargeDocumentsKeepTheirContentWhileOthersReuseMemory) {
    // The number ranges of the rows do not overlap, so content leaking from one document into
    // another shows up as a wrong number. Adding the round shifts the numbers by one, which also
    // tells apart documents of equal size.
    const struct {
        int count;
        int first;
    } sizes[] = {{40000, 0}, {40000, 1000000}, {90000, 2000000}, {2000, 3000000}, {40000, 4000000}};
    // Freed documents leave an empty slot instead of being erased, because the checks below work
    // out from the index what a document must hold.
    std::vector<std::optional<platform::JsonDocument>> alive;
    for (int round = 0; round < 3; ++round) {
        for (const auto& size : sizes) {
            platform::JsonParseResult parsed =
                JsonReader::Parse(NumberedText(size.count, size.first + round));
            ASSERT_TRUE(parsed);
            alive.emplace_back(std::move(parsed.Document()));
        }
        // Every other document is freed, the oldest first, while the rest live on;
        // once, what was kept for reuse is given back in between.
        for (std::size_t i = 0; i < alive.size(); i += 2)
            alive[i].reset();
        // Called while the odd slots are still in use, so the check that follows also proves that
        // blocks belonging to live documents are left alone.
        if (round == 1) JsonReader::ReleaseKeptMemory();
        for (std::size_t i = 0; i < alive.size(); ++i) {
            if (!alive[i]) continue;
            // Slot 7 is row 7 % 5 = 2 and round 7 / 5 = 1, so it must hold 90,000 entries starting
            // at 2000001. Documents from earlier rounds are checked again in later ones.
            const auto& size = sizes[i % std::size(sizes)];
            ExpectNumbered(*alive[i], size.count,
                           size.first + static_cast<int>(i / std::size(sizes)));
        }
    }
}

}  // namespace
