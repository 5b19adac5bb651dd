// UTF-8 handling: the stress file's lines kept or refused, and the whole-text
// SIMD check agreeing with the plain one.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/detail/utf8.h"
#include "platform/json/json_reader.h"
#include "platform/json/utf8_text.h"
#include "tests/json/json_test_files.h"

namespace {

using platform::JsonReader;

// Which sections of UTF-8-test.txt hold well-formed text in their non-ASCII
// lines. A section's entry holds for its subsections unless they have their own.
struct SectionRule {
    std::string_view section;
    bool wellFormed;
};

constexpr SectionRule SECTIONS[] = {
    {"1", true},                      // correct UTF-8 text
    {"2.1", true},                    // first sequence of each length: 1 to 4 bytes are fine,
    {"2.1.5", false},                 // 5 and 6 bytes are beyond U+10FFFF
    {"2.1.6", false}, {"2.2", true},  // last sequence of each length: up to U+FFFF fine,
    {"2.2.4", false},                 // U+1FFFFF and longer forms are not
    {"2.2.5", false}, {"2.2.6", false},
    {"2.3", true},     // other boundaries: U+D7FF, U+E000, U+FFFD, U+10FFFF fine,
    {"2.3.5", false},  // U+110000 not
    {"3", false},      // malformed sequences
    {"4", false},      // overlong forms
    {"5.1", false},    // UTF-16 surrogates, single
    {"5.2", false},    // and paired
    {"5.3", true},     // noncharacters are well-formed code points
};

bool SectionWellFormed(std::string_view section) {
    const SectionRule* best = nullptr;
    for (const SectionRule& rule : SECTIONS) {
        const bool covers = section == rule.section || (section.starts_with(rule.section) &&
                                                        section.size() > rule.section.size() &&
                                                        section[rule.section.size()] == '.');
        if (covers && (best == nullptr || rule.section.size() > best->section.size())) best = &rule;
    }
    return best == nullptr || best->wellFormed;
}

bool IsAscii(std::string_view line) {
    for (const char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The line as a JSON string, escaped as the writer escapes.
std::string Quoted(std::string_view line) {
    std::string json = "\"";
    for (const char c : line) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char HEX[] = "0123456789abcdef";
            json += "\\u00";
            json += HEX[static_cast<unsigned char>(c) >> 4];
            json += HEX[c & 0xF];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

TEST(JsonUtf8, StressFileLinesKeptOrRefusedByTheirSection) {
    const std::string text =
        json_test::ReadFile(json_test::PeerSuites() / "utf8-kuhn" / "UTF-8-test.txt");
    ASSERT_FALSE(text.empty());
    std::string section;
    int kept = 0;
    int refused = 0;
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line[0] >= '1' && line[0] <= '9')
            section = line.substr(0, line.find(' '));
        SCOPED_TRACE("line " + std::to_string(number) + ", section " + section);

        const std::string json = Quoted(line);
        const auto parsed = JsonReader::Parse(json);
        if (IsAscii(line) || SectionWellFormed(section)) {
            ASSERT_TRUE(parsed.Ok()) << parsed.Error().ToString();
            EXPECT_EQ(parsed.Document().Root().AsString(), line);
            EXPECT_EQ(parsed.Document().ToCompactText(), json);
            ++kept;
            continue;
        }
        ASSERT_FALSE(parsed.Ok());
        const platform::JsonError& error = parsed.Error();
        EXPECT_EQ(error.reason, "the string is not well-formed UTF-8");
        ASSERT_GT(error.offset, 0u);
        ASSERT_LT(error.offset, json.size() - 1);
        EXPECT_GE(static_cast<unsigned char>(json[error.offset]), 0x80u);
        // Everything before the reported byte is fine.
        EXPECT_TRUE(JsonReader::Parse(json.substr(0, error.offset) + "\"").Ok());
        EXPECT_EQ(error.line, 1u);
        ++refused;
    }
    EXPECT_GT(kept, 200);
    EXPECT_GT(refused, 60);
}

// --- The whole-text check ------------------------------------------------------

using platform::detail::ScanUtf8Text;
using platform::detail::ScanUtf8TextScalar;
using platform::detail::UTF8_SCAN_PADDING;

void ExpectSameVerdict(std::string text) {
    const std::size_t size = text.size();
    text.append(UTF8_SCAN_PADDING, '\0');
    const auto fast = ScanUtf8Text(text.data(), size);
    const auto plain = ScanUtf8TextScalar(text.data(), size);
    ASSERT_EQ(fast.wellFormed, plain.wellFormed) << testing::PrintToString(text.substr(0, size));
    ASSERT_EQ(fast.mayHaveLowSurrogateEscape, plain.mayHaveLowSurrogateEscape);
}

TEST(JsonUtf8, WholeTextCheckAgreesOnEveryBytePairAtBlockEdges) {
    // A pair at the start of a 16-byte block, across a block edge, and at the
    // end of the text (where a cut sequence must be noticed).
    for (const std::size_t lead : {std::size_t{0}, std::size_t{15}, std::size_t{30}}) {
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                std::string text(lead, 'a');
                text += static_cast<char>(a);
                text += static_cast<char>(b);
                ExpectSameVerdict(text);
            }
        }
    }
}

TEST(JsonUtf8, WholeTextCheckAgreesOnSequencesOfBoundaryBytes) {
    // Every four-byte string of bytes at the edges of the UTF-8 byte classes,
    // straddling a block edge in each possible way.
    const unsigned char bytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                   0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xED,
                                   0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xF8, 0xFF};
    for (const std::size_t lead :
         {std::size_t{12}, std::size_t{13}, std::size_t{14}, std::size_t{15}}) {
        for (const unsigned char a : bytes) {
            for (const unsigned char b : bytes) {
                for (const unsigned char c : bytes) {
                    for (const unsigned char d : bytes) {
                        std::string text(lead, ' ');
                        text += static_cast<char>(a);
                        text += static_cast<char>(b);
                        text += static_cast<char>(c);
                        text += static_cast<char>(d);
                        text += "xyz";
                        ExpectSameVerdict(text);
                    }
                }
            }
        }
    }
}

TEST(JsonUtf8, WholeTextCheckAgreesOnLongMixedText) {
    const char* const pieces[] = {"a",
                                  "\\n",
                                  "\\uDC00",
                                  "\\ud83d\\ude00",
                                  "\xC3\xA9",
                                  "\xE6\x97\xA5",
                                  "\xF0\x9F\x98\x80",
                                  "\xED\x9F\xBF",
                                  "\xEF\xBF\xBF",
                                  "\""};
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        if (!text.empty() && random() % 3 == 0) {
            text[random() % text.size()] = static_cast<char>(random() % 256);  // maybe break it
        }
        ExpectSameVerdict(text);
    }
}

}  // namespace

namespace {

TEST(Utf8Text, EachMaximalMalformedSubpartBecomesOneReplacement) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        std::string in;
        std::string out;
        std::size_t count;
        std::size_t line, column, offset;
    };
    const Case cases[] = {
        {"a\x80"
         "b",
         "a" + R + "b", 1, 1, 2, 1},  // a lone continuation byte
        {"\xE2\x82"
         "A",
         R + "A", 1, 1, 1, 0},                                 // a sequence that breaks off
        {"\xE2\x82\xAC\xE2", "\xE2\x82\xAC" + R, 1, 1, 2, 3},  // cut at the end
        {"\xC0\xAF", R + R, 2, 1, 1, 0},                       // overlong: never a lead
        {"\xED\xA0\x80", R + R + R, 3, 1, 1, 0},               // a surrogate
        {"\xF4\x90\x80\x80", R + R + R + R, 4, 1, 1, 0},       // above U+10FFFF
        {"\xF0\x9F\x98", R, 1, 1, 1, 0},                       // three of four bytes
        {"\xEF\xBB\xBF"
         "ab\n\xD0\x96\xFF",
         "\xEF\xBB\xBF"
         "ab\n\xD0\x96" +
             R,
         1, 2, 2, 8},
    };
    for (const Case& c : cases) {
        const auto replaced = platform::Utf8Text::ReplaceMalformed(c.in);
        ASSERT_TRUE(replaced) << c.out;
        EXPECT_EQ(replaced->text, c.out);
        EXPECT_EQ(replaced->count, c.count) << c.out;
        EXPECT_EQ(replaced->firstMalformed,
                  (platform::JsonTextPosition{c.offset, c.line, c.column}))
            << c.out;
    }
    EXPECT_FALSE(platform::Utf8Text::ReplaceMalformed("plain \xD0\x96 \xF0\x9F\x98\x80"));
}

TEST(JsonDuplicates, LaterMembersOfOneNameAreTakenOutWithBothPlaces) {
    platform::JsonParseResult parsed = JsonReader::Parse(
        "{\"type\": \"A\", \"n\": 1, \"type\": \"B\",\n"
        " \"list\": [{\"x\": 1, \"x\": 2}], \"a~/b\": 0, \"a~/b\": 1}");
    ASSERT_TRUE(parsed);
    const std::vector<platform::JsonDuplicateMember> found =
        parsed.Document().RemoveDuplicateMembers();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, "type");
    EXPECT_EQ(found[0].path, "/type");
    EXPECT_EQ(found[0].first, (platform::JsonTextPosition{1, 1, 2}));
    EXPECT_EQ(found[0].repeated, (platform::JsonTextPosition{22, 1, 23}));
    EXPECT_EQ(found[1].path, "/a~0~1b");  // object by object, outer ones first
    EXPECT_EQ(found[2].path, "/list/0/x");
    EXPECT_EQ(found[2].repeated.line, 2u);
    EXPECT_EQ(parsed.Document().ToCompactText(),
              "{\"type\":\"A\",\"n\":1,\"list\":[{\"x\":1}],\"a~/b\":0}");
    EXPECT_TRUE(parsed.Document().RemoveDuplicateMembers().empty());

    // Large objects go through the other search.
    std::string big = "{";
    for (int i = 0; i < 40; ++i)
        big += "\"k" + std::to_string(i % 30) + "\": " + std::to_string(i) + ",";
    big.back() = '}';
    platform::JsonParseResult many = JsonReader::Parse(big);
    ASSERT_TRUE(many);
    EXPECT_EQ(many.Document().RemoveDuplicateMembers().size(), 10u);
    EXPECT_EQ(many.Document().Root().Size(), 30u);
    EXPECT_EQ(many.Document().Root()["k3"].AsInt(), 3);
}

// The reader notes while parsing whether any object repeats a name, so that a
// document without one is not walked again; a lone repeat anywhere is found.
TEST(JsonDuplicates, ALoneRepeatAnywhereIsFoundAndNoneMeansNone) {
    std::string last = "{";  // a large object whose last member repeats its first
    for (int i = 0; i < 20; ++i)
        last += "\"k" + std::to_string(i) + "\": 0,";
    last += "\"k0\": 1}";
    struct Case {
        std::string text;
        std::size_t repeats;
    };
    for (const Case& c : {Case{"{\"a\": [1, {\"b\": [{\"c\": 1, \"d\": 2, \"c\": 3}]}]}", 1},
                          Case{last, 1}, Case{"[{\"a\": 1}, {\"a\": 2}, {\"ab\": 1, \"a\": 1}]", 0},
                          Case{"{\"\": 1, \"x\": {\"\": 2}}", 0}}) {
        SCOPED_TRACE(c.text);
        platform::JsonParseResult parsed = JsonReader::Parse(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed.Document().RemoveDuplicateMembers().size(), c.repeats);
        EXPECT_TRUE(parsed.Document().RemoveDuplicateMembers().empty());
    }
}

}  // namespace
