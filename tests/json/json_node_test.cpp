// The node tree: lookups and placeholders, changes through placeholders,
// member order and duplicates, arrays, numbers, and attaching nodes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_pointer.h"
#include "platform/json/json_reader.h"

namespace {

using platform::JsonDocument;
using platform::JsonNode;
using platform::JsonReader;

// A text that does not parse is recorded as a failure, and the test goes on with an empty
// document. Error() is read just in that case, and the document is moved out of the result.
JsonDocument Parse(std::string_view text) {
    auto parsed = JsonReader::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << text << ": " << (parsed.Ok() ? "" : parsed.Error().ToString());
    return parsed.Ok() ? std::move(parsed.Document()) : JsonDocument();
}

// Written without spaces, in the form ToCompactText gives, so that tests can compare a document
// with this text to show that nothing changed.
constexpr std::string_view LANGUAGES =
    R"({"English":{"hello":"Hi","empty":"","menu":{"start":"Go"}},"French":{"hello":"Salut"}})";

// The language store's lookup: root[language][key] (and one level more).
std::optional<std::string_view> Lookup(const JsonDocument& document,
                                       std::initializer_list<std::string_view> path) {
    // No check is needed on the way: indexing something missing gives another placeholder, and the
    // last AsString decides. The result is a view, not a copy, so it must not outlive the
    // characters it refers to.
    JsonNode node = document.Root();
    for (const std::string_view name : path)
        node = node[name];
    return node.AsString();
}

TEST(JsonNode, LookupsGiveTheStringOrNothing) {
    const JsonDocument document = Parse(LANGUAGES);
    // An empty string that is present differs from no value: "empty" gives "", while "missing"
    // gives nothing.
    const struct {
        std::initializer_list<std::string_view> path;
        std::optional<std::string_view> text;
    } cases[] = {
        {{"English", "hello"}, "Hi"},
        {{"French", "hello"}, "Salut"},
        {{"English", "empty"}, ""},
        {{"English", "missing"}, std::nullopt},
        {{"Klingon", "hello"}, std::nullopt},
        {{"", "hello"}, std::nullopt},
        {{"English", "menu", "start"}, "Go"},
        {{"English", "menu"}, std::nullopt},             // an object has no string value
        {{"English", "hello", "deeper"}, std::nullopt},  // a string has no members
        {{"Klingon", "a", "b", "c"}, std::nullopt},      // placeholders all the way
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lookup(document, c.path), c.text);
    }
}

TEST(JsonNode, PlaceholderHasNothingAndIndexingItCreatesNothing) {
    const JsonDocument document = Parse(LANGUAGES);
    const JsonNode missing = document["Klingon"];
    EXPECT_TRUE(missing.IsMissing());
    EXPECT_FALSE(missing.Exists());
    EXPECT_FALSE(missing.AsString());
    EXPECT_FALSE(missing.AsDouble());
    EXPECT_TRUE(missing.MemberNames().empty());
    EXPECT_EQ(missing.Size(), 0u);
    EXPECT_FALSE(missing.HasMember("hello"));
    EXPECT_TRUE(missing["hello"]["again"].IsMissing());
    EXPECT_EQ(missing.ToCompactText(), "");
    // A default node belongs to no document and can still be indexed.
    EXPECT_TRUE(JsonNode()["x"].IsMissing());
    // The lookups above, including the nested one, left no "Klingon" member behind.
    EXPECT_EQ(document.ToCompactText(), LANGUAGES);
}

TEST(JsonNode, SettingThroughPlaceholdersCreatesTheMissingObjects) {
    JsonDocument document = Parse(LANGUAGES);
    JsonNode root = document.Root();
    EXPECT_TRUE(root["Klingon"].SetMember("hello", "nuqneH"));
    // One Set fills in the whole path: "German" and "menu" are created as objects, then "start"
    // gets its string. New members go after the ones from the file, in the order they were made.
    EXPECT_TRUE(root["German"]["menu"]["start"].Set("Los"));
    EXPECT_EQ(
        document.ToCompactText(),
        R"({"English":{"hello":"Hi","empty":"","menu":{"start":"Go"}},"French":{"hello":"Salut"},)"
        R"("Klingon":{"hello":"nuqneH"},"German":{"menu":{"start":"Los"}}})");
    EXPECT_EQ(Lookup(document, {"Klingon", "hello"}), "nuqneH");
}

TEST(JsonNode, PlaceholderHandleRefersToWhatWasCreated) {
    JsonDocument document;
    // Both handles are taken while the document is still empty, so each is a placeholder for
    // something that does not exist yet.
    JsonNode text = document["Klingon"]["hello"];
    JsonNode language = document["Klingon"];
    ASSERT_TRUE(text.Set("x"));
    EXPECT_EQ(text.AsString(), "x");
    // An offset is a place in parsed text, and this node was made in code.
    EXPECT_TRUE(text.Offset() == std::nullopt);
    // An older placeholder for the same object finds it instead of making a second.
    ASSERT_TRUE(language.SetMember("bye", "y"));
    EXPECT_TRUE(language.IsObject());
    EXPECT_EQ(document.ToCompactText(), R"({"Klingon":{"hello":"x","bye":"y"}})");
}

TEST(JsonNode, SettingThroughSomethingThatIsNotAnObjectFails) {
    JsonDocument document = Parse(LANGUAGES);
    JsonNode root = document.Root();
    // "hello" is a string. It must not be turned into an object to make room for a member, since
    // that would lose its value.
    EXPECT_FALSE(root["English"]["hello"]["x"].Set("y"));
    EXPECT_FALSE(root["English"]["hello"].SetMember("x", "y"));
    EXPECT_FALSE(JsonNode()["x"].Set("y"));
    JsonDocument array = Parse("[1]");
    // Index 5 is past the end of a one-element array. Setting it fails instead of filling the gap;
    // arrays grow through Append.
    EXPECT_FALSE(array.Root().At(5).Set("y"));
    EXPECT_FALSE(array.Root()["x"].Set("y"));
    // A failed set must not leave half a path behind, so both documents are compared with their
    // first text.
    EXPECT_EQ(document.ToCompactText(), LANGUAGES);
    EXPECT_EQ(array.ToCompactText(), "[1]");
}

TEST(JsonNode, SetMemberReplacesInPlaceAndAppendsNewNames) {
    JsonDocument document = Parse(R"({"a":"1","b":{"x":true},"c":"3"})");
    JsonNode root = document.Root();
    // Taken while "b" is still an object, to show below that a handle follows its member when the
    // value changes kind.
    const JsonNode b = root["b"];
    EXPECT_TRUE(root.SetMember("b", "2"));
    EXPECT_TRUE(root.SetMember("d", "4"));
    EXPECT_TRUE(root["a"].Set("one"));
    // "b" keeps its place between "a" and "c" although its value was replaced; the new name "d"
    // goes to the end.
    EXPECT_EQ(document.ToCompactText(), R"({"a":"one","b":"2","c":"3","d":"4"})");
    EXPECT_EQ((std::vector<std::string_view>{"a", "b", "c", "d"}), root.MemberNames());
    EXPECT_EQ(b.AsString(), "2") << "the handle sees the new value";
}

TEST(JsonNode, RemoveMember) {
    const struct {
        const char* text;
        const char* name;
        // The number of members taken out, which can exceed one: with "a" present twice, both go
        // and the count is 2.
        std::size_t removed;
        const char* after;
    } cases[] = {
        {R"({"a":1,"b":2,"c":3})", "b", 1, R"({"a":1,"c":3})"},
        {R"({"a":1,"b":2,"c":3})", "z", 0, R"({"a":1,"b":2,"c":3})"},
        {R"({"a":1,"b":2,"a":3})", "a", 2, R"({"b":2})"},
        {R"({})", "a", 0, R"({})"},
        {R"([1,2])", "a", 0, R"([1,2])"},
    };
    for (const auto& c : cases) {
        JsonDocument document = Parse(c.text);
        EXPECT_EQ(document.Root().RemoveMember(c.name), c.removed) << c.text;
        EXPECT_EQ(document.ToCompactText(), c.after);
    }
    JsonDocument document = Parse(LANGUAGES);
    // Removing through a placeholder counts 0 and creates nothing, unlike SetMember, which would
    // make "Klingon".
    EXPECT_EQ(document["Klingon"].RemoveMember("hello"), 0u);
    EXPECT_EQ(document.ToCompactText(), LANGUAGES);
}

TEST(JsonNode, MembersKeepFileOrderAndDuplicatesStay) {
    JsonDocument document = Parse(R"({"z":1,"a":2,"m":3,"a":4})");
    JsonNode root = document.Root();
    EXPECT_EQ((std::vector<std::string_view>{"z", "a", "m", "a"}), root.MemberNames());
    // Reaching a member by position gives each duplicate, here the second "a" with 4. Reaching it
    // by name gives the first, with 2.
    EXPECT_EQ(root.MemberName(3), "a");
    EXPECT_EQ(root.MemberValue(3).AsInt(), 4);
    EXPECT_EQ(root["a"].AsInt(), 2);
    // Replaces the first "a" and leaves the later one, so the text below still ends with "a":4.
    EXPECT_TRUE(root.SetMember("a", "first"));
    EXPECT_EQ(document.ToCompactText(), R"({"z":1,"a":"first","m":3,"a":4})");
    EXPECT_TRUE(root.MemberValue(9).IsMissing());
    EXPECT_EQ(root.MemberName(9), "");
}

TEST(JsonNode, ArraysSizeIndexAppend) {
    JsonDocument document = Parse(R"([1,"two",[3]])");
    JsonNode root = document.Root();
    EXPECT_EQ(root.Size(), 3u);
    EXPECT_EQ(root.At(1).AsString(), "two");
    EXPECT_TRUE(root.At(3).IsMissing());
    // A placeholder knows the path it stands for, which lets an error message name an element that
    // is not there.
    EXPECT_EQ(root.At(3).Path(), "/3");
    EXPECT_TRUE(root.Append("four"));
    EXPECT_TRUE(root.Append(document.NewInt(5)));
    // The handle must stay good while its array grows. It starts with one element, so 20 appends
    // give size 21, and index 20 holds 19.
    JsonNode inner = root.At(2);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(inner.Append(document.NewInt(i)));
    EXPECT_EQ(inner.Size(), 21u);
    EXPECT_EQ(inner.At(20).AsInt(), 19);
    EXPECT_FALSE(document["x"].Append("y"));
    EXPECT_EQ(document.ToCompactText(),
              R"([1,"two",[3,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19],"four",5])");
}

TEST(JsonNode, BuildingTreesOfEveryKind) {
    JsonDocument document;
    JsonNode root = document.Root();
    // Nodes from the New calls belong to the document but have no place in it yet, so the list can
    // be filled first and attached afterwards.
    JsonNode list = document.NewArray();
    EXPECT_TRUE(list.Append(document.NewNull()));
    EXPECT_TRUE(list.Append(document.NewBool(true)));
    EXPECT_TRUE(list.Append(document.NewInt(-7)));
    // Above the signed 64-bit range, so it has to be kept in unsigned form.
    EXPECT_TRUE(list.Append(document.NewUint(std::numeric_limits<std::uint64_t>::max())));
    EXPECT_TRUE(list.Append(document.NewDouble(0.1)));
    // Written as 0.1 too: a float is printed with the digits a float needs, not as its widened
    // value 0.10000000149. The checks below show that the stored number is still the float.
    EXPECT_TRUE(list.Append(document.NewFloat(0.1f)));
    EXPECT_TRUE(list.Append(document.NewString("s")));
    EXPECT_TRUE(list.Append(document.NewObject()));
    EXPECT_TRUE(root.SetMember("list", list));
    EXPECT_EQ(document.ToCompactText(),
              R"({"list":[null,true,-7,18446744073709551615,0.1,0.1,"s",{}]})");
    EXPECT_EQ(list.At(5).AsFloat(), 0.1f);
    EXPECT_EQ(list.At(5).AsDouble(), static_cast<double>(0.1f));
    // The path is right although the list was attached after its elements were added.
    EXPECT_EQ(list.At(2).Path(), "/list/2");
}

TEST(JsonNode, NodesHaveOnePlace) {
    JsonDocument document;
    JsonDocument other;
    JsonNode root = document.Root();
    JsonNode child = document.NewObject();
    ASSERT_TRUE(root.SetMember("child", child));
    EXPECT_FALSE(root.SetMember("again", child)) << "already placed";
    // The root already contains `child`, so this would make the tree a loop.
    EXPECT_FALSE(child.SetMember("root", root)) << "the root has its place";
    EXPECT_FALSE(root.SetMember("alien", other.NewNull())) << "another document's node";
    JsonNode loop = document.NewArray();
    EXPECT_FALSE(loop.Append(loop)) << "a node cannot contain itself";
    JsonNode outer = document.NewArray();
    ASSERT_TRUE(outer.Append(loop));
    // A second handle to the same node. The container check has to compare nodes, not handles.
    JsonNode detachedOuter = outer;
    EXPECT_FALSE(loop.Append(detachedOuter)) << "nor its container";
    // The refused calls left no "again" or "alien" member, and the detached arrays are not
    // written.
    EXPECT_EQ(document.ToCompactText(), R"({"child":{}})");

    // Removed nodes are detached and may be placed again.
    JsonNode removed = root["child"];
    EXPECT_EQ(root.RemoveMember("child"), 1u);
    // Attaches an existing node through two placeholders: "moved" is created and the node itself
    // becomes "here", so the old handle reports the new path.
    EXPECT_TRUE(root["moved"]["here"].Set(removed));
    EXPECT_EQ(document.ToCompactText(), R"({"moved":{"here":{}}})");
    EXPECT_EQ(removed.Path(), "/moved/here");
}

TEST(JsonNode, SetNodeTakesTheOldNodesPlace) {
    JsonDocument document = Parse(R"({"a":[1],"b":2})");
    JsonNode a = document["a"];
    // A copy made before Set, because Set with a node moves `a` on to the new node while this copy
    // stays with the array. Setting a plain string instead changes the node itself.
    JsonNode old = a;
    ASSERT_TRUE(a.Set(document.NewString("new")));
    EXPECT_EQ(document.ToCompactText(), R"({"a":"new","b":2})");
    EXPECT_EQ(a.AsString(), "new");
    EXPECT_TRUE(old.IsArray()) << "the replaced node lives on, detached";
    EXPECT_TRUE(old.Append(document.NewInt(2)));
    // The append to the detached array did not reach the document.
    EXPECT_EQ(document.ToCompactText(), R"({"a":"new","b":2})");
    JsonNode root = document.Root();
    // The root may be replaced as well, and by something that is not an object.
    ASSERT_TRUE(root.Set(document.NewArray()));
    EXPECT_EQ(document.ToCompactText(), "[]");
    // Puts the detached array back as the root, now with the 2 appended while it was outside.
    EXPECT_TRUE(document.SetRoot(old));
    EXPECT_EQ(document.ToCompactText(), "[1,2]");
}

TEST(JsonNode, PathsAreJsonPointers) {
    JsonDocument document = Parse(R"({"x/y~z":{"":[0,{"k":1}]}})");
    EXPECT_EQ(document.Root().Path(), "");
    // In a JSON Pointer "/" in a name is written ~1 and "~" is written ~0. The empty name gives an
    // empty segment, hence the two slashes in a row.
    EXPECT_EQ(document["x/y~z"][""].At(1)["k"].Path(), "/x~1y~0z//1/k");
    EXPECT_EQ(document["x/y~z"]["gone"]["deeper"].Path(), "/x~1y~0z/gone/deeper");
    EXPECT_EQ(platform::JsonPointer().Member("Layouts").Index(0).Member("a/b").Text(),
              "/Layouts/0/a~1b");
}

// What each accessor must give for one literal. An empty optional means the number does not fit
// that form.
struct NumberCase {
    const char* literal;
    std::optional<int> asInt;
    std::optional<std::int64_t> asInt64;
    std::optional<std::uint64_t> asUint64;
    std::optional<double> asDouble;
    std::optional<float> asFloat;
    // About the spelling, not the value: 2.0 and 1e3 are false although AsInt reads them, and
    // 18446744073709551616 is true although it fits no integer form.
    bool integerLiteral;
};

TEST(JsonNode, NumbersInEachFormWhenTheyFit) {
    const auto none = std::nullopt;
    // Too large and too small are treated differently for floats: 1e39 is past the maximum and
    // gives nothing, while 1e-50 rounds to 0. Lost precision is accepted: 2147483647 needs 31 bits
    // and a float keeps 24, so it reads as 2147483648.
    const NumberCase cases[] = {
        {"0", 0, 0, 0u, 0.0, 0.0f, true},
        {"-1", -1, -1, none, -1.0, -1.0f, true},
        {"2.5", none, none, none, 2.5, 2.5f, false},
        {"1e3", 1000, 1000, 1000u, 1000.0, 1000.0f, false},
        {"2.0", 2, 2, 2u, 2.0, 2.0f, false},
        {"2147483647", 2147483647, 2147483647, 2147483647u, 2147483647.0, 2147483648.0f, true},
        {"2147483648", none, 2147483648, 2147483648u, 2147483648.0, 2147483648.0f, true},
        {"-9223372036854775808", none, INT64_MIN, none, -9223372036854775808.0,
         -9223372036854775808.0f, true},
        {"18446744073709551615", none, none, UINT64_MAX, 18446744073709551615.0,
         18446744073709551615.0f, true},
        {"18446744073709551616", none, none, none, 18446744073709551616.0, 18446744073709551616.0f,
         true},
        {"1e39", none, none, none, 1e39, none, false},
        {"-3.5e38", none, none, none, -3.5e38, none, false},
        {"1e-50", none, none, none, 1e-50, 0.0f, false},
        {"1e-400", 0, 0, 0u, 0.0, 0.0f, false},  // integer forms follow the double it rounds to
        {"0.1", none, none, none, 0.1, 0.1f, false},
        // Whole numbers up to 2^24 are floats exactly; the next one rounds to even.
        {"16777216", 16777216, 16777216, 16777216u, 16777216.0, 16777216.0f, true},
        {"16777217", 16777217, 16777217, 16777217u, 16777217.0, 16777216.0f, true},
        {"-140.5", none, none, none, -140.5, -140.5f, false},
        // Just above the midpoint between 1 and the next float: read as a float
        // directly it rounds up; through the nearest double it would tie down.
        {"1.0000000596046447755", none, none, none, 1.0000000596046448, 1.00000012f, false},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.literal);
        const JsonDocument document = Parse(std::string("[") + c.literal + "]");
        const JsonNode n = document.Root().At(0);
        EXPECT_TRUE(n.IsNumber());
        EXPECT_EQ(n.AsInt(), c.asInt);
        EXPECT_EQ(n.AsInt64(), c.asInt64);
        EXPECT_EQ(n.AsUint64(), c.asUint64);
        EXPECT_EQ(n.AsDouble(), c.asDouble);
        EXPECT_EQ(n.AsFloat(), c.asFloat);
        EXPECT_EQ(n.IsIntegerLiteral(), c.integerLiteral);
        // The source spelling is kept, so 1e3 is not rewritten as 1000.
        EXPECT_EQ(document.ToCompactText(), std::string("[") + c.literal + "]")
            << "numbers are written back as read";
    }
}

TEST(JsonNode, NegativeZeroKeepsItsSignAsAFloat) {
    const JsonDocument document = Parse("[-0, -0.0, 0]");
    // The sign bit is tested because -0.0 == 0.0 is true. The first literal, -0, looks like an
    // integer, and an integer zero would lose the sign.
    EXPECT_TRUE(std::signbit(*document.Root().At(0).AsFloat()));
    EXPECT_TRUE(std::signbit(*document.Root().At(1).AsFloat()));
    EXPECT_FALSE(std::signbit(*document.Root().At(2).AsFloat()));
}

TEST(JsonNode, NonNumbersHaveNoNumberForms) {
    const JsonDocument document = Parse(R"(["1",true,null,{},[]])");
    for (std::size_t i = 0; i < document.Root().Size(); ++i) {
        const JsonNode n = document.Root().At(i);
        // Each optional is tested for holding a value, not for what it holds. The string "1" is
        // not converted to a number.
        EXPECT_FALSE(n.AsDouble() || n.AsFloat() || n.AsInt64() || n.AsUint64() || n.AsInt());
        EXPECT_FALSE(n.IsIntegerLiteral());
    }
    EXPECT_EQ(document.Root().At(1).AsBool(), true);
    EXPECT_FALSE(document.Root().At(0).AsBool());
}

TEST(JsonNode, NumbersMadeInCode) {
    JsonDocument document;
    // 3e9 is above the int maximum of 2147483647 but fits 64 bits, as the next check shows.
    EXPECT_EQ(document.NewDouble(3e9).AsInt(), std::nullopt);
    EXPECT_EQ(document.NewDouble(3e9).AsInt64(), 3000000000);
    EXPECT_EQ(document.NewDouble(1e300).AsFloat(), std::nullopt);
    EXPECT_EQ(document.NewFloat(1.5f).AsInt(), std::nullopt);
    EXPECT_EQ(document.NewFloat(-2.0f).AsInt(), -2);
    EXPECT_EQ(document.NewUint(UINT64_MAX).AsInt64(), std::nullopt);
    EXPECT_TRUE(document.NewInt(4).IsIntegerLiteral());
    // A double made in code does not count as an integer literal, even when its value is whole.
    EXPECT_FALSE(document.NewDouble(4.0).IsIntegerLiteral());
    JsonNode n = document.NewInt(1);
    // A node without a place can be set too, and the number it held is gone afterwards.
    EXPECT_TRUE(n.Set("now a string"));
    EXPECT_EQ(n.AsString(), "now a string");
    EXPECT_FALSE(n.AsInt());
}

// The language store's editing operations, end to end on text.
TEST(JsonNode, LanguageFileEditing) {
    // The text starts with a UTF-8 byte order mark, which the parser has to skip.
    JsonDocument document = Parse(
        "\xEF\xBB\xBF{\n  \"English\": {\"a\": \"A\", \"b\": \"B\"},\n"
        "  \"French\": {\"b\": \"Bf\", \"c\": \"C\"}\n}\n");
    // All keys of the languages in order, once each.
    std::vector<std::string> keys;
    // French gives b and c, then English adds a, as its b is already listed. "Klingon" is missing
    // and adds nothing, and asking for its names does not create it.
    for (const char* language : {"French", "English", "Klingon"}) {
        for (const std::string_view key : document[language].MemberNames()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.emplace_back(key);
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "c", "a"}));

    EXPECT_TRUE(document["English"].SetMember("a", "A2"));
    // "German" is created by this set, while the two removals below change nothing and leave no
    // "Klingon" behind.
    EXPECT_TRUE(document["German"].SetMember("a", "Ag"));
    EXPECT_EQ(document["French"].RemoveMember("zzz"), 0u);
    EXPECT_EQ(document["Klingon"].RemoveMember("a"), 0u);
    EXPECT_EQ(document.ToCompactText(),
              R"({"English":{"a":"A2","b":"B"},"French":{"b":"Bf","c":"C"},"German":{"a":"Ag"}})");
    // A new document is an empty object, so members can be set on it at once.
    EXPECT_EQ(JsonDocument().ToCompactText(), "{}");
}

}  // namespace
