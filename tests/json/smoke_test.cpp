/*
 * Parses one small document with nested containers and checks that compact writing returns the
 * same text.
 */
#include <gtest/gtest.h>
#include "platform/json/json_reader.h"
TEST(JsonSmoke, Parses) {
    auto r = platform::JsonReader::Parse(R"({"a":[1,2.5,"x\n",true,null],"b":{}})");
    ASSERT_TRUE(r.Ok()) << r.Error().ToString();
    EXPECT_EQ(r.Document().ToCompactText(), R"({"a":[1,2.5,"x\n",true,null],"b":{}})");
}
