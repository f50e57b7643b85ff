/*
 * Checks the plain arithmetic behind a pane's value axis: turning a coordinate into a whole pixel,
 * widening a value range to a number of decimals, and spacing the grid lines. The tests need no
 * window or chart, just numbers in and numbers out. Table cases print their name or value on
 * failure, so a broken row can be found without a debugger.
 */
#include "charts/kline/PaneRange.h"

#include <gtest/gtest.h>

namespace pxr9::kline {
namespace {

TEST(RoundPixel, TruncatesExceptNextToAWholeNumber)
{
    // The fraction is cut towards zero, so 2.5 gives 2 and -0.5 gives 0. A value just short of a
    // whole number goes to it instead: 2.995 gives 3 and 0.992 gives 1.
    const struct
    {
        float value;
        int pixel;
    } cases[] = {{2.995f, 3}, {-2.995f, -3}, {2.5f, 2}, {-0.5f, 0}, {7.0f, 7}, {7.009f, 7}, {0.992f, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundPixel(c.value), c.pixel) << c.value;
    }
}

TEST(PaneRange, WidensOutwardsToTheDecimals)
{
    const struct
    {
        const char* name;
        double minimum;
        double maximum;
        int decimals;
        double roundedMinimum;
        double roundedMaximum;
    } cases[] = {
        {"three digits", 1.23456, 1.23789, 3, 1.234, 1.238},
        {"already on a step", 1.5, 2.5, 1, 1.5, 2.5},
        {"negative values", -1.23456, -0.00011, 2, -1.24, -0.0},
        {"within 0.01 of a step keeps it", 2.00001, 2.99999, 2, 2.0, 3.0},
        {"no decimals", 10.4, 19.2, 0, 10.0, 20.0},
    };
    for (const auto& c : cases) {
        // RoundRangeToDecimals changes both ends in place, so each case works on copies.
        double minimum = c.minimum;
        double maximum = c.maximum;
        RoundRangeToDecimals(minimum, maximum, c.decimals);
        EXPECT_NEAR(minimum, c.roundedMinimum, 1e-6) << c.name;
        EXPECT_NEAR(maximum, c.roundedMaximum, 1e-6) << c.name;
    }
}

TEST(PaneRange, MainGridHasOneIntervalPerThirtyPixels)
{
    const ValueGrid grid = ComputeMainGrid(1.0, 2.0, 302); // (302 - 31) / 30 = 9 intervals
    EXPECT_EQ(grid.lineCount, 10);
    EXPECT_NEAR(grid.step, 1.0 / 9, 1e-12);
    EXPECT_NEAR(grid.firstValue, 1.0 / 9 * 9, 1e-12); // 1.0 / step = 9 (within 0.01 of a whole)
}

TEST(PaneRange, GridNeverDividesByZero)
{
    // A pane too low for one interval has no grid lines.
    const ValueGrid low = ComputeMainGrid(1.0, 2.0, 60);
    // (60 - 31) / 30 is 0 in whole numbers, so there is no interval to divide the range by.
    EXPECT_EQ(low.lineCount, 0);
    // A flat series (a single price) gives one line at that price.
    const ValueGrid flat = ComputeMainGrid(1.5, 1.5, 302);
    EXPECT_EQ(flat.lineCount, 1);
    EXPECT_DOUBLE_EQ(flat.firstValue, 1.5);
    EXPECT_DOUBLE_EQ(flat.step, 0.0);
    // One bar in percent mode: the range is 0 .. 0.
    const ValueGrid percent = ComputeMainGrid(0.0, 0.0, 302);
    EXPECT_EQ(percent.lineCount, 1);
    EXPECT_DOUBLE_EQ(percent.firstValue, 0.0);
}

} // namespace
} // namespace pxr9::kline
