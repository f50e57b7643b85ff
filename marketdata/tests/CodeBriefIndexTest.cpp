#include "marketdata/CodeBriefIndex.h"

#include <gtest/gtest.h>

#include <climits>
#include <unordered_map>
#include <vector>

namespace pxr9::marketdata {
namespace {

// Code ids that share their home slot and wrap around the table's end, zero and negative ids, and
// a table of thousands: each finds its own brief, and an id not held finds none.
TEST(CodeBriefIndex, FindsEveryHeldCodeAndNoOther)
{
    std::vector<std::unordered_map<int, CodeBrief>> tables{
        {},
        {{0, {0x080301, 5}}},
        {{-1, {1, 1}}, {INT_MIN, {2, 2}}, {INT_MAX, {3, 3}}, {0, {4, 4}}},
    };
    std::unordered_map<int, CodeBrief> many;
    for (int codeId = 3'223'601; codeId < 3'223'601 + 5000; codeId += 1)
        many[codeId] = CodeBrief{codeId & 0xFFFFFF, codeId % 7};
    for (int codeId = 1 << 20; codeId < (1 << 20) + 64 * 1024; codeId += 1024) // ids a power of two apart
        many[codeId] = CodeBrief{codeId, 2};
    tables.push_back(many);

    for (const auto& briefs : tables) {
        const CodeBriefIndex index(briefs);
        for (const auto& [codeId, brief] : briefs) {
            const CodeBrief* found = index.Find(codeId);
            ASSERT_NE(found, nullptr) << codeId;
            EXPECT_EQ(found->categoryKey, brief.categoryKey) << codeId;
            EXPECT_EQ(found->digits, brief.digits) << codeId;
        }
        for (const int absent : {7, -7, 3'223'600, 3'228'601, (1 << 20) + 1})
            EXPECT_EQ(index.Find(absent), nullptr) << absent;
    }
    EXPECT_EQ(CodeBriefIndex().Find(0), nullptr);
}

} // namespace
} // namespace pxr9::marketdata
