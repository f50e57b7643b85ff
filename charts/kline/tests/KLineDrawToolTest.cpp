// The K-line chart's pane tools as the user meets them on a chart page: which clicks make which
// lines, moving and reshaping, the eraser, the Delete key, the menus, refusals, the pane files
// per period and the drawn lines in the chart's saved state.

#include "KLineChartFixture.h"

#include "charts/drawing/DrawLineCommands.h"
#include "platform/core/Clock.h"
#include "platform/gui/VirtualKeys.h"
#include "charts/kline/ChartPageDrawing.h"
#include "charts/kline/KLineDrawingChart.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/VirtualKeys.h"

#include "charts/drawing/ShapeTables.h"
#include "charts/widgets/DlgDrawTool.h"
#include "charts/widgets/DlgDrawlineProprety.h"
#include "charts/widgets/TitleWnd.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/ToolBar.h"
#include "charts/widgets/InputText.h"
#include "platform/gui/Dialog.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QTimer>
#include "outside/glossa/TextRes.h"
#include "testsupport/SourceTree.h"
#include "ui/LangPublic.h"
#include "testsupport/AnsweredMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace pxr9::kline::testing {
namespace {

using namespace pxr9::drawing;
using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::PixelAt;
using pxr9::ui::testing::Pump;

// Puts the page on 60 rising day bars with a trader logged in and drives it by the window messages
// a user's mouse and menus would cause. Tests name places by bar offset through BarPoint instead
// of fixed pixels. The base fixture hides the title bar, so the chart starts at the screen's
// origin and a point in the chart can be sent to the screen unchanged.
class KLineDrawTools : public KLineChartFixture
{
protected:
    // The order carries meaning: the language tables are in the sandbox before the text objects
    // are dropped, and the trader is logged in before the chart shows a symbol, because drawn
    // lines are kept in his folder. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        CopyLanguageTables(sandbox);
        CTextRes::DestroyInstance(); // read again from the tables just copied
        CLangPublic::FreeLanguage();
        ASSERT_TRUE(LogInTrader());
        g_KLineDrawTool = kToolNone;
        DeliverDays(60, RisingBar);
        ShowChart();
        view.SetKLineType(KLINE_DAY);
        Pump();
        Paint();
        // The tests count bars from the first one in view, so a chart showing only a few would
        // send their offsets past the newest bar. Stopping here gives a plainer reason than a
        // misplaced click later.
        ASSERT_GT(view.GetKLineWnd().GetBarCount(), 30);
    }

    void TearDown() override
    {
        g_KLineDrawTool = kToolNone; // the armed tool is process-wide: later tests click freely
        KLineChartFixture::TearDown();
    }

    // Pane 0 is the main chart and pane 1 the first indicator pane below it; the tools hold their
    // lines per pane.
    CKlineDrawLineCtrl& Tool(int pane = 0) { return view.GetDrawing()->Tool(pane); }
    // A test that compares a line across a step copies the item before that step, since the step
    // may change or remove the entry in the list.
    const std::list<DrawLineItem>& Lines(int pane = 0) { return Tool(pane).GetLines(); }
    // Takes the route of a menu item or toolbar button, a WM_COMMAND to the page, and then pumps
    // the queue so that messages posted by the command have been handled when it returns.
    void Command(UINT command)
    {
        view.SendMessage(WM_COMMAND, command, 0);
        Pump();
    }
    // The centre of the bar `offset` bars after the first in view, at its close (main pane).
    CPoint BarPoint(int offset)
    {
        // The adapter is built for each call, so the point fits the chart's present scroll, scale
        // and period; a point kept from before a period change would be stale. Closes rise by
        // 0.001 a bar, so a line from offset 10 to offset 20 climbs 0.010 in price and slopes up
        // to the right.
        CKLineDrawingChart chart(view.GetKLineWnd());
        const int index = chart.GetFirstVisibleBar() + offset;
        const float close = view.GetKLineWnd().Bars().bars[static_cast<std::size_t>(index)].close;
        return CPoint(chart.IndexToX(index) + chart.GetBarWidth() / 2, static_cast<int>(chart.PriceToY(close, 0)));
    }
    // No button flag is sent, so this is a hover and not a drag. Hovering is what selects a drawn
    // line, which the delete and properties commands then act on.
    void Move(CPoint point)
    {
        view.GetScreen().SendMessage(WM_MOUSEMOVE, 0, MouseMessage(point.x, point.y));
        Pump();
    }
    // Moves to the point before pressing, as a real pointer does, so the tool has seen what lies
    // there when the button goes down. Press and release share one point: a two-click line takes
    // two of these calls, not a drag.
    void Click(CPoint point)
    {
        Move(point);
        view.GetScreen().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(point.x, point.y));
        view.GetScreen().SendMessage(WM_LBUTTONUP, 0, MouseMessage(point.x, point.y));
        Pump();
    }
    // A line of a one-point tool at the point.
    void Place(UINT command, CPoint point)
    {
        Command(command);
        Click(point);
    }
    // A line of the tool from the first to the second point.
    void Draw(UINT command, CPoint first, CPoint second)
    {
        // Arms the tool once for both clicks; the finished line disarms it, so a second line needs
        // another call.
        Command(command);
        Click(first);
        Click(second);
    }
    // The folder 80001 is the user name that LogInTrader sets, so the two must change together. A
    // missing file gives the same empty text as an empty one; a test that must tell them apart
    // asks the file system instead.
    std::string FileText(const char* name) const
    {
        // Binary mode keeps line ends as written, so a test can compare the \r\n after the XML
        // header byte for byte.
        std::ifstream in(sandbox.Path(std::string("UserData/80001/DrawLineData/") + name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

// Runs one sequence over a table of tools: arm, place, then click on without a tool. A new tool
// needs a row with its command, the type it arms and its number of clicks.
TEST_F(KLineDrawTools, EachToolMakesItsLineWithOneOrTwoClicks)
{
    struct Case
    {
        const char* name;
        UINT command;
        DrawLineType type;
        int clicks;
    };
    const Case cases[] = {
        {"trend line", 699, kLineTrend, 2},           {"segment", 700, kLineSegment, 2},
        {"horizontal line", 702, kLineHorizontal, 1}, {"vertical line", 703, kLineVertical, 1},
        {"rectangle", 704, kLineRectangle, 2},        {"Fibonacci", 711, kLineFibonacci, 2},
        {"up arrow", 720, kLineUpArrow, 1},           {"regression", 716, kLineRegression, 2},
    };
    for (const Case& c : cases) {
        // Empties the pane before each row, so the count of one line below refers to this row's
        // tool alone.
        Command(kCmdDeleteAllLines);
        Command(c.command);
        ASSERT_EQ(c.type, g_KLineDrawTool) << c.name;
        Click(BarPoint(10));
        if (c.clicks == 2) {
            EXPECT_TRUE(Lines().empty()) << c.name << ": the first click only starts the line";
            Click(BarPoint(20));
        }
        ASSERT_EQ(1u, Lines().size()) << c.name;
        EXPECT_EQ(c.type, Lines().front().type) << c.name;
        EXPECT_EQ(kToolNone, g_KLineDrawTool) << c.name << ": each line needs its tool again";
        // Two clicks and not one, because a single click could be the silent start of a two-click
        // line; a tool still armed would show as a second line here.
        Click(BarPoint(30));
        Click(BarPoint(35));
        EXPECT_EQ(1u, Lines().size()) << c.name << ": clicks without a tool draw nothing";
    }
}

TEST_F(KLineDrawTools, AClickWithoutAToolIsLeftToTheChart)
{
    Click(BarPoint(10));
    EXPECT_TRUE(Lines().empty());
    const CPoint point = BarPoint(12);
    // Press and release are sent by hand instead of through Click, so the chart's state can be
    // read while the button is still down.
    view.GetScreen().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(point.x, point.y));
    EXPECT_TRUE(view.GetKLineWnd().IsSelectingRect()) << "the chart starts its selection rectangle";
    // Releases the button, so the test does not end in the middle of a selection.
    view.GetScreen().SendMessage(WM_LBUTTONUP, 0, MouseMessage(point.x, point.y));
}

TEST_F(KLineDrawTools, ASecondClickPastTheDataEndsOnTheLastBarAndTwoEqualClicksKeepEqualPoints)
{
    CKLineDrawingChart chart(view.GetKLineWnd());
    // A point 15 pixels to the right of where the data ends, level with the first click, so only
    // the horizontal limit is put to the test.
    const CPoint beyond(chart.GetDataRightX() + 15, BarPoint(10).y);
    Draw(700, BarPoint(10), beyond);
    ASSERT_EQ(1u, Lines().size());
    EXPECT_LE(Lines().front().second_point.x, chart.GetDataRightX());

    // A line of no length is still a finished line: it joins the list, which grows to two, and
    // both ends keep the same point.
    Draw(700, BarPoint(15), BarPoint(15));
    ASSERT_EQ(2u, Lines().size());
    EXPECT_EQ(Lines().back().first_point, Lines().back().second_point);
}

TEST_F(KLineDrawTools, ARegressionToolIsRefusedOutsideTheMainPaneAndStaysArmed)
{
    // The second pane is asked for explicitly and the page painted, so the pane's rectangle has
    // been laid out before it is read.
    view.GetKLineWnd().SetPaneCount(2);
    Paint();
    const CRect pane1 = Tool(1).GetPainter().GetPaneRect();
    ASSERT_FALSE(pane1.IsRectEmpty()) << "the default chart shows pane 1";
    // Gathers the texts of the message boxes. The presenter answers OK in place of a real box,
    // which would wait for a user and stall the test.
    std::vector<CString> shown;
    ::pxr9::testing::ScopedAnsweredMessages presenter([&shown](const pxr9::gui::MessageBoxRequest& request) {
        shown.push_back(request.text);
        return IDOK;
    });
    Command(716);
    Click(pane1.CenterPoint());
    // Without this check a text missing from the tables would compare equal to an empty box text,
    // and the next line would prove nothing.
    ASSERT_FALSE(CTextRes::GetInstance()->LoadStringW(26360, 1).IsEmpty());
    // Comparing whole lists also fixes the number of boxes: none, or a second one, fails as well
    // as a wrong text.
    EXPECT_EQ(std::vector<CString>{CTextRes::GetInstance()->LoadStringW(26360, 1)}, shown);
    EXPECT_TRUE(Lines(1).empty());
    // The refusal does not use up the tool, so the user can go on to click in the main pane
    // without choosing it again.
    EXPECT_EQ(kLineRegression, g_KLineDrawTool);
}

TEST_F(KLineDrawTools, AWholeLineIsPickedUpAndDroppedBarsLater)
{
    Draw(699, BarPoint(10), BarPoint(20));
    ASSERT_EQ(1u, Lines().size());
    // A copy, because the drop changes the item in the list and the old anchors are needed for the
    // comparison.
    const DrawLineItem before = Lines().front();
    const CPoint middle((before.first_point.x + before.second_point.x) / 2,
                        (before.first_point.y + before.second_point.y) / 2);
    CKLineDrawingChart chart(view.GetKLineWnd());
    const int pitch = chart.GetBarPitch();
    // The hover selects the line first; the following click picks it up because it lies under the
    // pointer. Neither step holds a button down between pick-up and drop.
    Move(middle);
    ASSERT_TRUE(Tool().HasSelection());
    Click(middle); // pick up
    // A whole number of bar pitches, so both ends land on bars again: three pitches to the left
    // must move each end by exactly three pitches and the start time by three bars.
    const CPoint drop(middle.x - 3 * pitch, middle.y);
    Move(drop);
    Click(drop); // drop
    ASSERT_EQ(1u, Lines().size());
    const DrawLineItem& after = Lines().front();
    EXPECT_EQ(before.first_point.x - 3 * pitch, after.first_point.x);
    EXPECT_EQ(before.second_point.x - 3 * pitch, after.second_point.x);
    EXPECT_EQ(chart.GetBarCountBetween(static_cast<std::uint32_t>(after.begin_time),
                                       static_cast<std::uint32_t>(before.begin_time)),
              3)
        << "the anchors moved three bars back";
    // The drop itself writes the pane's file; no save command is sent, and the new start time must
    // already be in it.
    EXPECT_NE(std::string::npos, FileText("7_5.xml").find(std::to_string(after.begin_time)));
}

// From the first click of a two-click line to the second, and from picking a line up to dropping
// it, the pointer is held in the pane's plot; a one-click line never holds it.
TEST_F(KLineDrawTools, ThePointerIsHeldInThePlotWhileALineIsPlacedOrMovedAndFreedAfter)
{
    // Gives an empty rectangle when no clip is reported, so that a free pointer can be compared
    // with CRect().
    const auto held = [] {
        CRect rect;
        return GetClipCursor(&rect) ? rect : CRect();
    };
    CKLineDrawingChart chart(view.GetKLineWnd());
    // The pointer's clip is in screen coordinates while the pane's rectangle is in the chart's
    // own, hence the conversion.
    const CRect plot = view.GetScreen().ChildToScreen(&view.GetKLineWnd(), chart.GetPaneRect(0));
    ASSERT_FALSE(plot.IsRectEmpty());

    Command(699);
    Click(BarPoint(10));
    EXPECT_EQ(held(), plot) << "the first click holds it";
    // Called between the two clicks, with the line half placed. Leaving must free the pointer
    // without giving the line up, since coming back has to hold it again and the second click
    // still has to finish it.
    view.GetKLineWnd().OnMouseLeave(); // a menu or another window took the pointer
    EXPECT_EQ(held(), CRect());
    view.GetKLineWnd().OnMouseEnter();
    EXPECT_EQ(held(), plot) << "held again when it comes back";
    Click(BarPoint(20));
    ASSERT_EQ(1u, Lines().size());
    EXPECT_EQ(held(), CRect()) << "the second click frees it";

    Place(702, BarPoint(15));
    EXPECT_EQ(held(), CRect()) << "a one-click line";

    // The trend line is at the front because new lines go to the back of the list, where the
    // horizontal one now is.
    const DrawLineItem line = Lines().front();
    const CPoint middle((line.first_point.x + line.second_point.x) / 2, (line.first_point.y + line.second_point.y) / 2);
    Move(middle);
    Click(middle); // pick up
    EXPECT_EQ(held(), plot);
    // The drop point is 10 pixels to the left at the same height, still inside the plot that holds
    // the pointer.
    Click(CPoint(middle.x - 10, middle.y)); // drop
    EXPECT_EQ(held(), CRect());
}

// The chart shows the drawing cursor of the tool's state: the armed tool's pencil, the hover mark
// over a line, the four arrows while it is moved; without a tool and a line, the chart's own.
TEST_F(KLineDrawTools, EachStateOfTheToolShowsItsOwnCursor)
{
    // The cursors are read from the program folder, which is the sandbox here. Without these files
    // the expected cursors would not be bitmaps and no comparison below could succeed.
    const std::filesystem::path source = pxr9::testing::SourceDir();
    std::filesystem::copy(source / "resources" / "cursor", sandbox.Path("cursor"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const auto shown = [this] { return view.GetScreen().GetWidget()->cursor(); };
    const auto fileCursor = [](const wchar_t* name) {
        return pxr9::gui::detail::QtCursorOf(LoadCursorFromFileW(GetAppDir() + L"cursor/" + name));
    };
    // A move as the desktop delivers it: the window layer asks the chart for its cursor first.
    const auto moveTo = [this](CPoint point) {
        // A Qt mouse event is sent to the widget instead of WM_MOUSEMOVE through Move, because the
        // cursor is chosen on the way through the window layer.
        QWidget* widget = view.GetScreen().GetWidget();
        const QPoint local(point.x, point.y);
        QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
        Pump();
    };
    // Both cursors must be bitmaps before their hot spots and pixels are compared, so two plain
    // system cursors, such as the result of a file that was not found, never count as a match.
    const auto same = [](const QCursor& a, const QCursor& b) {
        return a.shape() == Qt::BitmapCursor && b.shape() == Qt::BitmapCursor && a.hotSpot() == b.hotSpot() &&
               a.pixmap().toImage() == b.pixmap().toImage();
    };

    Command(699);
    moveTo(BarPoint(10));
    EXPECT_TRUE(same(shown(), fileCursor(L"hdraw.cur"))) << "an armed tool";
    Click(BarPoint(10));
    Click(BarPoint(20));
    ASSERT_EQ(1u, Lines().size());
    const DrawLineItem line = Lines().front();
    const CPoint middle((line.first_point.x + line.second_point.x) / 2, (line.first_point.y + line.second_point.y) / 2);
    moveTo(middle);
    EXPECT_TRUE(same(shown(), fileCursor(L"hover.cur"))) << "a line under the mouse";
    Click(middle);
    // The cursor is read after a further move, since it is the move that makes the window layer
    // ask for it; the click alone changes just the tool's state.
    moveTo(CPoint(middle.x - 5, middle.y));
    EXPECT_TRUE(same(shown(), fileCursor(L"hmove.cur"))) << "a line being moved";
    Click(CPoint(middle.x - 5, middle.y));
    // Goes 80 pixels below the line after the drop, so neither an armed tool nor a line under the
    // pointer has a say in the cursor.
    moveTo(CPoint(middle.x, middle.y + 80));
    EXPECT_NE(shown().shape(), Qt::BitmapCursor) << "nothing to draw or move";
}

// Over the time strip the chart shows its left-right cursor, the program's own picture of it.
TEST_F(KLineDrawTools, TheTimeStripShowsTheLeftRightCursor)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    std::filesystem::copy(source / "resources" / "cursor", sandbox.Path("cursor"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    CKLineWnd& chart = view.GetKLineWnd();
    const auto& geometry = chart.Geometry();
    // The middle of the plot's width and 5 pixels into the strip, away from its edges, converted
    // from the chart's coordinates to the screen's.
    const CPoint strip = view.GetScreen().ChildToClient(&chart, (geometry.GetPlotLeft() + geometry.GetPlotRight()) / 2,
                                                        geometry.timeStripTop + 5);
    QWidget* widget = view.GetScreen().GetWidget();
    const auto moveTo = [widget](CPoint point) {
        const QPoint local(point.x, point.y);
        QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
        Pump();
    };
    const QCursor leftRight =
        pxr9::gui::detail::QtCursorOf(LoadCursorFromFileW(GetAppDir() + L"cursor/hLeftright.cur"));
    ASSERT_EQ(leftRight.shape(), Qt::BitmapCursor) << "the file is read";

    moveTo(strip);
    const QCursor shown = widget->cursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), leftRight.hotSpot());
    EXPECT_TRUE(shown.pixmap().toImage() == leftRight.pixmap().toImage());
    moveTo(BarPoint(10));
    EXPECT_NE(widget->cursor().shape(), Qt::BitmapCursor) << "the plot keeps the chart's own cursor";
}

// The rubber band is drawn on the page's window over the chart's layers: it shows while the
// mouse moves, follows it and leaves the chart as it was behind it.
TEST_F(KLineDrawTools, TheRubberBandShowsOnThePageAndFollowsTheMouse)
{
    const CPoint first = BarPoint(10);
    // Both bands start at the same point and end 40 pixels above and below it, so their midpoints
    // lie 20 pixels above and 20 below the start. At 40 pixels apart, a pixel on one band is not
    // covered by the other.
    const CPoint rowAbove(BarPoint(20).x, first.y - 40);
    const CPoint rowBelow(BarPoint(20).x, first.y + 40);
    // Points halfway along each band, and the chart's pixels there before any band.
    const CPoint midAbove((first.x + rowAbove.x) / 2, (first.y + rowAbove.y) / 2);
    const CPoint midBelow((first.x + rowBelow.x) / 2, (first.y + rowBelow.y) / 2);
    // Taken before the tool is armed; the later pictures are all measured against it.
    const QImage before = Paint();

    Command(700);
    Click(first);
    Move(rowAbove);
    QImage picture = Paint();
    EXPECT_NE(PixelAt(picture, midAbove.x, midAbove.y), PixelAt(before, midAbove.x, midAbove.y)) << "the band shows";

    Move(rowBelow);
    picture = Paint();
    EXPECT_NE(PixelAt(picture, midBelow.x, midBelow.y), PixelAt(before, midBelow.x, midBelow.y))
        << "the band follows the mouse";
    EXPECT_EQ(PixelAt(picture, midAbove.x, midAbove.y), PixelAt(before, midAbove.x, midAbove.y))
        << "the band's old place shows the chart again";
    // A corner far from both bands: were the page cleared or redrawn wrongly for the band, this
    // pixel would differ too.
    const CPoint corner(5, 5);
    EXPECT_EQ(PixelAt(picture, corner.x, corner.y), PixelAt(before, corner.x, corner.y));
}

TEST_F(KLineDrawTools, TheEraserRemovesTheLineItIsClickedOnAndNothingElsewhere)
{
    Place(702, BarPoint(10));
    ASSERT_EQ(1u, Lines().size());
    // The horizontal line can be met at other bars than the one it was placed on, so the point
    // keeps the line's height and takes another bar's x.
    const CPoint onLine(BarPoint(20).x, Lines().front().first_point.y);
    const CPoint away(BarPoint(20).x, Lines().front().first_point.y + 60);

    Command(726);
    Click(away); // starts a rubber band
    Click(away); // ends the eraser
    EXPECT_EQ(kToolNone, g_KLineDrawTool);
    EXPECT_EQ(1u, Lines().size());

    Command(726);
    Move(onLine);
    // On a line a single click does the whole job, erasing and disarming; in the empty part of the
    // pane above it took two.
    Click(onLine);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(kToolNone, g_KLineDrawTool);
}

TEST_F(KLineDrawTools, TheDeleteKeyDeletesOnlyTheLineUnderTheMouse)
{
    Place(702, BarPoint(10));
    const int y = Lines().front().first_point.y;
    // The pointer is put 60 pixels below the line first, because placing the line left it resting
    // on the line.
    Move(CPoint(BarPoint(20).x, y + 60));
    view.GetKLineWnd().OnKeyDown(VK_DELETE); // the page hands its keys to the chart
    Pump();
    EXPECT_EQ(1u, Lines().size()) << "with the mouse elsewhere";
    Move(CPoint(BarPoint(20).x, y));
    view.GetKLineWnd().OnKeyDown(VK_DELETE); // the page hands its keys to the chart
    Pump();
    EXPECT_TRUE(Lines().empty());
}

// Every row has a drawn line under the mouse and differs in what the chart itself has selected.
// With nothing selected the key deletes the line; a selected indicator brings a question and a
// selected overlay is removed, and in both of those rows the line stays.
TEST_F(KLineDrawTools, TheDeleteKeyRemovesASelectedOverlayFirstThenLinesAndAsksForAnIndicatorLast)
{
    constexpr int kOverlayCode = 8;
    DeliverDict({MakeDictRecord(kCode, kCategoryKey, u"EURUSD", u"EURUSD", u"", 3),
                 MakeDictRecord(kOverlayCode, kCategoryKey, u"GBPUSD", u"GBPUSD", u"", 3)});
    // The overlay gets bars for the same 60 days as the chart, so that one index means the same
    // day in both; selectOverlay checks this before it clicks.
    DeliverDays(60, RisingBar, kOverlayCode);
    AddFormula(L"CLOSES", L"C1:CLOSE;");
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetIndicator(1, L"CLOSES");
    Paint();
    const KLineGeometry& g = kline.Geometry();
    std::vector<CString> asked;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&asked](const pxr9::gui::MessageBoxRequest& request) {
        asked.push_back(request.text);
        // Answering No keeps the indicator, so the question can be counted without the pane
        // changing for the row that follows.
        return IDNO;
    });
    const auto selectIndicator = [&] {
        ASSERT_NE(kline.GetPaneIndicator(1), nullptr);
        kline.SelectAt(g.GetPlotLeft() + 3, g.GetPaneTop(1) + 6); // the pane's title
        ASSERT_NE(kline.GetSelectedIndicator(), nullptr);
    };
    const auto selectOverlay = [&] {
        kline.AddOverlay(kOverlayCode);
        ASSERT_EQ(kline.GetOverlays().size(), 1u);
        const OverlaySymbol& overlay = *kline.GetOverlays()[0];
        const int index = kline.GetFirstShown() + kline.GetBarCount() / 2;
        const KLineBar& bar = overlay.bars.bars[static_cast<std::size_t>(index)];
        ASSERT_EQ(bar.time, kline.Bars().bars[static_cast<std::size_t>(index)].time);
        // The overlay is drawn on its own price scale, hence OverlayPriceToY. Halfway between high
        // and low is open + 0.002, within the body from open to open + 0.004, so the point meets
        // the bar itself.
        kline.SelectAt(g.IndexToX(index) + g.barWidth / 2,
                       RoundPixel(kline.OverlayPriceToY((bar.high + bar.low) / 2, overlay)));
        ASSERT_NE(kline.GetSelectedOverlay(), nullptr);
    };
    // What to select before the key is pressed and which of the three effects must follow; the
    // effects not flagged are checked to be absent.
    struct Case
    {
        const char* what;
        std::function<void()> select;
        bool lineDeleted;
        bool overlayRemoved;
        bool indicatorAsked;
    };
    // The overlay comes last: the row removes it.
    const Case cases[] = {
        {"nothing selected", [] {}, true, false, false},
        {"an indicator selected", selectIndicator, false, false, true},
        {"an overlay selected", selectOverlay, false, true, false},
    };
    // Rows place their lines at offsets 10, 20 and 30, with the mouse five bars further on. Lines
    // kept by earlier rows are still there, and closes 0.010 apart keep the new one clear of them.
    int offset = 10;
    for (const Case& c : cases) {
        // Counted before the row's own line is placed, so an unchanged count afterwards means that
        // line was deleted and one more means it was kept.
        const std::size_t lines = Lines().size();
        Place(702, BarPoint(offset));
        Move(CPoint(BarPoint(offset + 5).x, Lines().back().first_point.y)); // the line is selected
        offset += 10;
        asked.clear();
        // Clears the chart's selection at an empty spot. The drawing tool keeps its selected line
        // separately, so the line stays selected, as the first row shows by deleting it.
        kline.SelectAt(g.GetPlotLeft() + 1, g.GetPaneTop(0) + 200); // nothing else is
        c.select();
        // Read after the selection step, because selecting the overlay also adds it.
        const std::size_t overlays = kline.GetOverlays().size();
        kline.OnKeyDown(VK_DELETE); // the page hands its keys to the chart
        Pump();
        EXPECT_EQ(Lines().size(), c.lineDeleted ? lines : lines + 1) << c.what;
        EXPECT_EQ(kline.GetOverlays().size(), c.overlayRemoved ? overlays - 1 : overlays) << c.what;
        EXPECT_EQ(asked.size(), c.indicatorAsked ? 1u : 0u) << c.what;
    }
}

// A press on a drawn line leaves nothing but the line selected: with an indicator or an overlay
// selected, or with the line across an indicator's line or an overlay's bars (where the press would
// select those too), a click on the line and the Delete key remove the line, keep the other and ask
// nothing.
TEST_F(KLineDrawTools, AClickOnADrawnLineTakesTheSelectionForTheDeleteKey)
{
    constexpr int kOverlayCode = 8;
    DeliverDict({MakeDictRecord(kCode, kCategoryKey, u"EURUSD", u"EURUSD", u"", 3),
                 MakeDictRecord(kOverlayCode, kCategoryKey, u"GBPUSD", u"GBPUSD", u"", 3)});
    DeliverDays(60, RisingBar, kOverlayCode);
    AddFormula(L"CLOSES", L"C1:CLOSE;");
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetIndicator(1, L"CLOSES");
    kline.AddOverlay(kOverlayCode);
    Paint();
    ASSERT_EQ(kline.GetOverlays().size(), 1u);
    const KLineGeometry& g = kline.Geometry();
    const OverlaySymbol& overlay = *kline.GetOverlays()[0];
    // Counts questions only; the answer Yes would let the indicator go, so a wrong question would
    // also show in the check that its pane remains.
    int asked = 0;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&asked](const pxr9::gui::MessageBoxRequest&) {
        ++asked;
        return IDYES;
    });
    // A spot 10 pixels under the top of the main pane's drawing area, for a line that shares its
    // place with neither the bars nor the indicator.
    const auto aboveTheBars = [&] { return CPoint(BarPoint(20).x, g.GetPaneDrawTop(0) + 10); };
    // The indicator's line in pane 1 and the middle of the overlay's bar, at the 21st bar in view.
    const auto onTheIndicator = [&] {
        // The formula plots the close itself, so the bar's close gives the height of the
        // indicator's line without reading its output.
        const int index = kline.GetFirstShown() + 20;
        const float close = kline.Bars().bars[static_cast<std::size_t>(index)].close; // CLOSES's value
        return CPoint(g.IndexToX(index) + g.barWidth / 2, RoundPixel(static_cast<float>(g.ValueToY(close, 1))));
    };
    const auto onTheOverlay = [&] {
        const int index = kline.GetFirstShown() + 20;
        const KLineBar& bar = overlay.bars.bars[static_cast<std::size_t>(index)];
        return CPoint(g.IndexToX(index) + g.barWidth / 2,
                      RoundPixel(kline.OverlayPriceToY((bar.high + bar.low) / 2, overlay)));
    };
    // The point is ignored; it is there to fit the signature that the table shares with
    // selectUnder.
    const auto selectIndicator = [&](CPoint) {
        Click(CPoint(g.GetPlotLeft() + 3, g.GetPaneTop(1) + 6)); // the pane's title
        ASSERT_NE(kline.GetSelectedIndicator(), nullptr);
    };
    const auto selectOverlay = [&](CPoint) {
        const int index = kline.GetFirstShown() + kline.GetBarCount() / 2;
        const KLineBar& bar = overlay.bars.bars[static_cast<std::size_t>(index)];
        Click(CPoint(g.IndexToX(index) + g.barWidth / 2,
                     RoundPixel(kline.OverlayPriceToY((bar.high + bar.low) / 2, overlay))));
        ASSERT_NE(kline.GetSelectedOverlay(), nullptr);
    };
    // A right press selects what lies under the point, without the drawing tools.
    const auto selectUnder = [&](CPoint point) {
        Move(point);
        kline.OnRButtonDown(point.x, point.y);
        ASSERT_TRUE(kline.GetSelectedIndicator() != nullptr || kline.GetSelectedOverlay() != nullptr);
    };
    // One way of getting the line and the chart's own selection into conflict: the pane, where the
    // line goes, what is selected beforehand, and whether something selectable lies under the
    // line.
    struct Case
    {
        const char* what;
        int pane;
        std::function<CPoint()> place;
        std::function<void(CPoint)> select; // before the click on the line; none for nothing selected
        bool crosses;                       // the line crosses the indicator's line or the overlay's bars
    };
    const Case cases[] = {
        {"an indicator selected", 0, aboveTheBars, selectIndicator, false},
        {"an overlay selected", 0, aboveTheBars, selectOverlay, false},
        {"the line across the indicator's line", 1, onTheIndicator, nullptr, true},
        {"the line across the selected indicator's line", 1, onTheIndicator, selectUnder, true},
        {"the line across the overlay's bars", 0, onTheOverlay, nullptr, true},
        {"the line across the selected overlay's bars", 0, onTheOverlay, selectUnder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(702, c.place());
        ASSERT_EQ(Lines(c.pane).size(), 1u);
        // The height comes from the stored line and not from the requested point, so the click
        // meets the line even if placing it shifted it slightly.
        const CPoint onTheLine(c.place().x, Lines(c.pane).front().first_point.y);
        EXPECT_EQ(kline.GetSelectedIndicator(), nullptr) << "placing the line selects nothing else";
        EXPECT_EQ(kline.GetSelectedOverlay(), nullptr) << "placing the line selects nothing else";
        // The rows with nothing to select hold an empty function, which must not be called. The
        // macro that follows is needed because an ASSERT inside the lambda leaves only the lambda,
        // not the test.
        if (c.select)
            ASSERT_NO_FATAL_FAILURE(c.select(onTheLine));
        // A step 20 pixels off the line makes the move inside Click an arrival at the line and not
        // a repeat of the place where the pointer rests already.
        Move(CPoint(onTheLine.x, onTheLine.y + 20)); // the pointer comes to the line
        Click(onTheLine);
        EXPECT_EQ(kline.GetSelectedIndicator(), nullptr);
        EXPECT_EQ(kline.GetSelectedOverlay(), nullptr);
        // Reset here so that only a question raised by the Delete key counts.
        asked = 0;
        kline.OnKeyDown(VK_DELETE); // the page hands its keys to the chart
        Pump();
        EXPECT_TRUE(Lines(c.pane).empty()) << "the line goes";
        EXPECT_EQ(kline.GetOverlays().size(), 1u) << "the overlay stays";
        EXPECT_EQ(asked, 0) << "nobody asks about the indicator";
        EXPECT_TRUE(g.panes[1].shown) << "the indicator's pane stays";
        // Proves the row's premise. With the line gone, a right press at the same point still
        // selects the indicator or overlay beneath, so the earlier click really had a choice to
        // make.
        if (c.crosses) // the press on the line was over the indicator's line or the overlay's bars
            ASSERT_NO_FATAL_FAILURE(selectUnder(onTheLine));
    }
}

TEST_F(KLineDrawTools, DeletingALineRewritesOnlyThePaneThatLostIt)
{
    // Asks for the file's existence, because FileText gives empty text for an absent file too.
    const auto exists = [this](const char* name) {
        return std::filesystem::exists(sandbox.Path(std::string("UserData/80001/DrawLineData/") + name));
    };
    Place(702, BarPoint(10));
    const int y = Lines().front().first_point.y;
    // Placed 40 pixels lower, far enough for the mouse to select one line without the other.
    Place(702, CPoint(BarPoint(10).x, y + 40));
    ASSERT_EQ(2u, Lines().size());

    Move(CPoint(BarPoint(20).x, y));
    Command(kCmdDeleteSelectedLine);
    ASSERT_EQ(1u, Lines().size());
    const std::string file = FileText("7_5.xml");
    const std::string line = "type=\"1\"";
    // Needed before the next check: if the text were absent, find and rfind would both return npos
    // and count as equal. Once it is known to occur, equal positions mean it occurs exactly once.
    EXPECT_NE(std::string::npos, file.find(line));
    EXPECT_EQ(file.find(line), file.rfind(line)) << "the pane's file keeps one line";
    for (const char* name : {"7_5_1.xml", "7_5_2.xml", "7_5_3.xml", "7_5_4.xml"})
        EXPECT_FALSE(exists(name)) << name << ": a pane without the line keeps its file untouched";

    // With the mouse away from every line nothing is removed, and nothing is written.
    std::filesystem::remove(sandbox.Path("UserData/80001/DrawLineData/7_5.xml"));
    // 80 pixels below the deleted line is 40 below the remaining one. The pane's file has just
    // been removed, so any write by the command would bring it back and be seen.
    Move(CPoint(BarPoint(20).x, y + 80));
    Command(kCmdDeleteSelectedLine);
    EXPECT_EQ(1u, Lines().size());
    EXPECT_FALSE(exists("7_5.xml"));
}

TEST_F(KLineDrawTools, AnArrowDrawnBeforeAThemeChangeShowsInItsColourAfterIt)
{
    ApplyTheme(CColorManager::kDarkTheme);
    Place(720, BarPoint(10));
    ASSERT_EQ(1u, Lines().size());
    const CPoint arrow = Lines().front().first_point;
    // The arrow's first point is the top left corner of its cell, not its centre, so the square
    // extends right and down from it.
    const CRect cell(arrow.x, arrow.y, arrow.x + kArrowCellSize, arrow.y + kArrowCellSize);
    // Light comes first so that both passes are real changes: the arrow is drawn in the dark
    // theme, seen in the light one and then again in the dark one.
    for (const int theme : {CColorManager::kLightTheme, CColorManager::kDarkTheme}) {
        ApplyTheme(theme);
        view.GetScreen().UpdateWindow();
        // Grabbed at scale 1.0, so the pixels of the picture match the cell's coordinates whatever
        // the screen's density.
        const QImage picture = pxr9::gui::GrabWindowAtScale(view.GetScreen(), 1.0);
        EXPECT_GT(CountColour(picture, cell, kNewLineColor), 10) << "theme " << theme;
    }
}

TEST_F(KLineDrawTools, ThePaletteIsMadeTheFirstTimeItIsShown)
{
    CDlgDrawTool& palette = view.GetDrawing()->Palette();
    EXPECT_EQ(nullptr, palette.GetSafeHwnd()) << "a new page reads no palette pictures";
    ApplyTheme(CColorManager::kLightTheme);
    EXPECT_EQ(nullptr, palette.GetSafeHwnd()) << "nor does a theme change";
    Command(pxr9::widgets::kCmdDrawingPalette);
    ASSERT_NE(nullptr, palette.GetSafeHwnd());
    EXPECT_TRUE(palette.IsWindowVisible());
    // The window handle serves as the palette's identity: the same handle after closing and
    // showing again means the window was hidden and not destroyed.
    const HWND made = palette.GetSafeHwnd();
    palette.SendMessage(WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(palette.IsWindowVisible());
    Command(pxr9::widgets::kCmdDrawingPalette);
    EXPECT_EQ(made, palette.GetSafeHwnd()) << "shown again, not made again";
    EXPECT_TRUE(palette.IsWindowVisible());
}

TEST_F(KLineDrawTools, ARightClickOnALineShowsItsMenuAndElsewhereThePagesMenu)
{
    int chartMenus = 0;
    // Replaces the page's own chart menu by a counter, so the test can tell which of the two menus
    // a right click led to.
    view.GetKLineWnd().SetChartMenuHandler([&chartMenus] { ++chartMenus; });
    Place(702, BarPoint(10));
    const int y = Lines().front().first_point.y;
    std::vector<std::vector<UINT>> menus;
    // Stands in for the popup: it records the item ids, with 0 for a separator, and its return
    // value is the user's choice. Four entries mark the line's menu, from which the delete is
    // chosen; otherwise 0 stands for no choice.
    pxr9::gui::ScopedPopupMenuPresenter presenter([&menus](const pxr9::gui::PopupMenuRequest& request) {
        std::vector<UINT> ids;
        for (int i = 0; i < request.menu->GetMenuItemCount(); ++i)
            ids.push_back(request.menu->GetMenuItemID(i));
        menus.push_back(ids);
        return ids.size() == 4 ? kCmdDeleteSelectedLine : 0u;
    });
    const CPoint onLine(BarPoint(20).x, y);
    Move(onLine);
    view.GetScreen().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MouseMessage(onLine.x, onLine.y));
    view.GetScreen().SendMessage(WM_RBUTTONUP, 0, MouseMessage(onLine.x, onLine.y));
    Pump();
    ASSERT_EQ(1u, menus.size());
    EXPECT_EQ((std::vector<UINT>{727, 729, 0, 728}), menus[0]);
    EXPECT_EQ(0, chartMenus);
    EXPECT_TRUE(Lines().empty()) << "the chosen delete reached the page";

    const CPoint empty(BarPoint(20).x, y + 60);
    // The delete chosen above has already emptied the pane, so there is no line left for this
    // press to meet.
    Move(empty);
    view.GetScreen().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MouseMessage(empty.x, empty.y));
    view.GetScreen().SendMessage(WM_RBUTTONUP, 0, MouseMessage(empty.x, empty.y));
    Pump();
    EXPECT_EQ(1u, menus.size()) << "no line, no line menu";
    EXPECT_EQ(1, chartMenus) << "the page's chart menu instead";
}

// Answers the text dialog that the text tool opens, once it shows: types `text` and presses OK, or
// cancels.
void AnswerTextDialog(const CString& text, bool ok, int tries = 500)
{
    // The timer is set before the click that opens the dialog. That click does not return until
    // the dialog is closed, so the answer has to come from the dialog's own message loop.
    QTimer::singleShot(0, [text, ok, tries] {
        const std::vector<HWND> dialogs = CollectDialogWindows();
        auto* dialog = dialogs.empty() ? nullptr : dynamic_cast<CInputText*>(CWnd::FromHandle(dialogs.back()));
        if (dialog == nullptr) {
            // The limit of 500 tries ends the search when no text dialog appears, instead of
            // setting timers for ever.
            if (tries > 0)
                AnswerTextDialog(text, ok, tries - 1); // not shown yet: look again on the next turn
            return;
        }
        dialog->TextEdit().SetWindowText(text);
        dialog->SendMessage(WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
    });
}

TEST_F(KLineDrawTools, TheTextToolStoresTheTypedTextAndCancellingLeavesNoLine)
{
    Command(718);
    // Text is typed even for the cancelled case, so the empty list shows that Cancel discards it
    // and not merely that nothing was entered.
    AnswerTextDialog(L"ignored", false);
    Click(BarPoint(10));
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(kToolNone, g_KLineDrawTool);

    Command(718);
    AnswerTextDialog(L"breakout & retest", true);
    Click(BarPoint(10));
    ASSERT_EQ(1u, Lines().size());
    EXPECT_EQ(kLineText, Lines().front().type);
    EXPECT_EQ(CString(L"breakout & retest"), Lines().front().text);
    EXPECT_EQ(RGB(255, 0, 0), Lines().front().color) << "text lines start red";
    EXPECT_EQ(-12, Lines().front().font.lfHeight);
    // The line in memory keeps the plain ampersand while the XML file holds it escaped; a raw one
    // would make the file unreadable as XML.
    EXPECT_NE(std::string::npos, FileText("7_5.xml").find("text=\"breakout &amp; retest\""));
}

TEST_F(KLineDrawTools, ThePropertiesOfTheSelectedLineMoveItToTheTypedPriceAndColour)
{
    Place(702, BarPoint(10));
    ASSERT_EQ(1u, Lines().size());
    const DrawLineItem before = Lines().front();
    // The properties command works on the selected line, and the selection comes from the pointer
    // resting on it.
    Move(CPoint(BarPoint(20).x, before.first_point.y));
    ASSERT_TRUE(Tool().HasSelection());
    const double price = before.begin_price + 0.01;
    // Set before the command for the same reason as with the text dialog: the command returns once
    // the dialog has closed.
    QTimer::singleShot(0, [price] {
        const std::vector<HWND> dialogs = CollectDialogWindows();
        auto* dialog = dynamic_cast<CDlgDrawlineProprety*>(CWnd::FromHandle(dialogs.back()));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsOnePoint());
        CString text;
        text.Format(L"%.5f", price);
        dialog->PriceEdit(1).SetWindowText(text);
        dialog->SendMessage(CDlgDrawlineProprety::WM_PROPERTY_OK, IDOK, 0);
    });
    Command(kCmdSelectedLineProperties);
    ASSERT_EQ(1u, Lines().size());
    const DrawLineItem& after = Lines().front();
    // Typing with five decimals rounds the price by at most 0.000005, which stays within the
    // tolerance of 0.00001.
    EXPECT_NEAR(price, after.begin_price, 1e-5);
    EXPECT_LT(after.first_point.y, before.first_point.y) << "a higher price stands higher";
    EXPECT_EQ(0.0, after.begin_offset);
}

// A period change that comes in while a line's menu or properties dialog is open: the choice made
// there belonged to the lines of the old period and touches neither those nor the new period's.
TEST_F(KLineDrawTools, ALineMenuOrDialogLeftOpenOverAPeriodChangeTouchesNoLines)
{
    // The week chart gets its line first, so that a choice wrongly applied after the period change
    // would have a line there to damage.
    view.SetKLineType(KLINE_WEEK);
    Pump();
    // Sixty consecutive days make only about nine weeks, so the offset has to be much smaller than
    // on the day chart.
    Place(702, BarPoint(2));
    ASSERT_EQ(1u, Lines().size());
    const DrawLineItem weekLine = Lines().front();
    // Looks at the week chart and comes back to the day chart, so the checks after each call read
    // the day chart's lines.
    const auto expectWeekLineKept = [&] {
        view.SetKLineType(KLINE_WEEK);
        Pump();
        ASSERT_EQ(1u, Lines().size()) << "the week chart's line stays";
        EXPECT_NEAR(weekLine.begin_price, Lines().front().begin_price, 1e-4);
        view.SetKLineType(KLINE_DAY);
        Pump();
    };
    view.SetKLineType(KLINE_DAY);
    Pump();
    Place(702, BarPoint(10));
    const DrawLineItem before = Lines().front();
    const CPoint onLine(BarPoint(20).x, before.first_point.y);
    Move(onLine);
    ASSERT_TRUE(Tool().HasSelection());
    {
        // The period changes while the menu is still open, and only then is Delete all returned as
        // the choice. The choice therefore arrives when the lines on show are no longer those the
        // menu was opened for.
        pxr9::gui::ScopedPopupMenuPresenter presenter([this](const pxr9::gui::PopupMenuRequest&) {
            view.SetKLineType(KLINE_WEEK);
            return kCmdDeleteAllLines;
        });
        view.GetScreen().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MouseMessage(onLine.x, onLine.y));
        view.GetScreen().SendMessage(WM_RBUTTONUP, 0, MouseMessage(onLine.x, onLine.y));
        Pump();
    }
    expectWeekLineKept();
    ASSERT_EQ(1u, Lines().size()) << "delete all did not reach the day chart's lines";

    // The selection is made again by hovering, since the chart has been through two period changes
    // since the last one.
    Move(onLine);
    ASSERT_TRUE(Tool().HasSelection());
    QTimer::singleShot(0, [this, price = before.begin_price + 0.01] {
        const std::vector<HWND> dialogs = CollectDialogWindows();
        auto* dialog = dynamic_cast<CDlgDrawlineProprety*>(CWnd::FromHandle(dialogs.back()));
        ASSERT_NE(dialog, nullptr);
        CString text;
        text.Format(L"%.5f", price);
        dialog->PriceEdit(1).SetWindowText(text);
        // Falls between typing the price and confirming it, so the dialog's OK reaches a chart
        // that shows another period.
        view.SetKLineType(KLINE_WEEK);
        dialog->SendMessage(CDlgDrawlineProprety::WM_PROPERTY_OK, IDOK, 0);
    });
    Command(kCmdSelectedLineProperties);
    expectWeekLineKept();
    ASSERT_EQ(1u, Lines().size());
    // The typed price differs by 0.01, a hundred times the tolerance, so an applied change could
    // not pass as rounding.
    EXPECT_NEAR(before.begin_price, Lines().front().begin_price, 1e-4) << "the day chart's line kept its price";
}

TEST_F(KLineDrawTools, DeleteAllEmptiesEveryPaneFileAndDisarmsTheTool)
{
    Draw(699, BarPoint(10), BarPoint(20));
    // Arms a tool without clicking, so there is something for Delete all to disarm besides the
    // line it removes.
    Command(702);
    Command(kCmdDeleteAllLines);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(kToolNone, g_KLineDrawTool);
    // An emptied pane has a file holding just the XML header. It is written for all five panes,
    // including those that had no line, unlike the deletion of a single line.
    const std::string empty = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    for (const char* name : {"7_5.xml", "7_5_1.xml", "7_5_2.xml", "7_5_3.xml", "7_5_4.xml"})
        EXPECT_EQ(empty, FileText(name)) << name;
}

TEST_F(KLineDrawTools, TheTipOverALineNamesItsKindAndThePriceUnderTheMouse)
{
    Place(702, BarPoint(10));
    const int y = Lines().front().first_point.y;
    Move(CPoint(BarPoint(20).x, y));
    CString tip;
    view.GetDrawing()->ToolTip().GetText(tip, &view.GetScreen(), 1);
    CTextRes* texts = CTextRes::GetInstance();
    const CString name = texts->LoadStringW(19624, 1);
    // Makes the next check meaningful: an empty name could be found at the start of any text.
    ASSERT_FALSE(name.IsEmpty());
    // Position 0 means that the tip begins with the kind's name, not merely that it contains it.
    EXPECT_EQ(0, tip.Find(name.GetString())) << tip.ToUtf8();
    EXPECT_NE(-1, tip.Find(texts->LoadStringW(26436, 1).GetString())) << tip.ToUtf8();
    // The bars lie between 1.098 and 1.165, so a new line of the tip starting with "1." is the
    // price.
    EXPECT_NE(-1, tip.Find(L"\r\n1.")) << "then the price: " << tip.ToUtf8();
    Move(CPoint(BarPoint(20).x, y + 60));
    view.GetDrawing()->ToolTip().GetText(tip, &view.GetScreen(), 1);
    EXPECT_TRUE(tip.IsEmpty()) << "off the line the tip is hidden";
}

TEST_F(KLineDrawTools, TheSnailCalendarFollowsTheBarUnderTheCrossHairAndTodayAfterEsc)
{
    // Holds the clock at a fixed moment for the whole test. The bars run from 1 January to 29
    // February 2024, so today, in 2025, cannot be mistaken for a bar's date.
    pxr9::core::ManualClock clock(1738584000); // 2025-02-03 12:00 UTC
    // The flag is process-wide and the command toggles it, so it is set to hidden first to make
    // the next command show the calendar.
    g_SnailCalendarShown = 0;
    Command(kCmdSnailCalendar);
    ASSERT_EQ(1, g_SnailCalendarShown);
    view.OnChartCommand(kCmdCrossHair);
    Move(BarPoint(12));
    const int index = view.GetKLineWnd().GetFirstShown() + 12;
    EXPECT_EQ(view.GetKLineWnd().Bars().bars[static_cast<std::size_t>(index)].time, g_SnailCalendarTime)
        << "the calendar shows the month of the bar under the cross-hair";
    view.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1); // the cross-hair goes off
    Pump();
    EXPECT_FALSE(view.GetKLineWnd().IsCrossHair());
    EXPECT_EQ(1738584000, g_SnailCalendarTime) << "and the calendar today";
    // Hides the calendar again, since its state would outlive this test.
    Command(kCmdSnailCalendar);
}

TEST_F(KLineDrawTools, TurningTheCrossHairOnShowsTheCalendarTodayUntilTheCrossHairMoves)
{
    pxr9::core::ManualClock clock(1738584000); // 2025-02-03 12:00 UTC
    g_SnailCalendarShown = 0;
    Command(kCmdSnailCalendar);
    ASSERT_EQ(1, g_SnailCalendarShown);
    // With the pointer already on a bar, a chart that took the date from there would show 2024;
    // the check for today tells the two apart.
    Move(BarPoint(12)); // the mouse rests on a bar before the cross-hair comes on
    view.OnChartCommand(kCmdCrossHair);
    ASSERT_TRUE(view.GetKLineWnd().IsCrossHair());
    EXPECT_EQ(1738584000, g_SnailCalendarTime) << "the calendar shows today when the cross-hair comes on";
    Move(BarPoint(14));
    const int index = view.GetKLineWnd().GetFirstShown() + 14;
    EXPECT_EQ(view.GetKLineWnd().Bars().bars[static_cast<std::size_t>(index)].time, g_SnailCalendarTime)
        << "then it follows the bar under the cross-hair";
    // Turns off the cross-hair and then the calendar, leaving the shared state as the test found
    // it.
    view.OnChartCommand(kCmdCrossHair);
    Command(kCmdSnailCalendar);
}

TEST_F(KLineDrawTools, ADoubleClickOnABarTurnsTheCrossHairOverWithTheCalendarToday)
{
    pxr9::core::ManualClock clock(1738584000); // 2025-02-03 12:00 UTC
    g_SnailCalendarShown = 0;
    Command(kCmdSnailCalendar);
    ASSERT_EQ(1, g_SnailCalendarShown);
    Move(BarPoint(12));
    const CPoint onBar = BarPoint(12);
    view.GetKLineWnd().OnLButtonDblClk(onBar.x, onBar.y);
    ASSERT_TRUE(view.GetKLineWnd().IsCrossHair());
    EXPECT_EQ(1738584000, g_SnailCalendarTime) << "the calendar shows today when the cross-hair comes on";
    // The same double click again must undo the first; it goes to the chart directly, at the same
    // bar, so the date of that bar must not slip in.
    view.GetKLineWnd().OnLButtonDblClk(onBar.x, onBar.y);
    EXPECT_FALSE(view.GetKLineWnd().IsCrossHair());
    EXPECT_EQ(1738584000, g_SnailCalendarTime) << "and when it goes off";
    Command(kCmdSnailCalendar);
}

TEST_F(KLineDrawTools, TheSnailCalendarTogglesAndDeleteAllHidesIt)
{
    // The main window's drawing toolbar shows the calendar's button pressed while it shows.
    CWnd host;
    host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    CToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(&host, 0, 59392));
    const UINT buttons[] = {kCmdSnailCalendar, kCmdDeleteAllLines};
    toolbar.SetButtons(buttons, 2);
    // Registers the toolbar's window for the whole process, so that commands sent to the page can
    // show their state on it.
    SetDrawToolbarWindow(toolbar.GetSafeHwnd());
    // Takes the registration back on every way out, a failed ASSERT included. It is declared after
    // the toolbar and so is destroyed before it, which leaves no moment with a dead window
    // registered.
    struct Forget
    {
        ~Forget() { SetDrawToolbarWindow(nullptr); }
    } forget;

    g_SnailCalendarShown = 0;
    Command(kCmdSnailCalendar);
    EXPECT_EQ(1, g_SnailCalendarShown);
    EXPECT_EQ(0, g_SnailCalendarTime) << "the calendar starts from today";
    EXPECT_TRUE(toolbar.IsButtonPressed(kCmdSnailCalendar));
    Command(kCmdSnailCalendar);
    EXPECT_EQ(0, g_SnailCalendarShown);
    EXPECT_FALSE(toolbar.IsButtonPressed(kCmdSnailCalendar));
    Command(kCmdSnailCalendar);
    EXPECT_TRUE(toolbar.IsButtonPressed(kCmdSnailCalendar));
    // The calendar was shown a third time just before, so Delete all finds it visible and has to
    // hide it.
    Command(kCmdDeleteAllLines);
    EXPECT_EQ(0, g_SnailCalendarShown);
    EXPECT_FALSE(toolbar.IsButtonPressed(kCmdSnailCalendar)) << "the hidden calendar's button is released";
    EXPECT_FALSE(toolbar.IsButtonPressed(kCmdDeleteAllLines));
}

TEST_F(KLineDrawTools, EachPeriodKeepsItsOwnLines)
{
    Draw(699, BarPoint(10), BarPoint(20));
    ASSERT_EQ(1u, Lines().size());
    view.SetKLineType(KLINE_WEEK);
    Pump();
    EXPECT_TRUE(Lines().empty()) << "lines of the day chart are not on the week chart";
    // The way back matters as much as the way there: the day chart's line must return and not just
    // vanish from the week chart.
    view.SetKLineType(KLINE_DAY);
    Pump();
    EXPECT_EQ(1u, Lines().size());
}

TEST_F(KLineDrawTools, TheChartsFullStateCarriesItsLinesWithoutDoublingThem)
{
    Draw(699, BarPoint(10), BarPoint(20));
    CKLineWnd& chart = view.GetKLineWnd();
    // SaveState gets a bare pointer and no length, so the buffer must first be given the size that
    // GetStateSize reports.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(chart.GetStateSize(1)));
    chart.SaveState(block.data());
    const ParsedKLineState parsed = ReadStateBlock(block, KLineMainStateRecord{});
    ASSERT_EQ(1u, parsed.drawnLines.size());
    EXPECT_EQ(kLineTrend, parsed.drawnLines[0].line.type);
    EXPECT_EQ(0, parsed.drawnLines[0].pane);
    // The same block is loaded three times, against a pane that holds the line, one whose file is
    // empty and one without a file. Only the last may take the line from the block.
    chart.LoadState(block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(1u, Lines().size()) << "the line the pane holds is not added twice";
    Command(kCmdDeleteAllLines);
    chart.LoadState(block.data(), static_cast<int>(block.size()));
    EXPECT_TRUE(Lines().empty()) << "the pane's file stands: a line deleted since stays deleted";
    // An empty file and a missing one mean different things here: the first records that the lines
    // were deleted, the second that nothing is known, so the state's line is used.
    std::filesystem::remove(std::filesystem::path(Tool().GetFilePath(kCode).ToUtf8()));
    chart.LoadState(block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(1u, Lines().size()) << "a pane without a file takes the state's line";
}

TEST_F(KLineDrawTools, LinesAndTheirFeedbackShowInBothThemesAtBothDensities)
{
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline").string());
    QDir().mkpath(folder);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        // Clears the lines of the previous theme's pass, so the trend line is again at the front
        // and the horizontal one at the back.
        Command(kCmdDeleteAllLines);
        Paint();
        Draw(699, BarPoint(5), BarPoint(25));
        Place(702, BarPoint(30));
        ASSERT_EQ(2u, Lines().size());
        const DrawLineItem trend = Lines().front();
        // The mouse rests on the trend line: its end-point marks show.
        const CPoint middle((trend.first_point.x + trend.second_point.x) / 2,
                            (trend.first_point.y + trend.second_point.y) / 2);
        const CPoint away(middle.x, middle.y + 80);
        for (const double scale : {1.0, 2.0}) {
            // Moves the mouse, updates the page and grabs it at the wanted density, so two calls
            // at one scale differ only by what the pointer's place shows.
            const auto grab = [&](CPoint mouse) {
                Move(mouse);
                view.GetScreen().UpdateWindow();
                return pxr9::gui::GrabWindowAtScale(view.GetScreen(), scale);
            };
            // This order matters: the second grab leaves the mouse on the trend line, which the
            // selection check below relies on.
            const QImage plain = grab(away);
            const QImage picture = grab(middle);
            ASSERT_TRUE(Tool().HasSelection());
            ASSERT_FALSE(picture.isNull());
            // A square of 7 by 7 logical pixels around the point, from 3 before it to 3 after it.
            // The picture's pixels are scaled, so at 2.0 the square is 14 by 14.
            const auto box = [scale](CPoint point) {
                return CRect(static_cast<int>((point.x - 3) * scale), static_cast<int>((point.y - 3) * scale),
                             static_cast<int>((point.x + 4) * scale), static_cast<int>((point.y + 4) * scale));
            };
            const auto magentaAround = [&](CPoint point) { return CountColour(picture, box(point), RGB(255, 0, 255)); };
            // Counts the pixels near the line's end that differ between the two pictures. The
            // end-point mark shows only while the line is selected, so comparing them finds it
            // without knowing its colour.
            int marked = 0;
            const CRect mark = box(trend.first_point);
            for (int y = mark.top; y < mark.bottom; ++y)
                for (int x = mark.left; x < mark.right; ++x)
                    marked += plain.pixel(x, y) != picture.pixel(x, y) ? 1 : 0;
            const char* name = theme == CColorManager::kDarkTheme ? "dark" : "light";
            EXPECT_GT(magentaAround(middle), 0) << name << " " << scale << ": the trend line";
            EXPECT_GT(magentaAround(Lines().back().first_point), 0) << name << " " << scale << ": the horizontal line";
            // More than 8 of the 49 pixels must change at scale 1, and more than 16 of the 196 at
            // scale 2.
            EXPECT_GT(marked, static_cast<int>(8 * scale)) << name << " " << scale << ": the end-point mark";
            picture.save(folder + QString("/drawn-lines-%1@%2x.png").arg(name).arg(scale));
        }
    }
}

} // namespace
} // namespace pxr9::kline::testing
