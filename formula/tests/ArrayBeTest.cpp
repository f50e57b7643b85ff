/*
 * Checks the arithmetic, assignment and price-slot spreading of formula series on short hand-made
 * lines. Each Line owns its storage, filled with a marker value, and lends it to the series
 * inside. Results start with an empty range and take a new one from their operands. Entries that
 * still hold the marker afterwards show that nothing was written outside that range.
 */
#include "formula/ArrayBe.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// No calculation in these tests gives this value, so finding it means the entry was left alone.
constexpr double kUnwritten = -12345.0;

// A series with its own value line of `length` entries, holding `value` over [begin, end].
struct Line
{
    // The end must lie below the length. The range 0 to -1 used for results skips the loop and
    // leaves the marker in every entry.
    Line(int begin, int end, double value, int length = 16) : storage(static_cast<std::size_t>(length), kUnwritten)
    {
        // A raw pointer into storage, so the vector must not move its buffer while the series is
        // in use.
        series.values = storage.data();
        series.begin = begin;
        series.end = end;
        for (int i = begin; i <= end; ++i) {
            storage[static_cast<std::size_t>(i)] = value;
        }
    }
    std::vector<double> storage;
    ARRAY_BE series;
};

TEST(ArrayBe, TwoOperandsComputeOnlyTheIntersection)
{
    Line a(3, 10, 2);
    Line b(5, 12, 3);
    Line result(0, -1, 0);
    result.series.Multiply(a.series, b.series);
    EXPECT_EQ(result.series.begin, 5);
    EXPECT_EQ(result.series.end, 10);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(result.storage[static_cast<std::size_t>(i)], (i >= 5 && i <= 10) ? 6 : kUnwritten) << i;
    }
}

TEST(ArrayBe, DisjointRangesComputeNothing)
{
    Line a(0, 4, 1);
    Line b(6, 9, 1);
    Line result(0, -1, 0);
    result.series.Subtract(a.series, b.series);
    // The start is the larger of 0 and 6, the end the smaller of 4 and 9. A start after the end is
    // how an empty range looks.
    EXPECT_EQ(result.series.begin, 6);
    EXPECT_EQ(result.series.end, 4);
    EXPECT_EQ(result.storage, std::vector<double>(16, kUnwritten));
}

TEST(ArrayBe, DivisionByNearZeroRepeatsThePreviousQuotient)
{
    Line a(0, 3, 0);
    Line b(0, 3, 0);
    // Relies on the vector keeping its buffer for a list shorter than its 16 entries, since
    // series.values still points there.
    a.storage = {6, 5, 0, 8, kUnwritten};
    b.storage = {2, 0, 0, 1e-8, kUnwritten};
    Line result(0, -1, 0);
    result.series.Divide(a.series, b.series);
    // 6/2 gives 3, and 5/0 repeats it. Entry 2 has a zero numerator and gives 0 instead of another
    // 3; the divisor 1e-8 then counts as zero and repeats that 0.
    EXPECT_EQ(std::vector<double>(result.storage.begin(), result.storage.begin() + 4),
              (std::vector<double>{3, 3, 0, 0}));

    Line first(0, 1, 5);
    Line zero(0, 1, 0);
    result.series.Divide(first.series, zero.series);
    // The first entry has no earlier quotient to repeat, so 5/0 gives 0.
    EXPECT_EQ(result.storage[0], 0);

    Line x(2, 6, 4);
    // A single divisor this small gives 0 over the whole range.
    result.series.DivideBy(x.series, 5e-8F);
    for (int i = 2; i <= 6; ++i) {
        EXPECT_EQ(result.storage[static_cast<std::size_t>(i)], 0) << i;
    }
    result.series.DivideBy(x.series, 2.0F);
    EXPECT_EQ(result.storage[6], 2);
}

TEST(ArrayBe, ScalarOperationsTakeTheSeriesRangeNameAndKind)
{
    Line x(1, 3, 4);
    x.series.name = L"x";
    x.series.kind = kSeriesPolyline;
    Line result(0, -1, 0);
    // The number is the left operand: 10 - 4 = 6.
    result.series.SubtractFrom(10.0F, x.series);
    EXPECT_EQ(result.series.begin, 1);
    EXPECT_EQ(result.series.end, 3);
    EXPECT_EQ(result.series.name, L"x");
    EXPECT_EQ(result.series.kind, kSeriesPolyline);
    EXPECT_EQ(result.storage[2], 6);
    result.series.MultiplyBy(0.5F, x.series);
    EXPECT_EQ(result.storage[3], 2);
}

TEST(ArrayBe, ResultKindNameAndDistributionFollowTheOperands)
{
    Line sticks(0, 3, 1);
    sticks.series.kind = kSeriesSticks;
    sticks.series.stickWidths = {1, 1, 1, 1};
    sticks.series.name = L"first";
    Line plain(0, 3, 2);
    plain.series.name = L"second";
    Line result(0, -1, 0);
    result.series.Add(sticks.series, plain.series);
    // The sticks kind wins over the plain one, but its widths are not carried over, and the name
    // comes from the second operand.
    EXPECT_EQ(result.series.kind, kSeriesSticks);
    EXPECT_TRUE(result.series.stickWidths.empty());
    EXPECT_EQ(result.series.name, L"second");
    EXPECT_EQ(result.storage[1], 3);

    Line distribution(0, 3, 9);
    distribution.series.kind = kSeriesDistribution;
    Line fresh(0, -1, 0);
    // With a distribution among the operands the result gets price slots, and its value line is
    // not written at all.
    fresh.series.Add(plain.series, distribution.series);
    EXPECT_EQ(fresh.series.kind, kSeriesDistribution);
    EXPECT_TRUE(fresh.series.box.HasSlots());
    EXPECT_EQ(fresh.storage[1], kUnwritten);
}

TEST(ArrayBe, AssignmentCopiesValuesAndTheExtrasOfItsKind)
{
    Line source(1, 3, 7);
    source.series.kind = kSeriesPartLine;
    source.series.partColours = {1, 2, 3, 4};
    source.series.points = {{1, 7.0}, {3, 7.0}};
    source.series.hollow = 1;
    Line target(0, -1, 0);
    target.series = source.series;
    EXPECT_EQ(target.series.begin, 1);
    EXPECT_EQ(target.series.end, 3);
    // Entry 0 lies outside the source's range of 1 to 3, so the copy leaves it alone.
    EXPECT_EQ(target.storage[0], kUnwritten);
    EXPECT_EQ(target.storage[3], 7);
    EXPECT_EQ(target.series.partColours, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(target.series.points.size(), 2U);
    EXPECT_EQ(target.series.hollow, 1);

    Line empty(0, -1, 0);
    empty.series.kind = kSeriesSticks;
    empty.series.stickWidths = {1, 2};
    Line emptyTarget(0, -1, 0);
    emptyTarget.series.stickWidths = {5};
    // An empty source still clears the target's old widths, and its own widths are not copied
    // either.
    emptyTarget.series = empty.series;
    EXPECT_TRUE(emptyTarget.series.stickWidths.empty());
    EXPECT_EQ(emptyTarget.storage, std::vector<double>(16, kUnwritten));
}

TEST(ArrayRightBox, SpreadsAnAmountEvenlyOverThePriceSlots)
{
    ARRAY_Right_Box box;
    EXPECT_FALSE(box.HasSlots());
    // The prices 10.5 to 12.2 touch slots 10, 11 and 12, so each gets 30 / 3 = 10.
    box.Spread(30, 10.5, 12.2);
    ASSERT_TRUE(box.HasSlots());
    EXPECT_FLOAT_EQ(box.Slots()[10], 10);
    EXPECT_FLOAT_EQ(box.Slots()[11], 10);
    EXPECT_FLOAT_EQ(box.Slots()[12], 10);
    EXPECT_FLOAT_EQ(box.Slots()[13], 0);
    // Limits in reverse order and far outside the table cover all slots, so slot 0 gets an equal
    // share of the 4.
    box.Spread(4, 5e9, -3);
    EXPECT_FLOAT_EQ(box.Slots()[0], 4.0F / ARRAY_Right_Box::kSlotCount);
}

} // namespace
