// End-to-end on a real X server: the chart page of the terminal PXR9 against pxr9-sim, driven with
// the keyboard as a trader drives it: the period hot keys and Esc.

#include "app/tests/ChartsOnXServer.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace pxr9::app::testing {
namespace {

// The quote board at the page's left: the row of its first product, and its header of column names
// (which a chart page in its place covers).
const QPoint kBoardFirstRow(60, 119);
const QRect kBoardHeader(0, 82, 330, 22);
// A point of the plot of a chart page in the board's pane.
const QPoint kNewPagePlotPoint(150, 300);
// The board's context menu ends with its chart and list commands; from its top, Up reaches the
// K-line item fifth (after the trade cells, the quote list, the column settings and the tick chart).
constexpr int kKLineItemUps = 5;

TEST_F(ChartsOnXServer, APeriodHotKeyOnTheIntradayChartShowsTheKLineInThatPeriod)
{
    const std::string frame = LogInToTheDayChart();
    ASSERT_FALSE(frame.empty());
    const QImage intraday = ShowIntradayChart(frame);
    ASSERT_FALSE(CandlesShown(intraday)) << "the intraday chart is shown";
    ASSERT_FALSE(Highlighted(intraday, kDayButton));

    const QImage thirty = PressThirtyMinutesHotKey(frame);
    EXPECT_TRUE(CandlesShown(thirty)) << "the K-line chart is shown";
    EXPECT_TRUE(Highlighted(thirty, kThirtyMinutesButton)) << "in its 30-minute period";
    EXPECT_FALSE(Highlighted(thirty, kDayButton));
}

TEST_F(ChartsOnXServer, EscOnTheKLineChartGoesBackToTheChartShownBefore)
{
    const std::string frame = LogInToTheDayChart();
    ASSERT_FALSE(frame.empty());
    const QImage intraday = ShowIntradayChart(frame);
    ASSERT_FALSE(CandlesShown(intraday));
    const QImage thirty = PressThirtyMinutesHotKey(frame);
    ASSERT_TRUE(CandlesShown(thirty) && Highlighted(thirty, kThirtyMinutesButton)) << "the 30-minute K-line";

    display.Key("Escape");
    const QImage back = WaitForPicture(frame, [&intraday](const QImage& picture) {
        return !CandlesShown(picture) && picture.copy(kChartTitleBar) == intraday.copy(kChartTitleBar);
    });
    SaveChartPicture(back, "x-charts-4-back.png");
    EXPECT_FALSE(CandlesShown(back)) << "the intraday chart again";
    EXPECT_EQ(back.copy(kChartTitleBar), intraday.copy(kChartTitleBar)) << "with its title bar";
}

// A chart page opened from the quote board's context menu takes the board's pane; Esc there goes back
// to the board and leaves the panes as they were: the day chart beside it is still shown, not covered
// by a maximised pane.
TEST_F(ChartsOnXServer, EscOnAChartPageOpenedFromTheBoardGoesBackToTheBoard)
{
    const std::string frame = LogInToTheDayChart();
    ASSERT_FALSE(frame.empty());
    const QImage start = display.Grab(frame);
    const std::optional<std::string> menu =
        ActForPopup([&] { display.ClickIn(frame, kBoardFirstRow.x(), kBoardFirstRow.y(), 3); });
    ASSERT_TRUE(menu) << "no context menu on the board";
    for (int up = 0; up < kKLineItemUps; ++up)
        display.Key("Up");
    display.Key("Return");
    const QImage opened = WaitForPicture(
        frame, [&start](const QImage& picture) { return picture.copy(kBoardHeader) != start.copy(kBoardHeader); });
    SaveChartPicture(opened, "x-charts-5-from-board.png");
    ASSERT_NE(opened.copy(kBoardHeader), start.copy(kBoardHeader)) << "a chart page takes the board's pane";

    // A click makes the new page the active pane, so that Esc reaches it.
    display.ClickIn(frame, kNewPagePlotPoint.x(), kNewPagePlotPoint.y());
    display.Key("Escape");
    const QImage back = WaitForPicture(frame, [&start](const QImage& picture) {
        return picture.copy(kBoardHeader) == start.copy(kBoardHeader) && Highlighted(picture, kDayButton);
    });
    SaveChartPicture(back, "x-charts-6-back-to-board.png");
    EXPECT_EQ(back.copy(kBoardHeader), start.copy(kBoardHeader)) << "the board is back";
    EXPECT_TRUE(Highlighted(back, kDayButton) && CandlesShown(back)) << "no pane is maximised over the day chart";
}

// Esc on the day chart page the login restores (a page with no chart shown before it) takes the
// pane back from the chart page and maximises nothing: the quote board beside it stays uncovered.
TEST_F(ChartsOnXServer, EscOnTheRestoredChartPageGoesBackWithoutMaximisingIt)
{
    const std::string frame = LogInToTheDayChart();
    ASSERT_FALSE(frame.empty());
    const QImage start = display.Grab(frame);
    display.Key("Escape");
    const QImage back = WaitForPicture(
        frame, [](const QImage& picture) { return !Highlighted(picture, kDayButton) || !CandlesShown(picture); });
    SaveChartPicture(back, "x-charts-7-restored-page-back.png");
    EXPECT_FALSE(Highlighted(back, kDayButton) && CandlesShown(back)) << "the pane leaves the chart page";
    EXPECT_EQ(back.copy(kBoardHeader), start.copy(kBoardHeader)) << "no pane is maximised over the board";
}

} // namespace
} // namespace pxr9::app::testing
