#include "marketdata/HeldCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace pxr9::marketdata {
namespace {

std::vector<int> DenseCodes(int first, int count)
{
    std::vector<int> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(first + i);
    return codes;
}

TEST(HeldCodes, EveryAddedCodeMayBeHeldAndAnEmptySetHoldsNone)
{
    HeldCodes held;
    const std::vector<int> codes = DenseCodes(0x10000, 200);
    for (const int codeId : codes)
        EXPECT_FALSE(held.MayHold(codeId)) << codeId;
    for (const int codeId : {1, 0x10000, 0x10063, -5, 0x7FFFFFFF})
        held.Add(codeId);
    for (const int codeId : {1, 0x10000, 0x10063, -5, 0x7FFFFFFF})
        EXPECT_TRUE(held.MayHold(codeId)) << codeId;
}

TEST(HeldCodes, CodesNotHeldAreMostlyTurnedAway)
{
    // A chart's few codes among the feed's thousands: the quotes of nearly all the others must not
    // reach the store's lock.
    HeldCodes held;
    for (const int codeId : DenseCodes(0x10000, 8))
        held.Add(codeId);
    int passed = 0;
    for (const int codeId : DenseCodes(0x10008, 10'000))
        passed += held.MayHold(codeId) ? 1 : 0;
    EXPECT_LT(passed, 100);
}

TEST(HeldCodes, AssignKeepsExactlyTheRemainingCodes)
{
    HeldCodes held;
    for (const int codeId : DenseCodes(0x10000, 50))
        held.Add(codeId);
    held.Assign({0x10007, 0x10030});
    EXPECT_TRUE(held.MayHold(0x10007));
    EXPECT_TRUE(held.MayHold(0x10030));
    int stillPassing = 0;
    for (const int codeId : DenseCodes(0x10000, 50))
        stillPassing += held.MayHold(codeId) ? 1 : 0;
    EXPECT_LE(stillPassing, 3); // the two kept, and at most one sharing a bit with them
    held.Assign({});
    EXPECT_FALSE(held.MayHold(0x10007));
    EXPECT_FALSE(held.MayHold(0x10030));
}

} // namespace
} // namespace pxr9::marketdata
