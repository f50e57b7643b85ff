// End-to-end on a real X server: the chart page of the terminal PXR9 against pxr9-sim, driven with
// the keyboard as a trader drives it: the period hot keys and Esc.

#include "app/tests/ChartsOnXServer.h"

namespace pxr9::app::testing {
namespace {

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
