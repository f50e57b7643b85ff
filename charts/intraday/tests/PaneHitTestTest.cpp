// Which clicks hit an indicator as the intraday and tick charts draw it, on a chart of known
// geometry (PaneChartRig: indices 10 pixels apart from x = 66, one value unit a pixel row).

#include "charts/intraday/PaneHitTest.h"

#include "PaneChartRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pxr9::intraday::testing {
namespace {

// The rig gives each pane the same rows, so the number does not move the clicks.
constexpr int kPane = 1;

struct Click
{
    const char* name;
    int drawStyle;
    int kind;
    CString objectName;
    double x; // an index, fractions between two
    double value;
    bool hit;
};

// Values rising by 4 an index from -40: a line whose segments climb 10 pixels across and 4 up.
std::vector<double> Rising()
{
    std::vector<double> values;
    for (int i = 0; i < 20; ++i)
        values.push_back(-40.0 + 4.0 * i);
    // The values run from -40 at index 0 through 0 at index 10 to 36 at index 19, all inside the
    // rig's range of -50 to 50.
    return values;
}

class PaneHitTestTest : public ::testing::TestWithParam<Click>
{
protected:
    CPoint At(double index, double value) const
    {
        // Rounds to whole pixels as a mouse position is: index 5.5 at value -18 gives x = 121 and
        // y = 181.68, so 182.
        return CPoint(static_cast<int>(std::lround(rig.plotLeft + index * rig.pitch)),
                      static_cast<int>(std::lround(rig.ValueToY(value, kPane))));
    }

    PaneChartRig rig;
};

TEST_P(PaneHitTestTest, AClickHitsWhatTheChartDraws)
{
    const Click& click = GetParam();
    // The name is part of the case: the same click on a stick hits for X and misses for VOL.
    IndicatorObject object(click.objectName);
    SetLine(object, 0, L"L", click.drawStyle, Rising());
    IndicatorLine& line = object.Output().lines[0];
    // Has to follow SetLine, which makes the line plain.
    line.kind = click.kind;
    if (click.kind == kSeriesSticks) {
        // Boxes 3 pixels wide at indices 5 and 6 only, from each line value down by 20.
        line.stickWidths.assign(20, 3.0f);
        // Index 5 gets a box from -20 down to -40 and index 6 one from -16 to -36. The other
        // indices have a width and a line value but no point, and so no box.
        line.points = {LooseValue{5, line.values[5] - 20.0}, LooseValue{6, line.values[6] - 20.0}};
    }
    EXPECT_EQ(HitTestIndicatorLines(rig, object, kPane, At(click.x, click.value)), click.hit) << click.name;
}

// Values are written as the line's height at x plus an offset. At 5.5 the line is at -18, so the
// clicks five and seven rows up put the limit of a hit between them. The click at index 21 is at
// 44, where the last segment would pass if it were prolonged. The stick at index 3 spans -28 to 0,
// so -10 is on it and 10 is beyond.
const Click kClicks[] = {
    {"line: on a segment between two values", 0, kSeriesPlain, L"X", 5.5, -40.0 + 4 * 5.5, true},
    {"line: five rows above the segment", 0, kSeriesPlain, L"X", 5.5, -40.0 + 4 * 5.5 + 5, true},
    {"line: seven rows above the segment", 0, kSeriesPlain, L"X", 5.5, -40.0 + 4 * 5.5 + 7, false},
    {"line: past the last value", 0, kSeriesPlain, L"X", 21.0, 44.0, false},
    {"boxes: inside a box", 0, kSeriesSticks, L"X", 5.0, -40.0 + 4 * 5 - 10, true},
    {"boxes: on the joining segment of two boxes' tops", 0, kSeriesSticks, L"X", 5.5, -40.0 + 4 * 5.5, false},
    {"boxes: on the top of an index without a box", 0, kSeriesSticks, L"X", 9.0, -40.0 + 4 * 9, false},
    {"boxes: beside a box", 0, kSeriesSticks, L"X", 5.3, -40.0 + 4 * 5 - 10, false},
    {"sticks: on the stick down to zero", 1, kSeriesPlain, L"X", 3.0, -10.0, true},
    {"sticks: ten rows past the stick's end at zero", 1, kSeriesPlain, L"X", 3.0, 10.0, false},
    {"sticks of a volume pane are its columns, not the formula's", 1, kSeriesPlain, L"VOL", 3.0, -10.0, false},
    {"colour sticks of a volume pane still count", 4, kSeriesPlain, L"VOL", 3.0, -10.0, true},
    {"dots: on the dot", 3, kSeriesPlain, L"X", 4.0, -24.0, true},
    {"dots: six pixels beside a dot", 3, kSeriesPlain, L"X", 4.6, -24.0, false},
};

// Each row runs as a test of its own with a fresh rig, so no case can disturb another.
INSTANTIATE_TEST_SUITE_P(Clicks, PaneHitTestTest, ::testing::ValuesIn(kClicks));

TEST(PaneHitTestColumns, AColumnFromItsValueDownToZeroAtEachDataIndexOnly)
{
    PaneChartRig rig;
    // Data indices are 2 to 5. valueAt answers for any index, so the misses at 1 and 6 can only
    // come from this range: their columns would reach 10 and 60, above the clicks at 5.
    rig.first = 2;
    rig.end = 6;
    const auto valueAt = [](int i) { return 10.0 * i; };
    const auto at = [&rig](double index, double value) {
        return CPoint(static_cast<int>(std::lround(rig.plotLeft + index * rig.pitch)),
                      static_cast<int>(std::lround(rig.ValueToY(value, kPane))));
    };
    // The column of index 3 reaches from 0 to 30, so 15 is inside and 40 is above it.
    EXPECT_TRUE(HitTestColumns(rig, kPane, at(3, 15.0), valueAt)) << "inside the column of index 3";
    EXPECT_FALSE(HitTestColumns(rig, kPane, at(3, 40.0), valueAt)) << "above its top";
    EXPECT_FALSE(HitTestColumns(rig, kPane, at(1, 5.0), valueAt)) << "an index before the data";
    EXPECT_FALSE(HitTestColumns(rig, kPane, at(6, 5.0), valueAt)) << "the end of the data";
}

} // namespace
} // namespace pxr9::intraday::testing
