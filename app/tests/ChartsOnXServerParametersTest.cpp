// End-to-end on a real X server: the indicator parameters of the chart page of the terminal PXR9
// against pxr9-sim, set in their dialog with the mouse and the keys and read from the titles.

#include "app/tests/ChartsOnXServer.h"
#include "platform/gui/GdiData.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace pxr9::app::testing {
namespace {

// The week button of the K-line chart's row of periods, right of the day button.
const QRect kWeekButton(1131, 99, 24, 16);
// The row of the title of the indicator pane under the prices (MACD on the default page), the
// name at its start (a click there opens the indicator's parameters), and the empty columns after
// a name before the values of its lines.
const QRect kMacdTitleRow(336, 604, 300, 14);
const QPoint kMacdName(350, 611);
constexpr int kAfterTitle = 5;
const QString kDefaultMacd = QStringLiteral("MACD(12,26,9)");
const QString kDayMacd = QStringLiteral("MACD(10,26,9)");

// The MACD tab of the intraday chart's indicator bar.
const QPoint kIntradayMacdTab(600, 737);
// The row of the title of the intraday chart's indicator pane, and the name at its start.
const QRect kIntradayMacdTitleRow(398, 589, 300, 16);
const QPoint kIntradayMacdName(415, 597);
// The parameter dialog's first value box and its OK button.
const QPoint kFirstValueBox(150, 26);
const QPoint kOkButton(253, 28);
// More characters than a shown value has: backspaces enough to empty its box.
constexpr int kValueLength = 8;

class ChartParametersOnXServer : public ChartsOnXServer
{
protected:
    // Whether the MACD pane's title reads the text, and rather than the other of the two titles
    // (which differ in one digit only).
    static bool MacdTitleReads(const QImage& picture, const QRect& row, const QString& title)
    {
        const QString& other = title == kDefaultMacd ? kDayMacd : kDefaultMacd;
        const double match = TextMatch(picture, row, title, ChartTitleFont(), kAfterTitle);
        return match > kReadAs && match > TextMatch(picture, row, other, ChartTitleFont(), kAfterTitle);
    }
    static bool MacdTitleReads(const QImage& picture, const QString& title)
    {
        return MacdTitleReads(picture, kMacdTitleRow, title);
    }

    // The frame's picture once the MACD pane's title in the row reads the text.
    QImage WaitForMacdTitle(const std::string& frame, const QRect& row, const QString& title)
    {
        return WaitForPicture(frame,
                              [&row, &title](const QImage& picture) { return MacdTitleReads(picture, row, title); });
    }
    QImage WaitForMacdTitle(const std::string& frame, const QString& title)
    {
        return WaitForMacdTitle(frame, kMacdTitleRow, title);
    }

    // Clicks a period's button; the frame's picture once it is highlighted, its MACD title shown.
    QImage ShowPeriod(const std::string& frame, const QRect& button)
    {
        display.ClickIn(frame, button.center().x(), button.center().y());
        display.MoveTo(frame, kEmptyPlotPoint.x(), kEmptyPlotPoint.y());
        return WaitForPicture(frame, [&button](const QImage& picture) {
            return Highlighted(picture, button) && CandlesShown(picture) &&
                   (MacdTitleReads(picture, kDefaultMacd) || MacdTitleReads(picture, kDayMacd));
        });
    }

    // Does what the user does and waits for a window of the terminal that was not on the screen
    // before; that window, or nothing at the limit.
    std::optional<std::string> ActForNewWindow(const std::function<void()>& act)
    {
        const std::vector<std::string> before = display.FindWindowsOfClass(kProgramClass);
        act();
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kMenuWindowLimitMs); !deadline.Passed();) {
            for (const std::string& shown : display.FindWindowsOfClass(kProgramClass))
                if (std::find(before.begin(), before.end(), shown) == before.end())
                    return shown;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return std::nullopt;
    }

    // Opens the MACD pane's parameters with a click on its name, types the first value over the
    // one the dialog shows and presses OK; false when the dialog did not come or go.
    bool SetFirstMacdValue(const std::string& frame, const QPoint& name, const std::string& value)
    {
        const std::optional<std::string> dialog = ActForNewWindow([&] { display.ClickIn(frame, name.x(), name.y()); });
        if (!dialog)
            return false;
        display.ClickIn(*dialog, kFirstValueBox.x(), kFirstValueBox.y());
        display.Key("End");
        for (int erased = 0; erased < kValueLength; ++erased)
            display.Key("BackSpace");
        display.Type(value);
        SaveChartPicture(display.Grab(*dialog), "x-params-dialog.png");
        display.ClickIn(*dialog, kOkButton.x(), kOkButton.y());
        if (!WaitUntilGone(*dialog))
            return false;
        // The name framed under the pointer would not read as the title.
        display.MoveTo(frame, kEmptyPlotPoint.x(), kEmptyPlotPoint.y());
        return true;
    }
};

// MACD set to 10,26,9 in the day chart's parameter dialog titles the day chart's pane
// "MACD(10,26,9)"; the week chart keeps "MACD(12,26,9)", and the day chart its own on coming back.
TEST_F(ChartParametersOnXServer, MacdSetOnTheDayChartShowsThereOnly)
{
    const std::string frame = LogInToTheDayChart();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(MacdTitleReads(WaitForMacdTitle(frame, kDefaultMacd), kDefaultMacd));
    ASSERT_TRUE(SetFirstMacdValue(frame, kMacdName, "10")) << "the parameter dialog";
    const QImage day = WaitForMacdTitle(frame, kDayMacd);
    SaveChartPicture(day, "x-params-day.png");
    EXPECT_TRUE(MacdTitleReads(day, kDayMacd)) << "the day chart";
    const QImage week = ShowPeriod(frame, kWeekButton);
    SaveChartPicture(week, "x-params-week.png");
    ASSERT_TRUE(Highlighted(week, kWeekButton));
    EXPECT_TRUE(MacdTitleReads(week, kDefaultMacd)) << "the week chart keeps its own";
    EXPECT_FALSE(MacdTitleReads(week, kDayMacd));

    const QImage dayAgain = ShowPeriod(frame, kDayButton);
    EXPECT_TRUE(MacdTitleReads(dayAgain, kDayMacd)) << "the day chart keeps the value set";
}
// OK in the parameter dialog of the intraday chart's MACD titles its pane with the values set.
TEST_F(ChartParametersOnXServer, MacdSetOnTheIntradayChartChangesItsTitle)
{
    const std::string frame = LogInToTheDayChart();
    ASSERT_FALSE(frame.empty());
    ShowIntradayChart(frame);
    display.ClickIn(frame, kIntradayMacdTab.x(), kIntradayMacdTab.y());
    display.MoveTo(frame, kEmptyPlotPoint.x(), kEmptyPlotPoint.y());
    const QImage shown = WaitForMacdTitle(frame, kIntradayMacdTitleRow, kDefaultMacd);
    ASSERT_TRUE(MacdTitleReads(shown, kIntradayMacdTitleRow, kDefaultMacd)) << "the intraday chart's MACD";

    ASSERT_TRUE(SetFirstMacdValue(frame, kIntradayMacdName, "10")) << "the parameter dialog";
    const QImage set = WaitForMacdTitle(frame, kIntradayMacdTitleRow, kDayMacd);
    SaveChartPicture(set, "x-params-intraday.png");
    EXPECT_TRUE(MacdTitleReads(set, kIntradayMacdTitleRow, kDayMacd)) << "the values set title the pane";
}

} // namespace
} // namespace pxr9::app::testing
