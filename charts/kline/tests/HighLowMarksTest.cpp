// The marks of the highest high and the lowest low: which bars carry them, and where their texts
// lie, never in the pane's title row, below its bottom or past the plot's right edge.

#include "charts/kline/HighLowMarks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace pxr9::kline {
namespace {

KLineBar Bar(float high, float low)
{
    return KLineBar{0, low, high, low, high, 0, 0, 0, 0};
}

TEST(HighLowMarks, TheFirstBarOfTheGreatestHighAndOfTheSmallestLowCarryTheMarks)
{
    EXPECT_EQ(-1, FindHighLowBars({}).high);
    EXPECT_EQ(-1, FindHighLowBars({}).low);
    const std::vector<KLineBar> bars{Bar(10, 5), Bar(12, 4), Bar(12, 6), Bar(11, 4)};
    const HighLowBars found = FindHighLowBars(bars);
    EXPECT_EQ(1, found.high) << "the first of two equal highs";
    EXPECT_EQ(1, found.low) << "the first of two equal lows";
}

// A pane whose title row ends at 13, whose plot ends at x 500 and whose band ends at 300; texts of
// 40 x 12 pixels.
constexpr MarkBounds kBounds{13, 300, 500};
constexpr CSize kText(40, 12);

struct PlaceCase
{
    const char* name;
    int x;
    int y;
    MarkSide side;
    CRect expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out)
{
    *out << c.name;
}

class HighLowMarkPlace : public ::testing::TestWithParam<PlaceCase>
{};

TEST_P(HighLowMarkPlace, TheTextStaysInsideThePane)
{
    const PlaceCase& c = GetParam();
    const CRect box = PlaceHighLowMark(c.x, c.y, kText, c.side, kBounds);
    EXPECT_EQ(c.expected, box);
    EXPECT_EQ(kText, box.Size());
    EXPECT_GE(box.top, kBounds.top) << "the text runs into the title row";
    EXPECT_LE(box.bottom, kBounds.bottom);
    EXPECT_LE(box.right, kBounds.right);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HighLowMarkPlace,
    ::testing::Values(
        PlaceCase{"AHighEndsOnItsLine", 100, 150, MarkSide::AboveLine, CRect(100, 138, 140, 150)},
        PlaceCase{"ALowStartsOnItsLine", 100, 150, MarkSide::BelowLine, CRect(100, 150, 140, 162)},
        // The highest bar touches the plot's top, a few pixels under the title row.
        PlaceCase{"AHighAtThePlotsTopStaysBelowTheTitleRow", 100, 20, MarkSide::AboveLine, CRect(100, 13, 140, 25)},
        PlaceCase{"ALowAtTheBottomStaysInThePane", 100, 295, MarkSide::BelowLine, CRect(100, 288, 140, 300)},
        PlaceCase{"AMarkPastThePlotsRightEdgeMovesLeft", 480, 150, MarkSide::AboveLine, CRect(460, 138, 500, 150)}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pxr9::kline
