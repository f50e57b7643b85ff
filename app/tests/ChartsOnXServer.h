#pragma once
// The chart page of the terminal PXR9 on a real X server against pxr9-sim, driven with the keyboard
// and the mouse as a trader drives it. Which chart the page shows is read from its picture: the
// K-line chart draws candles (solid blocks of the rise and fall colours), the intraday chart thin
// lines; the title bar highlights the K-line's period, and no period over the intraday chart.

#include "app/tests/TerminalOnXServer.h"
#include "testsupport/SourceTree.h"

#include <QColor>
#include <QRect>

#include <algorithm>
#include <functional>

namespace pxr9::app::testing {

// On the 1600x1000 main frame of the default page (one K-line chart of the day): a point of the
// chart right of its last bar (a click there selects nothing), the chart's title bar, and in the
// K-line chart's row of periods the 30-minute and the day buttons.
const QPoint kEmptyPlotPoint(960, 480);
const QRect kChartTitleBar(340, 99, 950, 18);
const QRect kThirtyMinutesButton(1018, 99, 30, 16);
const QRect kDayButton(1104, 99, 24, 16);
// The highlighted period's text is orange; a button shows it with this many orange pixels at least.
constexpr int kHighlightPixels = 8;
// A part of the price pane of either chart, and how many points of it lie inside solid blocks of
// one strong colour (3 by 3 pixels) where candles are drawn; the intraday chart's lines make none.
const QRect kPricePlot(420, 150, 440, 350);
constexpr int kCandlePoints = 100;

inline bool Highlighted(const QImage& picture, const QRect& button)
{
    int orange = 0;
    for (int y = button.top(); y <= button.bottom(); ++y) {
        for (int x = button.left(); x <= button.right(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            orange += colour.red() > 200 && colour.green() > 130 && colour.green() < 190 && colour.blue() < 60 ? 1 : 0;
        }
    }
    return orange >= kHighlightPixels;
}

inline bool StrongColour(const QColor& colour)
{
    return std::max({colour.red(), colour.green(), colour.blue()}) -
               std::min({colour.red(), colour.green(), colour.blue()}) >
           100;
}

inline bool CandlesShown(const QImage& picture)
{
    int inBlocks = 0;
    for (int y = kPricePlot.top() + 1; y < kPricePlot.bottom(); ++y) {
        for (int x = kPricePlot.left() + 1; x < kPricePlot.right(); ++x) {
            const QRgb centre = picture.pixel(x, y);
            bool block = StrongColour(QColor(centre));
            for (int dy = -1; dy <= 1 && block; ++dy)
                for (int dx = -1; dx <= 1 && block; ++dx)
                    block = picture.pixel(x + dx, y + dy) == centre;
            inBlocks += block ? 1 : 0;
        }
    }
    return inBlocks >= kCandlePoints;
}

inline void SaveChartPicture(const QImage& picture, const std::string& name)
{
    picture.save(QString::fromStdString((pxr9::testing::PictureFolder() / name).string()));
}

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

} // namespace pxr9::app::testing
