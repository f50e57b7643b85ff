#include "marketdata/FlatCodeMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace pxr9::marketdata {
namespace {

// The codes the tests use: runs of neighbouring ids as the feed numbers them, ids far apart, 0,
// negative ids and the extremes, so that codes share home slots and probe runs wrap the table's end.
std::vector<int> Universe()
{
    std::vector<int> codes;
    for (int i = 0; i < 300; ++i)
        codes.push_back(0x10000 + i);
    for (int i = 0; i < 100; ++i)
        codes.push_back(0x30000 + 16 * i);
    for (int i = 0; i < 50; ++i)
        codes.push_back(i * 977'001);
    for (const int code : {-1, -0x10000, 0x7FFFFFFF, static_cast<int>(0x80000000u)})
        codes.push_back(code);
    return codes;
}

// The map answers every code of the universe as the model does.
void ExpectSame(const FlatCodeMap<std::string>& map, const std::map<int, std::string>& model,
                const std::vector<int>& universe)
{
    ASSERT_EQ(map.Size(), model.size());
    for (const int code : universe) {
        const auto expected = model.find(code);
        const std::string* found = map.Find(code);
        ASSERT_EQ(found != nullptr, expected != model.end()) << code;
        ASSERT_EQ(map.Contains(code), expected != model.end()) << code;
        if (found != nullptr) {
            ASSERT_EQ(*found, expected->second) << code;
        }
    }
    std::map<int, std::string> visited;
    map.ForEach([&visited](int code, const std::string& value) { EXPECT_TRUE(visited.emplace(code, value).second); });
    EXPECT_EQ(visited, model);
}

TEST(FlatCodeMap, AnEmptyMapFindsNothing)
{
    FlatCodeMap<int> map;
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.Find(0), nullptr);
    EXPECT_FALSE(map.Erase(0));
    map.ForEach([](int, int) { ADD_FAILURE() << "an empty map visits nothing"; });
}

TEST(FlatCodeMap, EmplaceMakesAValueOnceAndKeepsIt)
{
    FlatCodeMap<int> map;
    int& value = map.Emplace(7);
    EXPECT_EQ(value, 0);
    value = 42;
    EXPECT_EQ(map.Emplace(7), 42);
    EXPECT_EQ(map.Size(), 1u);
}

// Random emplaces, writes and erases, checked against std::map after every step: values survive
// the table's growth and the moves that close the holes of erased codes.
TEST(FlatCodeMap, FollowsAnOrderedMapThroughGrowthAndErasure)
{
    const std::vector<int> universe = Universe();
    std::mt19937 random(20240102);
    std::uniform_int_distribution<std::size_t> pick(0, universe.size() - 1);
    FlatCodeMap<std::string> map;
    std::map<int, std::string> model;
    for (int step = 0; step < 6000; ++step) {
        const int code = universe[pick(random)];
        // Mostly adds while the map is small, mostly erases once it is large.
        const bool add = random() % 1000 < (model.size() < 250 ? 700u : 300u);
        if (add) {
            const std::string value = std::to_string(step);
            map.Emplace(code) = value;
            model[code] = value;
        } else {
            ASSERT_EQ(map.Erase(code), model.erase(code) == 1) << code;
        }
        if (step % 100 == 0 || step > 5900) {
            ASSERT_NO_FATAL_FAILURE(ExpectSame(map, model, universe)) << "step " << step;
        }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectSame(map, model, universe));
}

TEST(FlatCodeMap, EraseIfErasesExactlyTheCodesItIsTrueFor)
{
    const std::vector<int> universe = Universe();
    struct Case
    {
        const char* name;
        bool (*erase)(int code);
    };
    const Case cases[] = {
        {"none", [](int) { return false; }},
        {"all", [](int) { return true; }},
        {"every other id", [](int code) { return code % 2 == 0; }},
        {"one run", [](int code) { return code >= 0x10000 && code < 0x10000 + 300; }},
        {"all but one run", [](int code) { return code < 0x10000 || code >= 0x10000 + 300; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlatCodeMap<std::string> map;
        std::map<int, std::string> model;
        for (const int code : universe) {
            map.Emplace(code) = std::to_string(code);
            model[code] = std::to_string(code);
        }
        int asked = 0;
        map.EraseIf([&](int code, const std::string& value) {
            ++asked;
            EXPECT_EQ(value, std::to_string(code));
            return c.erase(code);
        });
        EXPECT_GE(asked, static_cast<int>(universe.size())); // every code was asked about
        std::erase_if(model, [&](const auto& entry) { return c.erase(entry.first); });
        ASSERT_NO_FATAL_FAILURE(ExpectSame(map, model, universe));
    }
}

TEST(FlatCodeMap, ClearFreesTheValuesAndTheMapIsUsableAfter)
{
    FlatCodeMap<std::shared_ptr<int>> map;
    const auto value = std::make_shared<int>(5);
    for (int code = 0; code < 40; ++code)
        map.Emplace(code) = value;
    EXPECT_EQ(value.use_count(), 41);
    map.Erase(3);
    EXPECT_EQ(value.use_count(), 40); // an erased value is freed at once
    map.Clear();
    EXPECT_EQ(value.use_count(), 1);
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.Find(4), nullptr);
    map.Emplace(4) = value;
    ASSERT_NE(map.Find(4), nullptr);
    EXPECT_EQ(**map.Find(4), 5);
}

} // namespace
} // namespace pxr9::marketdata
