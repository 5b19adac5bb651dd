// The record serializer, on records shaped like the saved controls layout.

#include "platform/json/json_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace layout_test {

using platform::Vector2;
using platform::Vector3;

// The innermost record. Its defaults matter to the tests: a record created while reading starts
// with Scale and Opacity at 1, and members missing from the text keep these values.
struct RectData {
    Vector2 AnchorPosition;
    Vector2 SizeDelta;
    Vector2 AnchorMin;
    Vector2 AnchorMax;
    Vector2 Pivot;
    Vector3 Rotation;
    Vector3 Scale{1.0f, 1.0f, 1.0f};
    float Opacity = 1.0f;

    // One function serves both directions: it passes names and mutable references to V, which
    // either writes the members or fills them. The order of the calls is the order in the written
    // text, and the names are the keys of saved files, so changing either breaks the byte-for-byte
    // round trip.
    template <class V>
    void Describe(V& v) {
        v("AnchorPosition", AnchorPosition);
        v("SizeDelta", SizeDelta);
        v("AnchorMin", AnchorMin);
        v("AnchorMax", AnchorMax);
        v("Pivot", Pivot);
        v("Rotation", Rotation);
        v("Scale", Scale);
        v("Opacity", Opacity);
    }
};

struct Entry {
    std::string Key;
    // May be null, which is written as null. Several holders can share one record, so reading
    // replaces the pointer and does not change the record it points to.
    std::shared_ptr<RectData> Data;

    template <class V>
    void Describe(V& v) {
        v("Key", Key);
        v("Data", Data);
    }
};

// The top-level record. Reading an array replaces what Layouts held before and does not append to
// it.
struct SetupData {
    std::vector<Entry> Layouts;

    template <class V>
    void Describe(V& v) {
        v("Layouts", Layouts);
    }
};

// A type of our own described by a free function, found by argument-dependent lookup.
struct Range {
    int min = 0;
    int max = 0;
};

// Has to stay in the namespace of Range. The serializer finds it through the type of its argument
// and would miss it anywhere else.
template <class V>
void Describe(V& v, Range& r) {
    v("min", r.min);
    v("max", r.max);
}

// Written as its number, so On becomes 2. The underlying type sets the range that can be read, and
// 256 is refused.
enum class Mode : std::uint8_t { Off = 0, On = 2 };

// Gathers the member types that the layout records do not use. The integer widths are part of the
// tests, which read and write values at their limits and just past them.
struct Misc {
    bool flag = false;
    std::int8_t small = 0;
    std::uint16_t count = 0;
    std::int64_t big = 0;
    double precise = 0.0;
    Mode mode = Mode::Off;
    std::vector<int> numbers;
    std::vector<std::string> names;
    // The inner vectors pack their bools and hand out proxy objects instead of bool references, so
    // their elements cannot be filled like those of the other vectors.
    std::vector<std::vector<bool>> grid;
    Range range;

    template <class V>
    void Describe(V& v) {
        v("flag", flag);
        v("small", small);
        v("count", count);
        v("big", big);
        v("precise", precise);
        v("mode", mode);
        v("numbers", numbers);
        v("names", names);
        v("grid", grid);
        v("range", range);
    }
};

}  // namespace layout_test

namespace {

using layout_test::Entry;
using layout_test::Misc;
using layout_test::RectData;
using layout_test::SetupData;
using platform::FromJson;
using platform::ToJson;

// Exactly what ToJson writes: no spaces, members in the order of the Describe functions, and whole
// floats without a decimal point. Its fractions are halves and quarters, which a float holds
// exactly, so the tests can compare with == and expect the same digits back.
constexpr const char* ONE_CONTROL =
    R"({"Layouts":[{"Key":"k1","Data":{"AnchorPosition":{"x":-140.5,"y":96.25},"SizeDelta":{"x":187.5,"y":187.5},)"
    R"("AnchorMin":{"x":0.5,"y":0.5},"AnchorMax":{"x":0.5,"y":0.5},"Pivot":{"x":0.5,"y":0.5},)"
    R"("Rotation":{"x":0,"y":0,"z":0},"Scale":{"x":1,"y":1,"z":1},"Opacity":0.75}}]})";

TEST(JsonRecord, SavedLayoutRoundTripsByteForByte) {
    SetupData setup;
    // FromJson returns the error if there was one, so a false result means success.
    ASSERT_FALSE(FromJson(ONE_CONTROL, setup));
    ASSERT_EQ(setup.Layouts.size(), 1u);
    const RectData& data = *setup.Layouts[0].Data;
    EXPECT_EQ(setup.Layouts[0].Key, "k1");
    EXPECT_EQ(data.AnchorPosition.x, -140.5f);
    EXPECT_EQ(data.AnchorPosition.y, 96.25f);
    EXPECT_EQ(data.SizeDelta.y, 187.5f);
    EXPECT_EQ(data.Pivot.x, 0.5f);
    EXPECT_EQ(data.Scale.z, 1.0f);
    EXPECT_EQ(data.Opacity, 0.75f);
    EXPECT_EQ(ToJson(setup), ONE_CONTROL);
}

TEST(JsonRecord, EmptySetup) {
    EXPECT_EQ(ToJson(SetupData{}), R"({"Layouts":[]})");
    SetupData setup;
    // The entry is there to be removed: an empty array in the text must clear the vector, unlike a
    // missing member, which would leave it alone.
    setup.Layouts.push_back({"old", nullptr});
    ASSERT_FALSE(FromJson(R"({"Layouts":[]})", setup));
    EXPECT_TRUE(setup.Layouts.empty());
}

TEST(JsonRecord, WholeNumbersMayHaveADecimalPoint) {
    RectData data;
    ASSERT_FALSE(FromJson(R"({"Rotation":{"x":0.0,"y":90.0,"z":-0.0},"Opacity":1.0})", data));
    EXPECT_EQ(data.Rotation.y, 90.0f);
    // Whole floats lose the decimal point they were read with, but negative zero keeps its sign.
    EXPECT_EQ(ToJson(data.Rotation), R"({"x":0,"y":90,"z":-0})");
}

TEST(JsonRecord, MissingMembersKeepTheirValuesAndUnknownOnesAreIgnored) {
    RectData data;
    data.Opacity = 0.5f;
    data.Pivot = {0.25f, 0.75f};
    // Merging goes down into nested records: Pivot gets a new y of 0.125 and keeps its x of 0.25.
    // Scale is present but brings only a member it does not know, so it stays at 1.
    ASSERT_FALSE(FromJson(R"({"Pivot":{"y":0.125},"Colour":"red","Scale":{"w":3}})", data));
    EXPECT_EQ(data.Opacity, 0.5f);
    EXPECT_EQ(data.Pivot.x, 0.25f);
    EXPECT_EQ(data.Pivot.y, 0.125f);
    EXPECT_EQ(data.Scale.x, 1.0f);
}

struct ErrorCase {
    const char* what;
    const char* text;
    // One step per member name or array index, as in /Layouts/0/Key. It is empty when the
    // top-level value is at fault and when the text does not parse at all.
    const char* path;
    const char* reason;
    std::size_t line;
    std::size_t column;
};

TEST(JsonRecord, BadTextGivesAnErrorAndLeavesTheRecordAsItWas) {
    // Line and column point at the start of the offending value, not at its name. The out-of-range
    // row uses 1e39 because that fits a double but not a float, so it passes the parser and is
    // refused by the record.
    const ErrorCase cases[] = {
        {"wrong type deep down", R"({"Layouts":[{"Key":"k1","Data":{"Opacity":"high"}}]})",
         "/Layouts/0/Data/Opacity", "expected a number, found a string", 1, 43},
        {"second entry bad after a good one",
         "{\"Layouts\":[{\"Key\":\"a\"},\n {\"Key\":\"b\",\"Data\":{\"Pivot\":{\"x\":true}}}]}",
         "/Layouts/1/Data/Pivot/x", "expected a number, found a bool", 2, 34},
        {"array expected", R"({"Layouts":{}})", "/Layouts", "expected an array, found an object", 1,
         12},
        {"string expected", R"({"Layouts":[{"Key":5}]})", "/Layouts/0/Key",
         "expected a string, found a number", 1, 20},
        {"object expected", R"({"Layouts":[{"Key":"k","Data":[]}]})", "/Layouts/0/Data",
         "expected an object, found an array", 1, 31},
        {"top level", R"([])", "", "expected an object, found an array", 1, 1},
        {"float out of range", R"({"Layouts":[{"Data":{"Opacity":1e39}}]})",
         "/Layouts/0/Data/Opacity", "the number is too large for a float", 1, 32},
        {"malformed", R"({"Layouts":[)", "", "the text ends before the JSON value is complete", 1,
         13},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetupData setup;
        ASSERT_FALSE(FromJson(ONE_CONTROL, setup));
        // A second owner of the record, so the comparison at the end can tell that the entry still
        // points to the same object and not to an equal copy.
        const std::shared_ptr<RectData> shared = setup.Layouts[0].Data;
        const auto error = FromJson(c.text, setup);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->path, c.path);
        EXPECT_EQ(error->reason, c.reason);
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->column, c.column);
        // Nothing is applied before the whole text has been accepted. In the row with a bad second
        // entry the first one was fine, and yet the old layout is still complete.
        EXPECT_EQ(ToJson(setup), ONE_CONTROL);
        EXPECT_EQ(setup.Layouts[0].Data, shared);
    }
    SetupData setup;
    EXPECT_EQ(FromJson(R"({"Layouts":[{"Key":false}]})", setup)->ToString(),
              "line 1, column 20 (byte 19) at /Layouts/0/Key: expected a string, found a bool");
}

TEST(JsonRecord, SharedRecords) {
    // A null pointer writes null and null reads back as a null pointer.
    Entry entry{"k", nullptr};
    EXPECT_EQ(ToJson(entry), R"({"Key":"k","Data":null})");
    // Gives the pointer something to lose, so that reading null has to clear it.
    entry.Data = std::make_shared<RectData>();
    ASSERT_FALSE(FromJson(R"({"Data":null})", entry));
    EXPECT_EQ(entry.Data, nullptr);

    // Reading never writes into a shared record: its other holders see no change.
    auto held = std::make_shared<RectData>();
    held->Pivot = {0.5f, 0.5f};
    entry.Data = held;
    ASSERT_FALSE(FromJson(R"({"Data":{"Opacity":0.25}})", entry));
    // The entry now has a record of its own: a copy of the old one, which brings Pivot along, with
    // Opacity changed to 0.25. The held record still has an Opacity of 1.
    ASSERT_NE(entry.Data, held);
    EXPECT_EQ(held->Opacity, 1.0f);
    EXPECT_EQ(entry.Data->Opacity, 0.25f);
    EXPECT_EQ(entry.Data->Pivot.x, 0.5f) << "members the text lacks come from the old record";

    // A new entry's record starts from the record's defaults.
    SetupData setup;
    ASSERT_FALSE(FromJson(R"({"Layouts":[{"Key":"a","Data":{}}]})", setup));
    EXPECT_EQ(setup.Layouts[0].Data->Scale.x, 1.0f);
    EXPECT_EQ(setup.Layouts[0].Data->Opacity, 1.0f);
}

TEST(JsonRecord, OtherMemberTypes) {
    Misc misc;
    misc.flag = true;
    misc.small = -128;
    misc.count = 65535;
    misc.big = INT64_MIN;
    misc.precise = 0.1;
    misc.mode = layout_test::Mode::On;
    misc.numbers = {1, -2, 3};
    misc.names = {"a", "\xC3\xA9\"\n"};
    misc.grid = {{true, false}, {}};
    misc.range = {-1, 1};
    const std::string text = ToJson(misc);
    // The accented letter is written as plain UTF-8 while the quote and the line feed are escaped.
    // The expected text contains that letter directly, so this source file must stay UTF-8.
    EXPECT_EQ(
        text,
        R"({"flag":true,"small":-128,"count":65535,"big":-9223372036854775808,"precise":0.1,"mode":2,)"
        R"("numbers":[1,-2,3],"names":["a","é\"\n"],"grid":[[true,false],[]],"range":{"min":-1,"max":1}})");
    Misc back;
    // Longer than the three numbers in the text, so leftover elements would show up when the
    // record is written again.
    back.numbers = {9, 9, 9, 9};
    ASSERT_FALSE(FromJson(text, back));
    EXPECT_EQ(ToJson(back), text);
}

TEST(JsonRecord, IntegersMustFitTheirMember) {
    // Most rows go one step past a limit, such as 128 for a signed byte. The others have the wrong
    // kind of value: 2.5 is not whole, and the number 1 does not pass for a bool.
    const struct {
        const char* text;
        const char* path;
    } cases[] = {
        {R"({"small":128})", "/small"},
        {R"({"small":-129})", "/small"},
        {R"({"count":-1})", "/count"},
        {R"({"count":65536})", "/count"},
        {R"({"big":9223372036854775808})", "/big"},
        {R"({"numbers":[1,2.5]})", "/numbers/1"},
        {R"({"mode":256})", "/mode"},
        {R"({"flag":1})", "/flag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Misc misc;
        const auto error = FromJson(c.text, misc);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->path, c.path);
    }
    Misc misc;
    // The value decides, not the spelling: 1e3 and 2.0 are whole and fit, so they are accepted as
    // 1000 and 2.
    ASSERT_FALSE(FromJson(R"({"small":-128,"count":65535,"big":1e3,"numbers":[2.0]})", misc));
    EXPECT_EQ(misc.small, -128);
    EXPECT_EQ(misc.count, 65535);
    EXPECT_EQ(misc.big, 1000);
    EXPECT_EQ(misc.numbers, std::vector<int>{2});
}

}  // namespace
