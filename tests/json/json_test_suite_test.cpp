// The reader against JSONTestSuite: y_ files must parse, n_ files must fail with
// a position inside the text and a reason, i_ files go as platform/json/README.md
// decides (the table below mirrors it). test_transform/ shows what the tree
// keeps of what was read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "tests/json/json_test_files.h"

namespace {

using platform::JsonReader;

std::filesystem::path ParsingDir() {
    return json_test::PeerSuites() / "JSONTestSuite" / "test_parsing";
}

// Lists the file names that begin with the prefix and an underscore. A missing directory makes the
// iterator throw, so the test fails instead of passing with nothing to check.
std::vector<std::string> FilesStartingWith(char prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ParsingDir())) {
        const std::string name = entry.path().filename().string();
        // The length is tested first, so that reading the second character stays within the name.
        if (name.size() > 2 && name[0] == prefix && name[1] == '_') names.push_back(name);
    }
    // Directory order is unspecified. Sorting makes runs repeatable and gives the same order as
    // the keys of a std::map, which the comparison of the i_ files relies on.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(JsonTestSuite, EveryYFileParsesAndRewritesStably) {
    const auto names = FilesStartingWith('y');
    // Guards against an incomplete copy of the suite, with which the loop below would pass after
    // checking few files or none.
    ASSERT_GT(names.size(), 90u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto parsed = JsonReader::Parse(json_test::ReadFile(ParsingDir() / name));
        ASSERT_TRUE(parsed.Ok()) << parsed.Error().ToString();
        // What we write we read back to the same tree (compared through its text).
        const std::string compact = parsed.Document().ToCompactText();
        const auto again = JsonReader::Parse(compact);
        ASSERT_TRUE(again.Ok()) << compact << ": " << again.Error().ToString();
        EXPECT_EQ(again.Document().ToCompactText(), compact);
        // The indented form is compared through its compact text too, so its layout is free to
        // change as long as the content survives.
        const auto pretty = JsonReader::Parse(parsed.Document().ToPrettyText());
        ASSERT_TRUE(pretty.Ok());
        EXPECT_EQ(pretty.Document().ToCompactText(), compact);
    }
}

TEST(JsonTestSuite, EveryNFileFailsWithPositionAndReason) {
    const auto names = FilesStartingWith('n');
    ASSERT_GT(names.size(), 180u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Kept in a variable because the error offset is checked against its size below.
        const std::string text = json_test::ReadFile(ParsingDir() / name);
        const auto parsed = JsonReader::Parse(text);
        ASSERT_FALSE(parsed.Ok());
        const platform::JsonError& error = parsed.Error();
        // Equality is allowed: a text that ends too early is reported one past its last byte.
        EXPECT_LE(error.offset, text.size());
        EXPECT_GE(error.line, 1u);
        EXPECT_GE(error.column, 1u);
        EXPECT_FALSE(error.reason.empty());
        EXPECT_NE(error.reason, "syntax error") << "every failure should have a specific reason";
    }
}

// The decision for each i_ file, with the reason the README gives per group.
const std::map<std::string, bool>& ImplementationDefined() {
    static const std::map<std::string, bool> accepted = {
        // Numbers: a value too small for a double reads as 0; a value too large
        // for one is refused (it has no value to give back); integers beyond 64
        // bits read as doubles.
        {"i_number_double_huge_neg_exp.json", true},
        {"i_number_huge_exp.json", false},
        {"i_number_neg_int_huge_exp.json", false},
        {"i_number_pos_double_huge_exp.json", false},
        {"i_number_real_neg_overflow.json", false},
        {"i_number_real_pos_overflow.json", false},
        {"i_number_real_underflow.json", true},
        {"i_number_too_big_neg_int.json", true},
        {"i_number_too_big_pos_int.json", true},
        {"i_number_very_big_negative_int.json", true},
        // Escaped lone surrogates cannot be held as UTF-8: refused.
        {"i_object_key_lone_2nd_surrogate.json", false},
        {"i_string_1st_surrogate_but_2nd_missing.json", false},
        {"i_string_1st_valid_surrogate_2nd_invalid.json", false},
        {"i_string_incomplete_surrogate_and_escape_valid.json", false},
        {"i_string_incomplete_surrogate_pair.json", false},
        {"i_string_incomplete_surrogates_escape_valid.json", false},
        {"i_string_invalid_lonely_surrogate.json", false},
        {"i_string_invalid_surrogate.json", false},
        {"i_string_inverted_surrogates_U+1D11E.json", false},
        {"i_string_lone_second_surrogate.json", false},
        // Text that is not well-formed UTF-8: refused.
        {"i_string_UTF-8_invalid_sequence.json", false},
        {"i_string_UTF8_surrogate_U+D800.json", false},
        {"i_string_invalid_utf-8.json", false},
        {"i_string_iso_latin_1.json", false},
        {"i_string_lone_utf8_continuation_byte.json", false},
        {"i_string_not_in_unicode_range.json", false},
        {"i_string_overlong_sequence_2_bytes.json", false},
        {"i_string_overlong_sequence_6_bytes.json", false},
        {"i_string_overlong_sequence_6_bytes_null.json", false},
        {"i_string_truncated-utf-8.json", false},
        // UTF-16 text: refused, the reader takes UTF-8 only.
        {"i_string_UTF-16LE_with_BOM.json", false},
        {"i_string_utf16BE_no_BOM.json", false},
        {"i_string_utf16LE_no_BOM.json", false},
        // Structure: 500 levels are within the nesting limit; a UTF-8 byte-order
        // mark is skipped.
        {"i_structure_500_nested_arrays.json", true},
        {"i_structure_UTF-8_BOM_empty_object.json", true},
    };
    return accepted;
}

TEST(JsonTestSuite, EveryIFileAsDecided) {
    const auto names = FilesStartingWith('i');
    std::vector<std::string> decided;
    for (const auto& [name, accepted] : ImplementationDefined())
        decided.push_back(name);
    // Compares in both directions: a file without a row fails here, and so does a row whose file
    // is gone. Both lists are in byte order, which puts upper case before lower case.
    EXPECT_EQ(names, decided) << "each i_ file needs a decision in the table and the README";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto parsed = JsonReader::Parse(json_test::ReadFile(ParsingDir() / name));
        // Looking up a file that has no row throws, which ends the test at that file; the
        // comparison above has by then reported the difference.
        EXPECT_EQ(parsed.Ok(), ImplementationDefined().at(name))
            << (parsed.Ok() ? parsed.Document().ToCompactText() : parsed.Error().ToString());
        if (!parsed.Ok()) {
            EXPECT_FALSE(parsed.Error().reason.empty());
        }
    }
}

// What the tree keeps: numbers keep their literal (written back as read) and
// give each form exactly; duplicate and differently normalised names are all
// kept in order, lookups take the first; strings keep escaped NUL bytes.
struct TransformCase {
    const char* file;
    const char* written;  // compact text written back, or nullptr when refused
};

TEST(JsonTestSuite, TransformFilesKeepWhatWasRead) {
    // The rows show how little is normalised. 1E-999 is written back as it stood although its
    // double is 0, the upper-case E stays, -0 keeps its sign, and both members of a repeated name
    // come back in their order. The two spellings of the same accented letter count as different
    // names.
    const TransformCase cases[] = {
        {"number_-9223372036854775808.json", "[-9223372036854775808]"},
        {"number_-9223372036854775809.json", "[-9223372036854775809]"},
        {"number_1.0.json", "[1.0]"},
        {"number_1.000000000000000005.json", "[1.000000000000000005]"},
        {"number_1000000000000000.json", "[1000000000000000]"},
        {"number_10000000000000000999.json", "[10000000000000000999]"},
        {"number_1e-999.json", "[1E-999]"},
        {"number_1e6.json", "[1E6]"},
        {"number_9223372036854775807.json", "[9223372036854775807]"},
        {"number_9223372036854775808.json", "[9223372036854775808]"},
        {"object_key_nfc_nfd.json", "{\"\xC3\xA9\":\"NFC\",\"e\xCC\x81\":\"NFD\"}"},
        {"object_key_nfd_nfc.json", "{\"e\xCC\x81\":\"NFD\",\"\xC3\xA9\":\"NFC\"}"},
        {"object_same_key_different_values.json", "{\"a\":1,\"a\":2}"},
        {"object_same_key_same_value.json", "{\"a\":1,\"a\":1}"},
        {"object_same_key_unclear_values.json", "{\"a\":0,\"a\":-0}"},
        {"string_1_escaped_invalid_codepoint.json", nullptr},
        {"string_1_invalid_codepoint.json", nullptr},
        {"string_2_escaped_invalid_codepoints.json", nullptr},
        {"string_2_invalid_codepoints.json", nullptr},
        {"string_3_escaped_invalid_codepoints.json", nullptr},
        {"string_3_invalid_codepoints.json", nullptr},
        {"string_with_escaped_NULL.json", "[\"A\\u0000B\"]"},
    };
    const auto dir = json_test::PeerSuites() / "JSONTestSuite" / "test_transform";
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++files;
    // Compares the number of files alone, which catches an added file without a row. A renamed one
    // is noticed when ReadFile asks for the size of a name that no longer exists, which throws.
    EXPECT_EQ(files, std::size(cases));
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.file);
        const auto parsed = JsonReader::Parse(json_test::ReadFile(dir / c.file));
        if (c.written == nullptr) {
            EXPECT_FALSE(parsed.Ok());
            // A refused text has no document to compare, so the checks below do not apply.
            continue;
        }
        ASSERT_TRUE(parsed.Ok()) << parsed.Error().ToString();
        EXPECT_EQ(parsed.Document().ToCompactText(), c.written);
    }
}

TEST(JsonTestSuite, TransformNumbersGiveEachFormExactly) {
    const auto dir = json_test::PeerSuites() / "JSONTestSuite" / "test_transform";
    // Parses one file and moves the document out of the result, so it outlives the call. It uses
    // EXPECT because a failing ASSERT returns without a value, which does not compile in a
    // function that returns a document.
    auto read = [&](const char* file) {
        auto parsed = JsonReader::Parse(json_test::ReadFile(dir / file));
        EXPECT_TRUE(parsed.Ok()) << file;
        return std::move(parsed.Document());
    };
    const auto minInt = read("number_-9223372036854775808.json");
    EXPECT_EQ(minInt.Root().At(0).AsInt64(), INT64_MIN);
    const auto maxInt = read("number_9223372036854775807.json");
    EXPECT_EQ(maxInt.Root().At(0).AsInt64(), INT64_MAX);
    // One more than the largest signed 64-bit integer: the signed form gives nothing, while the
    // unsigned form still holds it exactly.
    const auto aboveInt = read("number_9223372036854775808.json");
    EXPECT_FALSE(aboveInt.Root().At(0).AsInt64());
    EXPECT_EQ(aboveInt.Root().At(0).AsUint64(), 9223372036854775808u);
    // One less than the smallest signed 64-bit integer, so it fits neither integer form. As a
    // double it rounds to the nearest value, and the literal it is compared with rounds the same
    // way.
    const auto belowInt = read("number_-9223372036854775809.json");
    EXPECT_FALSE(belowInt.Root().At(0).AsInt64());
    EXPECT_EQ(belowInt.Root().At(0).AsDouble(), -9223372036854775809.0);
    // Above the signed range but below the unsigned maximum of 18446744073709551615, so all its
    // digits survive in that form. Doubles of this size lie 2048 apart, and the trailing 999 is
    // less than half of that, so the double is exactly 1e19.
    const auto big = read("number_10000000000000000999.json");
    EXPECT_EQ(big.Root().At(0).AsUint64(), 10000000000000000999u);
    EXPECT_EQ(big.Root().At(0).AsDouble(), 1e19);
    EXPECT_TRUE(big.Root().At(0).IsIntegerLiteral());
    // Two separate questions: AsInt64 looks at the value, which is whole, while IsIntegerLiteral
    // looks at the spelling, which has a decimal point.
    const auto onePointZero = read("number_1.0.json");
    EXPECT_EQ(onePointZero.Root().At(0).AsInt64(), 1);
    EXPECT_FALSE(onePointZero.Root().At(0).IsIntegerLiteral());
    // The excess of 5e-18 is far smaller than the gap between 1 and the next double, about
    // 2.2e-16, so the value rounds to 1.
    const auto nearOne = read("number_1.000000000000000005.json");
    EXPECT_EQ(nearOne.Root().At(0).AsDouble(), 1.0);
    const auto million = read("number_1e6.json");
    EXPECT_EQ(million.Root().At(0).AsInt(), 1000000);
    // Too small for even the smallest double, so it reads as zero; a number that is too large is
    // an error instead.
    const auto tiny = read("number_1e-999.json");
    EXPECT_EQ(tiny.Root().At(0).AsDouble(), 0.0);

    const auto twice = read("object_same_key_different_values.json");
    EXPECT_EQ(twice["a"].AsInt(), 1) << "lookups take the first member of a name";
    // Both members are called a, so a lookup by name would give the first one twice; access by
    // position reaches the second. The sign bit is tested because 0.0 and -0.0 compare as equal.
    const auto zeros = read("object_same_key_unclear_values.json");
    EXPECT_FALSE(std::signbit(*zeros.Root().MemberValue(0).AsDouble()));
    EXPECT_TRUE(std::signbit(*zeros.Root().MemberValue(1).AsDouble()));
    const auto nul = read("string_with_escaped_NULL.json");
    // The escape has become a real NUL byte inside the string. The expected text needs its length
    // of 3, since without it the view would end after the A.
    EXPECT_EQ(nul.Root().At(0).AsString(), std::string_view("A\0B", 3));
}

}  // namespace
