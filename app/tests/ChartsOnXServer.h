#pragma once
// The chart page of the terminal PXR9 on a real X server against pxr9-sim, driven with the keyboard
// and the mouse as a trader drives it, and read from its picture (app/tests/ChartPictures.h); the
// title bar highlights the K-line's period, and no period over the intraday chart.

#include "app/tests/ChartPictures.h"
#include "app/tests/TerminalOnXServer.h"

#include <QRect>

#include <functional>
#include <string>

namespace pxr9::app::testing {

// On the 1600x1000 main frame of the default page (one K-line chart of the day): the chart's title
// bar, and in the K-line chart's row of periods the 30-minute and the day buttons.
inline const QRect kChartTitleBar(340, 99, 950, 18);
inline const QRect kThirtyMinutesButton(1018, 99, 30, 16);
inline const QRect kDayButton(1104, 99, 24, 16);
// The Tools menu of the menu bar while a chart page is active (the analysis menu comes before it).
inline const QPoint kChartToolsMenu(499, 16);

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
        return ShowLineChart(
            frame, [this] { display.Key("ctrl+1"); }, "x-charts-2-intraday.png");
    }

    // Shows the tick chart with its hot key "0+ENTER"; the frame's picture as ShowLineChart takes it.
    QImage ShowTickChart(const std::string& frame, const std::string& name)
    {
        return ShowLineChart(
            frame, [this] { PressWizardHotKey("0"); }, name);
    }

    // Presses the keys that leave the K-line for a chart of lines; the frame's picture once the
    // title bar has changed and holds still and no candles show, saved under the name.
    QImage ShowLineChart(const std::string& frame, const std::function<void()>& press, const std::string& name)
    {
        const QImage kline = display.Grab(frame);
        press();
        QImage previous;
        const QImage shown = WaitForPicture(frame, [&](const QImage& picture) {
            const QImage title = picture.copy(kChartTitleBar);
            const bool settled =
                title != kline.copy(kChartTitleBar) && title == previous.copy(kChartTitleBar) && !CandlesShown(picture);
            previous = picture;
            return settled;
        });
        SaveChartPicture(shown, name);
        return shown;
    }

    // A hot key of digits and Enter ("0+ENTER"): the digits open the keyboard wizard, Enter runs the
    // hot key it offers first once the wizard has the keyboard (before, Enter would reach the chart
    // and the wizard would stay open with the digits, the chart unchanged).
    void PressWizardHotKey(const std::string& digits)
    {
        display.Type(digits);
        const std::optional<std::string> wizard = display.WaitForWindow(kKeyWizardTitle);
        EXPECT_TRUE(wizard) << "no keyboard wizard";
        EXPECT_TRUE(wizard && WaitUntilActive(*wizard)) << "the keyboard wizard does not have the keyboard";
        display.Key("Return");
    }

    // The 30-minute K-line's hot key "4+ENTER". The frame's picture once the 30-minute period is
    // highlighted.
    QImage PressThirtyMinutesHotKey(const std::string& frame)
    {
        PressWizardHotKey("4");
        const QImage thirty = WaitForPicture(frame, [](const QImage& picture) {
            return Highlighted(picture, kThirtyMinutesButton) && CandlesShown(picture);
        });
        SaveChartPicture(thirty, "x-charts-3-thirty-minutes.png");
        return thirty;
    }
};

} // namespace pxr9::app::testing
