#include "foundation/DecimalCompare.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalCompare, ComparesAtTheGivenDecimals)
{
    struct Case
    {
        int decimals;
        double a;
        double b;
        int expected;
    } const cases[] = {
        {2, 1.2345, 1.2349, 0},                                               // both round to 1.23
        {2, 1.24, 1.23, 1},     {2, 1.23, 1.24, -1},       {0, 2.4, 2.6, -1}, // 2 against 3
        {0, 2.4, 2.1, 0},       {5, 1.23456, 1.23457, -1}, {5, 1.234561, 1.234564, 0}, {3, -0.5, -0.5004, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareDecimal(c.decimals, c.a, c.b), c.expected) << c.decimals << " " << c.a << " " << c.b;
}

TEST(DecimalCompare, InRangeTakesValueThenUpperThenLower)
{
    EXPECT_TRUE(InRangeDecimal(2, 1.005, 1.01, 1.00));
    EXPECT_FALSE(InRangeDecimal(2, 1.005, 1.00, 1.01)); // bounds swapped
    EXPECT_TRUE(InRangeDecimal(2, 1.01, 1.01, 1.00));   // bounds are inclusive
    EXPECT_FALSE(InRangeDecimal(2, 1.02, 1.01, 1.00));
}

TEST(DecimalCompare, RoundDecimalRoundsTheFloatsBinaryValue)
{
    EXPECT_FLOAT_EQ(RoundDecimal(2, 1.2345f), 1.23f);
    EXPECT_FLOAT_EQ(RoundDecimal(0, 2.6f), 3.0f);
    // 2.675f is stored just below 2.675, so it rounds down as the C formatter does.
    EXPECT_FLOAT_EQ(RoundDecimal(2, 2.675f), 2.67f);
    EXPECT_FLOAT_EQ(RoundDecimal(-3, 2.6f), 3.0f); // negative decimals act as 0
}

} // namespace
