// End-to-end on a real X server: the K-line chart of the terminal PXR9 against pxr9-sim, driven
// with the mouse and the keys as a trader drives it and read from its picture.

#include "app/tests/ChartPictures.h"
#include "app/tests/TerminalOnXServer.h"
#include "platform/gui/GdiData.h"

#include <QRect>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pxr9::app::testing {
namespace {

// On the 1600x1000 main frame of the default page (one K-line chart): the 4-hour button of the
// title bar's periods.
const QRect kFourHourButton(1077, 99, 24, 16);
// The title bar's button that opens the drawing palette, and, in the palette, its trend-line tool.
const QPoint kDrawingPaletteButton(910, 107);
const QPoint kTrendLineTool(15, 35);
// The display's screen.
const QRect kScreen(0, 0, 1600, 1000);
// The two ends of a line drawn over old bars, and the part of the price pane around it that the
// newest bars and the price line cross nowhere.
const QPoint kLineFrom(450, 320);
const QPoint kLineTo(760, 180);
const QRect kOldBarsPlot(340, 130, 480, 370);
// The quote board's row of HK50 ("恒生指数"), the product name on the chart's title bar, the
// analysis menu with its ex-rights item, and the band above the time axis where the ex-rights marks
// are drawn.
const QPoint kIndexRow(60, 359);
const QRect kChartTitleProduct(340, 99, 120, 16);
const QPoint kAnalysisMenu(372, 16);
const QPoint kExRightsItem(392, 270);
const QRect kUnderTheBars(336, 576, 660, 18);
// The status bar's time-zone list, and the left half of the K-line's time axis (the oldest bars).
const QPoint kTimeZoneList(1520, 985);
const QRect kStatusBarZone(1470, 975, 110, 20);
const QRect kOldTimeLabels(336, 592, 330, 12);

// The formula manager's hot key and, in its window, the tab of the trader's own formulas, the
// tree's first item and the buttons that make a new formula, delete the selected one and close it.
const char* const kFormulaManagerKey = "ctrl+f";
const QPoint kOwnFormulasTab(172, 22);
const QPoint kFirstTreeItem(80, 50);
const QPoint kManagerNewButton(462, 118);
const QPoint kManagerDeleteButton(462, 152);
const QPoint kManagerCloseButton(462, 372);
// The formula editor's text box and its OK button (a new formula's name box has the focus).
const QPoint kEditorFormulaBox(300, 380);
const QPoint kEditorOkButton(542, 22);
// The analysis menu's submenu of the trader's own formulas, and a submenu's first item.
const QPoint kOwnFormulasItem(392, 167);
const QPoint kFirstSubmenuItem(30, 12);
constexpr int kSubmenuItemHeight = 25;
// The name at the start of the title row of the pane under the prices (the values after it change
// with every price), and the left part of the time axis above that pane (the formula manager opens
// right of it).
const QRect kPaneTitle(336, 605, 48, 10);
const QRect kTimeAxisLeft(336, 590, 190, 12);

// The marks' colour, orange.
bool MarkColour(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) > 100 && qGreen(pixel) < 190 && qBlue(pixel) < 60;
}

// The ex-rights marks under the bars: groups of columns holding the marks' colour.
std::vector<QRect> ExRightsMarks(const QImage& picture)
{
    std::vector<QRect> marks;
    for (int x = kUnderTheBars.left(); x <= kUnderTheBars.right(); ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = kUnderTheBars.top(); y <= kUnderTheBars.bottom(); ++y) {
            if (MarkColour(picture.pixel(x, y))) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0)
            continue;
        const QRect column(x, top, 1, bottom - top + 1);
        if (!marks.empty() && marks.back().right() == x - 1)
            marks.back() = marks.back().united(column);
        else
            marks.push_back(column);
    }
    return marks;
}

// True when the mark's head (its tallest column) is in its left half.
bool PointsLeft(const QImage& picture, const QRect& mark)
{
    int tallest = mark.left();
    int tallestHeight = 0;
    for (int x = mark.left(); x <= mark.right(); ++x) {
        int height = 0;
        for (int y = kUnderTheBars.top(); y <= kUnderTheBars.bottom(); ++y)
            height += MarkColour(picture.pixel(x, y)) ? 1 : 0;
        if (height > tallestHeight) {
            tallestHeight = height;
            tallest = x;
        }
    }
    return tallest < mark.center().x();
}

// A drawn line's colour, the palette's first.
bool LineColour(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) > 200;
}

// The row of the title of the indicator pane under the prices (MACD on the default page), from its
// left edge under the pane's top line, the title it shows with the default parameters, and the
// empty columns after a name before the values of its lines.
const QRect kMacdTitleRow(336, 604, 300, 14);
const QString kMacdTitle = QStringLiteral("MACD(12,26,9)");
const QString kBareMacdTitle = QStringLiteral("MACD");
constexpr int kAfterTitle = 5;

// True when the picture shows more than one colour: a window drawn, not yet a blank.
bool Painted(const QImage& picture)
{
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                return true;
    return false;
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

    // Clicks a point of the window (relative to its top-left corner).
    void ClickAt(const std::string& window, QPoint point) { display.ClickIn(window, point.x(), point.y()); }

    // Does what the user does and waits for a window that was not on the screen before (a menu,
    // a dialog) to be shown and painted; that window, or nothing at the limit.
    [[nodiscard]] std::optional<std::string> ActForNewWindow(const std::function<void()>& act)
    {
        const std::vector<std::string> before = display.FindWindowsOfClass(kProgramClass);
        act();
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kMenuWindowLimitMs); !deadline.Passed();) {
            for (const std::string& shown : display.FindWindowsOfClass(kProgramClass))
                if (std::find(before.begin(), before.end(), shown) == before.end() && Painted(display.Grab(shown)))
                    return shown;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return std::nullopt;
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

    const std::optional<std::string> palette = ActForNewWindow([&] { ClickAt(frame, kDrawingPaletteButton); });
    ASSERT_TRUE(palette) << "no drawing palette";
    ClickAt(*palette, kTrendLineTool);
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

// Resting the pointer on a line drawn on the chart brings up the line's tip just below the pointer,
// with its text on the tip's own background.
TEST_F(ChartsOnXServerKLine, ATipShowsUnderThePointerRestingOnADrawnLine)
{
    const std::string frame = LogInToTheChart();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(Highlighted(ShowFourHours(frame), kFourHourButton)) << "the 4-hour K-line";
    const std::optional<std::string> palette = ActForNewWindow([&] { ClickAt(frame, kDrawingPaletteButton); });
    ASSERT_TRUE(palette) << "no drawing palette";
    ClickAt(*palette, kTrendLineTool);
    display.ClickIn(frame, kLineFrom.x(), kLineFrom.y());
    display.ClickIn(frame, kLineTo.x(), kLineTo.y());
    display.MoveTo(frame, kEmptyPlotPoint.x(), kEmptyPlotPoint.y());
    const QImage drawn = WaitForPicture(frame, [](const QImage& picture) { return LinePixels(picture).size() > 200; });
    const PixelSet line = LinePixels(drawn);
    ASSERT_GT(line.size(), 200u) << "the line is shown where it was drawn";

    // The line's middle pixel; the pointer comes to it as a hand moves it, a pixel at a time at the end.
    const auto middle = std::next(line.begin(), static_cast<std::ptrdiff_t>(line.size() / 2));
    const QPoint onLine(middle->first, middle->second);
    display.MoveTo(frame, onLine.x() - 1, onLine.y());
    const std::optional<std::string> tip =
        ActForPopup([&] { display.MoveTo(frame, onLine.x(), onLine.y()); }, pxr9::testing::kMenuWindowLimitMs);
    ASSERT_TRUE(tip) << "no tip came up over the drawn line";
    const QRect placed = display.Geometry(*tip);
    const QPoint pointer = display.Geometry(frame).topLeft() + onLine;
    EXPECT_LE(std::abs(placed.left() - pointer.x()), 2) << "the tip starts at the pointer";
    EXPECT_GT(placed.top(), pointer.y()) << "the tip lies below the pointer";
    EXPECT_LT(placed.top(), pointer.y() + 40) << "the tip lies just below the pointer";
    // Its text, on the tip's own background.
    const auto textPixels = [](const QImage& picture) {
        const QColor background = QColor(MostCommonColour(picture, picture.rect().adjusted(1, 1, -1, -1)));
        int ink = 0;
        for (int y = 1; y < picture.height() - 1; ++y)
            for (int x = 1; x < picture.width() - 1; ++x)
                ink += Ink(picture.pixelColor(x, y), background) ? 1 : 0;
        return ink;
    };
    const QImage shown = WaitForPicture(*tip, [&](const QImage& picture) { return textPixels(picture) > 60; });
    SaveChartPicture(shown, "x-kline-drawn-line-tip.png");
    EXPECT_GT(textPixels(shown), 60) << "the tip shows no text";
}

// The drawing palette opens wholly on the screen, and stays in front of the main frame while the
// trader works the chart under it: a click on the chart does not bury it, so the trader sees the
// palette to pick the next tool.
TEST_F(ChartsOnXServerKLine, TheDrawingPaletteOpensOnTheScreenAndStaysInFrontOfTheChart)
{
    const std::string frame = LogInToTheChart();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> palette = ActForNewWindow([&] { ClickAt(frame, kDrawingPaletteButton); });
    ASSERT_TRUE(palette) << "no drawing palette";
    const QRect placed = display.Geometry(*palette);
    EXPECT_TRUE(kScreen.contains(placed)) << "the palette at " << placed.x() << "," << placed.y() << " "
                                          << placed.width() << "x" << placed.height() << " reaches past the screen";
    const QRect seen = placed.intersected(kScreen);
    // The palette's picture once it has painted all of it (two grabs in a row alike), as the
    // screen's pixels compare with it.
    const QImage own = SettledPicture(*palette, seen.translated(-placed.topLeft()));

    ClickAt(frame, kEmptyPlotPoint);
    display.MoveTo(frame, kEmptyPlotPoint.x(), kEmptyPlotPoint.y() + 20);
    // The window manager raises the window it activates: the click has been taken once the main
    // frame is the active window.
    ASSERT_TRUE(WaitUntilActive(frame)) << "the click on the chart activates the main frame";
    const auto paletteInFront = [&](const QImage& screen) {
        return screen.copy(seen).convertToFormat(QImage::Format_RGB32) == own;
    };
    const QImage afterClick = WaitForPicture("root", paletteInFront);
    SaveChartPicture(afterClick, "x-kline-palette-after-chart-click.png");
    EXPECT_TRUE(paletteInFront(afterClick)) << "a click on the chart buried the palette under the main frame";
}

// The K-line's MACD pane names its parameters as the intraday chart beside it does:
// "MACD(12,26,9)".
TEST_F(ChartsOnXServerKLine, TheMacdTitleShowsItsParameters)
{
    const std::string frame = LogInToTheChart();
    ASSERT_FALSE(frame.empty());
    const QFont font = ChartTitleFont();
    const QImage chart = WaitForPicture(frame, [&font](const QImage& picture) {
        return TextMatch(picture, kMacdTitleRow, kMacdTitle, font, kAfterTitle) > kReadAs;
    });
    SaveChartPicture(chart.copy(kMacdTitleRow), "x-kline-macd-title.png");
    EXPECT_GT(TextMatch(chart, kMacdTitleRow, kMacdTitle, font, kAfterTitle), kReadAs) << kMacdTitle.toStdString();
    EXPECT_LT(TextMatch(chart, kMacdTitleRow, kBareMacdTitle, font, kAfterTitle), kReadAs) << "not the bare name";
}

// How the analysis menu's ex-rights submenu adjusts the prices: its item (from the top: "不除权",
// "前复权", "后复权"), and the marks the chart shows then (none, or arrows pointing left or right).
struct ExRightsCase
{
    const char* name;
    int item;
    bool marked;
    bool pointingLeft;
};

// HK50, the broker's index, has ex-rights days among its day bars: with its prices adjusted from
// the analysis menu the chart marks them under their bars, with arrows to the left adjusted forward
// and to the right adjusted backward; without adjustment the marks go.
TEST_F(ChartsOnXServerKLine, TheExRightsDaysOfTheBrokersIndexAreMarkedUnderTheirBars)
{
    const std::string frame = LogInToTheChart();
    ASSERT_FALSE(frame.empty());
    const QImage gold = display.Grab(frame);
    display.ClickIn(frame, kIndexRow.x(), kIndexRow.y());
    const QImage unadjusted = WaitForPicture(frame, [&gold](const QImage& picture) {
        return picture.copy(kChartTitleProduct) != gold.copy(kChartTitleProduct) && CandlesShown(picture);
    });
    ASSERT_NE(unadjusted.copy(kChartTitleProduct), gold.copy(kChartTitleProduct)) << "the chart shows the index";
    EXPECT_TRUE(ExRightsMarks(unadjusted).empty()) << "no marks while the prices are not adjusted";

    const ExRightsCase cases[] = {
        {"forward", 1, true, true},
        {"backward", 2, true, false},
        {"none", 0, false, false},
    };
    for (const ExRightsCase& adjustment : cases) {
        SCOPED_TRACE(adjustment.name);
        // The marks the adjustment shows: all of them pointing its way.
        const auto shows = [&adjustment](const QImage& picture) {
            const std::vector<QRect> marks = ExRightsMarks(picture);
            if (!adjustment.marked)
                return marks.empty();
            return marks.size() >= 2 && std::all_of(marks.begin(), marks.end(), [&](const QRect& mark) {
                       return PointsLeft(picture, mark) == adjustment.pointingLeft;
                   });
        };
        display.ClickIn(frame, kEmptyPlotPoint.x(), kEmptyPlotPoint.y());
        ASSERT_TRUE(ActForNewWindow([&] { ClickAt(frame, kAnalysisMenu); })) << "no analysis menu";
        const std::optional<std::string> submenu = ActForNewWindow([&] { ClickAt(frame, kExRightsItem); });
        ASSERT_TRUE(submenu) << "no ex-rights submenu";
        ClickAt(*submenu, kFirstSubmenuItem + QPoint(0, kSubmenuItemHeight * adjustment.item));
        const QImage adjusted = WaitForPicture(frame, shows);
        SaveChartPicture(adjusted, std::string("x-kline-ex-rights-") + adjustment.name + ".png");
        const std::vector<QRect> marks = ExRightsMarks(adjusted);
        if (!adjustment.marked) {
            EXPECT_TRUE(marks.empty()) << "the marks go with the adjustment";
            continue;
        }
        ASSERT_GE(marks.size(), 2u) << "the index's ex-rights days are marked";
        for (const QRect& mark : marks)
            EXPECT_EQ(PointsLeft(adjusted, mark), adjustment.pointingLeft) << "the arrow at x " << mark.x();
    }
}

// A new display time zone chosen in the status bar moves the bars' days: the labels of the whole
// time axis are written anew, far from the newest bar too.
TEST_F(ChartsOnXServerKLine, ATimeZoneChosenInTheStatusBarRelabelsTheWholeTimeAxis)
{
    const std::string frame = LogInToTheChart();
    ASSERT_FALSE(frame.empty());
    QImage previous;
    const QImage before = WaitForPicture(frame, [&previous](const QImage& picture) {
        const bool settled = picture.copy(kOldTimeLabels) == previous.copy(kOldTimeLabels);
        previous = picture;
        return settled;
    });
    ASSERT_TRUE(ActForNewWindow([&] { ClickAt(frame, kTimeZoneList); })) << "no list of time zones";
    display.Key("Home"); // GMT-12, twenty hours from the start's GMT+8
    display.Key("Return");
    const QImage after = WaitForPicture(frame, [&before](const QImage& picture) {
        return picture.copy(kOldTimeLabels) != before.copy(kOldTimeLabels);
    });
    SaveChartPicture(after, "x-kline-time-zone.png");
    EXPECT_NE(after.copy(kStatusBarZone), before.copy(kStatusBarZone)) << "the status bar shows the new zone";
    EXPECT_NE(after.copy(kOldTimeLabels), before.copy(kOldTimeLabels)) << "the old bars' days are relabelled";
}

// A formula of the trader's own, written in the editor the formula manager opens and put on the
// K-line from the analysis menu, leaves the chart as soon as the manager deletes it: its pane and
// its title go while the manager is still open.
TEST_F(ChartsOnXServerKLine, AFormulaDeletedInTheManagerLeavesTheChartAtOnce)
{
    const std::string frame = LogInToTheChart();
    ASSERT_FALSE(frame.empty());
    const QImage start = display.Grab(frame);
    std::optional<std::string> manager = ActForNewWindow([&] { display.Key(kFormulaManagerKey); });
    ASSERT_TRUE(manager) << "no formula manager";
    const std::optional<std::string> editor = ActForNewWindow([&] { ClickAt(*manager, kManagerNewButton); });
    ASSERT_TRUE(editor) << "no formula editor";
    ASSERT_TRUE(WaitUntilActive(*editor)) << "the formula editor does not have the keyboard";
    display.Type("MYOSC"); // the name box has the focus
    ClickAt(*editor, kEditorFormulaBox);
    display.Type("MYOSC:CLOSE-OPEN;");
    ClickAt(*editor, kEditorOkButton);
    ASSERT_TRUE(WaitUntilGone(*editor, 20'000)) << "the editor keeps the formula";
    ClickAt(*manager, kManagerCloseButton);
    ASSERT_TRUE(WaitUntilGone(*manager, 20'000));

    ASSERT_TRUE(ActForNewWindow([&] { ClickAt(frame, kAnalysisMenu); })) << "no analysis menu";
    const std::optional<std::string> ownFormulas = ActForNewWindow([&] { ClickAt(frame, kOwnFormulasItem); });
    ASSERT_TRUE(ownFormulas) << "no submenu of the trader's own formulas";
    ClickAt(*ownFormulas, kFirstSubmenuItem);
    const QImage shown = WaitForPicture(
        frame, [&start](const QImage& picture) { return picture.copy(kPaneTitle) != start.copy(kPaneTitle); });
    SaveChartPicture(shown, "x-kline-own-formula-shown.png");
    ASSERT_NE(shown.copy(kPaneTitle), start.copy(kPaneTitle)) << "the formula takes the pane under the prices";

    manager = ActForNewWindow([&] { display.Key(kFormulaManagerKey); });
    ASSERT_TRUE(manager) << "no formula manager";
    ClickAt(*manager, kOwnFormulasTab);
    ClickAt(*manager, kFirstTreeItem);
    const std::optional<std::string> question = ActForNewWindow([&] { ClickAt(*manager, kManagerDeleteButton); });
    ASSERT_TRUE(question) << "no question before the formula is deleted";
    display.Key("Return"); // yes
    ASSERT_TRUE(WaitUntilGone(*question, 20'000));
    // The manager stays open over the chart's right part: the chart's left part shows the pane gone.
    const QImage left = WaitForPicture(frame, [&shown](const QImage& picture) {
        return picture.copy(kPaneTitle) != shown.copy(kPaneTitle) &&
               picture.copy(kTimeAxisLeft) != shown.copy(kTimeAxisLeft);
    });
    SaveChartPicture(left, "x-kline-own-formula-deleted.png");
    EXPECT_NE(left.copy(kPaneTitle), shown.copy(kPaneTitle)) << "the formula's title is gone";
    EXPECT_NE(left.copy(kTimeAxisLeft), shown.copy(kTimeAxisLeft)) << "the prices take the formula's pane";
    ClickAt(*manager, kManagerCloseButton);
    EXPECT_TRUE(WaitUntilGone(*manager, 20'000));
}

} // namespace
} // namespace pxr9::app::testing
