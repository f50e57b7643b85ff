// End-to-end on a real X server: the chart page of the terminal PXR9 against pxr9-sim, driven with
// the keyboard as a trader drives it. Which chart the page shows is read from its picture: the
// K-line chart draws candles (solid blocks of the rise and fall colours), the intraday chart thin
// lines; the title bar highlights the K-line's period, and no period over the intraday chart.

#include "app/tests/ChartPictures.h"
#include "app/tests/TerminalOnXServer.h"

#include <QRect>

namespace pxr9::app::testing {
namespace {

// On the 1600x1000 main frame of the default page (one K-line chart of the day): a point of the
// chart right of its last bar (a click there selects nothing), the chart's title bar, and in the
// K-line chart's row of periods the 30-minute and the day buttons.
const QPoint kEmptyPlotPoint(960, 480);
const QRect kChartTitleBar(340, 99, 950, 18);
const QRect kThirtyMinutesButton(1018, 99, 30, 16);
const QRect kDayButton(1104, 99, 24, 16);

class ChartsOnXServer : public TerminalOnXServer
{
protected:
    // Logs in and waits for the default page's day K-line; makes the chart page the active pane,
    // as a click on it does, so that the chart hot keys reach it. The main frame's window.
    std::string LogInToTheDayChart()
    {
        const std::string frame = LogIn();
        if (frame.empty())
            return frame;
        const QImage start = WaitForPicture(
            frame, [](const QImage& picture) { return Highlighted(picture, kDayButton) && CandlesShown(picture); });
        SaveChartPicture(start, "x-charts-1-day.png");
        EXPECT_TRUE(Highlighted(start, kDayButton) && CandlesShown(start)) << "the page starts with the day K-line";
        display.ClickIn(frame, kEmptyPlotPoint.x(), kEmptyPlotPoint.y());
        return frame;
    }

    // Shows the intraday chart with its hot key (Ctrl+1); the frame's picture once the title bar
    // has left the K-line's row and holds still.
    QImage ShowIntradayChart(const std::string& frame)
    {
        const QImage kline = display.Grab(frame);
        display.Key("ctrl+1");
        QImage previous;
        const QImage intraday = WaitForPicture(frame, [&](const QImage& picture) {
            const QImage title = picture.copy(kChartTitleBar);
            const bool settled =
                title != kline.copy(kChartTitleBar) && title == previous.copy(kChartTitleBar) && !CandlesShown(picture);
            previous = picture;
            return settled;
        });
        SaveChartPicture(intraday, "x-charts-2-intraday.png");
        return intraday;
    }

    // The 30-minute K-line's hot key "4+ENTER": the key opens the keyboard wizard, Enter runs the
    // hot key it offers first. The frame's picture once the 30-minute period is highlighted.
    QImage PressThirtyMinutesHotKey(const std::string& frame)
    {
        display.Type("4");
        display.Key("Return");
        const QImage thirty = WaitForPicture(frame, [](const QImage& picture) {
            return Highlighted(picture, kThirtyMinutesButton) && CandlesShown(picture);
        });
        SaveChartPicture(thirty, "x-charts-3-thirty-minutes.png");
        return thirty;
    }
};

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

} // namespace
} // namespace pxr9::app::testing
