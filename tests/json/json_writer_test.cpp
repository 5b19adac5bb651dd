// Writing: escaping, number forms, compact and pretty layout.

#include "platform/json/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/json/json_reader.h"

namespace {

using platform::JsonDocument;
using platform::JsonReader;
using platform::JsonWriter;

// The text is a std::string, so a case can hold a zero byte, given with its length; written
// includes the surrounding quotes.
struct EscapeCase {
    const char* what;
    std::string text;
    std::string written;
};

// Each text goes through three checks: the streaming writer, the document tree, and the reader fed
// with the tree's output. Bytes that are not well-formed UTF-8 become U+FFFD one malformed piece
// at a time, so the three bytes of an encoded surrogate give three replacements, while the cut
// sequence C3 gives one.
TEST(JsonWriter, StringsAreEscapedAndKeptOtherwise) {
    const std::string longPlain(37, 'x');
    const EscapeCase cases[] = {
        {"plain", "abc", "\"abc\""},
        {"quote", "a\"b", "\"a\\\"b\""},
        {"backslash", "a\\b", "\"a\\\\b\""},
        {"short escapes", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {"other controls", std::string("\0\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
        {"delete stays", "\x7f", "\"\x7f\""},
        {"slash stays", "a/b", "\"a/b\""},
        {"non-ASCII stays", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80",
         "\"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\""},
        {"line separator stays", "\xE2\x80\xA8", "\"\xE2\x80\xA8\""},
        {"escapes inside long runs", longPlain + "\"" + longPlain + "\n",
         "\"" + longPlain + "\\\"" + longPlain + "\\n\""},
        {"stray byte replaced",
         "a\xFF"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\""},
        {"cut sequence replaced", "a\xC3", "\"a\xEF\xBF\xBD\""},
        {"surrogate bytes replaced", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"empty", "", "\"\""},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string streamed;
        JsonWriter(streamed).String(c.text);
        EXPECT_EQ(streamed, c.written);

        // The tree writes the same, names as values.
        JsonDocument document;
        // One text serves as both name and value, so a difference in how names are escaped would
        // show. The empty text gives {"":""}, as an empty name is legal in JSON.
        document.Root().SetMember(c.text, c.text);
        EXPECT_EQ(document.ToCompactText(), "{" + c.written + ":" + c.written + "}");
        // And reads back what it wrote.
        const auto again = JsonReader::Parse(document.ToCompactText());
        // The reader refuses malformed UTF-8, so this would fail if the writer let a stray byte
        // through.
        ASSERT_TRUE(again.Ok()) << again.Error().ToString();
        // Compared with the written text and not with c.text, because replaced bytes do not come
        // back: a, FF, b is read again as a, U+FFFD, b.
        EXPECT_EQ(again.Document().ToCompactText(), document.ToCompactText());
    }
}

// Shortest form means the fewest digits that read back as the same value. Negative zero keeps its
// sign, and NaN and the infinities become null because JSON has no number for them.
TEST(JsonWriter, NumbersInShortestRoundTripForm) {
    const struct {
        double value;
        const char* written;
    } doubles[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {0.1, "0.1"},
        {-140.5, "-140.5"},
        {1e21, "1e+21"},
        {1e-7, "1e-07"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : doubles) {
        std::string text;
        JsonWriter(text).Double(c.value);
        EXPECT_EQ(text, c.written);
    }
    // Floats need their own path: 0.1f widened to double would need 0.10000000149011612 to
    // round-trip, but as a float 0.1 is enough.
    const struct {
        float value;
        const char* written;
    } floats[] = {
        {0.1f, "0.1"},
        {96.25f, "96.25"},
        {187.5f, "187.5"},
        {33.333332f, "33.333332"},
        {1.0f, "1"},
        {3.4028235e38f, "3.4028235e+38"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const auto& c : floats) {
        std::string text;
        JsonWriter(text).Float(c.value);
        EXPECT_EQ(text, c.written);
    }
    // Both limits lie beyond 2^53, where a double no longer holds each integer, so a detour
    // through double would change the digits.
    std::string integers;
    JsonWriter writer(integers);
    writer.StartArray();
    writer.Int64(std::numeric_limits<std::int64_t>::min());
    writer.Uint64(std::numeric_limits<std::uint64_t>::max());
    writer.EndArray();
    EXPECT_EQ(integers, "[-9223372036854775808,18446744073709551615]");
}

// Shared by the two layout tests: spaces around the tokens, empty containers, a space inside a
// string, and a number with a trailing zero.
constexpr const char* SPACED =
    R"( { "a" : [ 1 , 2.50 , { } , [ ] , "x y" ] , "b" : { "c" : null , "d" : true } } )";

TEST(JsonWriter, CompactHasNothingBetweenTokens) {
    const auto parsed = JsonReader::Parse(SPACED);
    ASSERT_TRUE(parsed.Ok());
    // Number text is kept as it was read, so 2.50 does not shrink to 2.5, and the space inside "x
    // y" survives.
    EXPECT_EQ(parsed.Document().ToCompactText(),
              R"({"a":[1,2.50,{},[],"x y"],"b":{"c":null,"d":true}})");
    // A single node can be written too, without its name or its parent.
    EXPECT_EQ(parsed.Document()["b"].ToCompactText(), R"({"c":null,"d":true})");
}

TEST(JsonWriter, PrettyPutsEachValueOnItsLine) {
    const auto parsed = JsonReader::Parse(SPACED);
    ASSERT_TRUE(parsed.Ok());
    // The argument is the indent per level. Empty containers stay on one line, and no line break
    // follows the last brace.
    EXPECT_EQ(parsed.Document().ToPrettyText(2),
              "{\n"
              "  \"a\": [\n"
              "    1,\n"
              "    2.50,\n"
              "    {},\n"
              "    [],\n"
              "    \"x y\"\n"
              "  ],\n"
              "  \"b\": {\n"
              "    \"c\": null,\n"
              "    \"d\": true\n"
              "  }\n"
              "}");
}

// The caller never writes a comma: the writer puts one before a value or name that follows another
// in the same container, and none between a name and its value. The object closed inside the list
// counts as a value, so null gets its comma. RawNumber passes its text on unchanged, which keeps
// the final zero of 1.50.
TEST(JsonWriter, StreamingSeparatesValues) {
    std::string text;
    JsonWriter writer(text);
    writer.StartObject();
    writer.Key("list");
    writer.StartArray();
    writer.Bool(false);
    writer.StartObject();
    writer.EndObject();
    writer.Null();
    writer.EndArray();
    writer.Key("n");
    writer.RawNumber("1.50");
    writer.EndObject();
    EXPECT_EQ(text, R"({"list":[false,{},null],"n":1.50})");
}

// One call per level would risk running out of stack at this depth. The tree is built by hand and
// the result is compared as text, without parsing it again.
TEST(JsonWriter, DeepTreesBuiltInCodeAreWrittenWithoutRecursion) {
    JsonDocument document;
    platform::JsonNode node = document.NewArray();
    ASSERT_TRUE(document.SetRoot(node));
    constexpr int DEPTH = 100'000;
    // Counting starts at 1 because the root is already the first array: 1 + 99,999 gives DEPTH
    // opening brackets.
    for (int i = 1; i < DEPTH; ++i) {
        platform::JsonNode inner = document.NewArray();
        ASSERT_TRUE(node.Append(inner));
        node = inner;
    }
    const std::string text = document.ToCompactText();
    EXPECT_EQ(text, std::string(DEPTH, '[') + std::string(DEPTH, ']'));
}

}  // namespace
