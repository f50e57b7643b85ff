#include "foundation/JsonParse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Nested(int depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonParse, ReadsWellFormedText)
{
    Json::Value root;
    ASSERT_TRUE(pxr9::ParseJson(R"({"code":0,"data":[1,2,{"name":"XAUUSD"}]})", root));
    EXPECT_EQ(root["code"].asInt(), 0);
    EXPECT_EQ(root["data"][2]["name"].asString(), "XAUUSD");
}

TEST(JsonParse, AcceptsNestingUpToTheLimit)
{
    Json::Value root;
    EXPECT_TRUE(pxr9::ParseJson(Nested(pxr9::kJsonMaxDepth - 1), root));
}

TEST(JsonParse, RefusesDeepNestingWithoutThrowing)
{
    for (const int depth : {pxr9::kJsonMaxDepth + 1, 1500, 100000}) {
        Json::Value root(5);
        std::string error;
        EXPECT_FALSE(pxr9::ParseJson(Nested(depth), root, &error)) << depth;
        EXPECT_TRUE(root.isNull()) << depth;
        EXPECT_FALSE(error.empty()) << depth;
    }
}

TEST(JsonParse, ReportsMalformedText)
{
    for (const char* text : {"", "{", "not json", "{\"a\":}", "[1,2"}) {
        Json::Value root;
        std::string error;
        EXPECT_FALSE(pxr9::ParseJson(text, root, &error)) << text;
        EXPECT_TRUE(root.isNull()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
