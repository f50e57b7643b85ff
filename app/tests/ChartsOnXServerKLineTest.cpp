// End-to-end on a real X server: the K-line chart of the terminal PXR9 against pxr9-sim, driven
// with the mouse and the keys as a trader drives it and read from its picture.

#include "app/tests/ChartPictures.h"
#include "app/tests/TerminalOnXServer.h"

#include <QRect>

#include <csignal>
#include <filesystem>
#include <set>
#include <utility>

namespace pxr9::app::testing {
namespace {

// On the 1600x1000 main frame of the default page (one K-line chart): a point of the chart right of
// its last bar (a click there selects nothing) and the 4-hour button of the title bar's periods.
const QPoint kEmptyPlotPoint(960, 480);
const QRect kFourHourButton(1077, 99, 24, 16);
// The title bar's button that opens the drawing palette, and the palette's trend-line tool (the
// palette opens beside the title bar's link button).
const QPoint kDrawingPaletteButton(910, 107);
const QPoint kTrendLineTool(1230, 131);
// The two ends of a line drawn over old bars, and the part of the price pane around it that the
// newest bars and the price line cross nowhere.
const QPoint kLineFrom(450, 320);
const QPoint kLineTo(760, 180);
const QRect kOldBarsPlot(340, 130, 480, 370);
// A drawn line's colour, the palette's first.
bool LineColour(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) > 200;
}

using PixelSet = std::set<std::pair<int, int>>;

// Where the picture shows the drawn line's colour in the part of the plot over old bars.
PixelSet LinePixels(const QImage& picture)
{
    PixelSet line;
    for (int y = kOldBarsPlot.top(); y <= kOldBarsPlot.bottom(); ++y)
        for (int x = kOldBarsPlot.left(); x <= kOldBarsPlot.right(); ++x)
            if (LineColour(picture.pixel(x, y)))
                line.emplace(x, y);
    return line;
}

class ChartsOnXServerKLine : public TerminalOnXServer
{
protected:
    // Logs in and waits for the page's K-line; makes the chart page the active pane, as a click on
    // it does. The main frame's window.
    std::string LogInToTheChart()
    {
        const std::string frame = LogIn();
        if (frame.empty())
            return frame;
        const QImage start = WaitForPicture(frame, [](const QImage& picture) { return CandlesShown(picture); });
        EXPECT_TRUE(CandlesShown(start)) << "the page starts with a K-line";
        display.ClickIn(frame, kEmptyPlotPoint.x(), kEmptyPlotPoint.y());
        return frame;
    }

    // Clicks the title bar's 4-hour period; the frame's picture once it is highlighted.
    QImage ShowFourHours(const std::string& frame)
    {
        display.ClickIn(frame, kFourHourButton.center().x(), kFourHourButton.center().y());
        return WaitForPicture(frame, [](const QImage& picture) {
            return Highlighted(picture, kFourHourButton) && CandlesShown(picture);
        });
    }

    // Ends the terminal as the desktop does at log-out.
    void EndTerminal()
    {
        ASSERT_NE(terminal, nullptr);
        terminal->Signal(SIGTERM);
        ASSERT_TRUE(terminal->WaitForExit()) << sandbox.RunLog();
    }

    // The files of the user's drawn lines of the K-line, by name, with what they hold.
    [[nodiscard]] std::map<std::string, std::string> DrawnLineFiles() const
    {
        std::map<std::string, std::string> files;
        const std::filesystem::path folder =
            std::filesystem::path(sandbox.TerminalFolder()) / "UserData" / "80001" / "DrawLineData";
        if (!std::filesystem::is_directory(folder))
            return files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files[entry.path().filename().string()] =
                sandbox.ReadFile("UserData/80001/DrawLineData/" + entry.path().filename().string());
        return files;
    }
};

// A trend line drawn with the palette on the 4-hour K-line stays where it was drawn; the program
// ended and started again shows it there again, from the file it wrote.
TEST_F(ChartsOnXServerKLine, ALineDrawnOnTheFourHourChartStaysThereAcrossARestart)
{
    std::string frame = LogInToTheChart();
    ASSERT_FALSE(frame.empty());
    const QImage fourHours = ShowFourHours(frame);
    SaveChartPicture(fourHours, "x-kline-1-four-hours.png");
    ASSERT_TRUE(Highlighted(fourHours, kFourHourButton)) << "the 4-hour K-line";
    ASSERT_TRUE(LinePixels(fourHours).empty()) << "no line yet";

    display.ClickIn(frame, kDrawingPaletteButton.x(), kDrawingPaletteButton.y());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    display.ClickIn(frame, kTrendLineTool.x(), kTrendLineTool.y());
    display.ClickIn(frame, kLineFrom.x(), kLineFrom.y());
    display.ClickIn(frame, kLineTo.x(), kLineTo.y());
    display.MoveTo(frame, kEmptyPlotPoint.x(), kEmptyPlotPoint.y());
    const QImage drawn = WaitForPicture(frame, [](const QImage& picture) { return LinePixels(picture).size() > 200; });
    SaveChartPicture(drawn, "x-kline-2-line-drawn.png");
    const PixelSet line = LinePixels(drawn);
    ASSERT_GT(line.size(), 200u) << "the line is shown where it was drawn";
    const std::map<std::string, std::string> saved = DrawnLineFiles();
    ASSERT_EQ(saved.size(), 1u) << "the 4-hour chart's lines are written into their file";
    EXPECT_NE(saved.begin()->second.find("type=\"24\""), std::string::npos) << "a trend line";

    EndTerminal();
    sandbox.ClearRunLog();
    frame = LogInToTheChart();
    ASSERT_FALSE(frame.empty());
    const QImage again = WaitForPicture(frame, [&line](const QImage& picture) {
        return Highlighted(picture, kFourHourButton) && LinePixels(picture) == line;
    });
    SaveChartPicture(again, "x-kline-3-after-restart.png");
    EXPECT_TRUE(Highlighted(again, kFourHourButton)) << "the page comes back in its 4-hour period";
    EXPECT_EQ(LinePixels(again), line) << "the line comes back where it was drawn";
    EXPECT_EQ(DrawnLineFiles(), saved) << "the lines' file reads back as it was written";
}

} // namespace
} // namespace pxr9::app::testing
