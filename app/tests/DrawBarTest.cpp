// The frame's floating drawing-tool bar: the chart submenu's drawing tools reach the active chart
// page and bring the bar up; the bar holds the 29 tools three a row with their tips, its clicks
// reach the chart, its caption stays the drawing-tools text, its close box and the frame's hiding
// put it away, a chart page coming to the front shows or hides it by the main view's flag, the
// snail calendar presses its button, and its pictures in both themes.

#include "app/tests/MainFrameFixture.h"
#include "testsupport/SourceTree.h"
#include "workspace/ContentPane.h"

#include "charts/drawing/DrawLineCommands.h"
#include "charts/kline/ChartCommands.h"
#include "charts/kline/KLineView.h"
#include "charts/drawing/DrawLineModel.h"
#include "foundation/Config.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/WindowTestSupport.h"
#include "ui/LangPublic.h"

#include <QDir>
#include <QImage>

#include <set>

namespace pxr9::app {
namespace {

using drawing::ChartKind;
using drawing::CurrentTool;

// Commands and page changes go in through the frame, and their effect is read in three places: the
// current K-line tool, the bar's visibility and the main view's toolbar flag. The flag is the
// memory between pages: a drawing command sets it, the close box clears it, and a chart page
// coming to the front makes the bar follow it. Leaving for the board hides the bar but keeps the
// flag. A chart page must be active before a drawing command is sent, since that page is what
// takes the command.
class DrawBarTest : public ChartPageFrameTest
{
protected:
    void SetUp() override
    {
        ChartPageFrameTest::SetUp();
        // Both values are globals that outlive the frame. The tests expect the first calendar
        // command to press the button and the second to release it, which holds only when they
        // start from 0.
        CurrentTool(ChartKind::KLine) = drawing::kToolNone;
        g_SnailCalendarShown = 0;
    }
    void TearDown() override
    {
        CurrentTool(ChartKind::KLine) = drawing::kToolNone;
        g_SnailCalendarShown = 0;
        ChartPageFrameTest::TearDown();
    }
    [[nodiscard]] CToolBar& Bar() { return frame->DrawBar().Bar(); }
    // The chart page behind the pane shows another chart (the chart menus are built for a mode).
    void ShowChart(UINT command, int mode)
    {
        // Casting to a reference throws if the front pane holds something else, so a wrong page
        // stops the test here. The command goes straight to the page and not through the frame, so
        // the caller activates the pane afterwards to have the menus rebuilt.
        auto& page = *dynamic_cast<CKLineView*>(ChartPanes().front()->Content()->Window());
        page.OnChartCommand(command);
        pxr9::gui::MessagePump::ProcessPending();
        ASSERT_EQ(page.GetChartMode(), mode);
    }
    [[nodiscard]] CString Caption() const
    {
        CString caption;
        frame->DrawBar().GetWindowText(caption);
        return caption;
    }
};

TEST_F(DrawBarTest, TheChartSubmenusDrawingToolsReachTheChartAndBringUpTheBar)
{
    Activate(chart);
    CMenu* chartMenu = frame->ChartSubmenu();
    ASSERT_NE(nullptr, chartMenu);
    // The drawing tools' popup, the one that starts with the trend line.
    CMenu* tools = nullptr;
    // The popup is found by its first command and not by its position, so moving it within the
    // submenu does no harm. GetSubMenu gives null for plain items and the loop passes over them.
    for (int position = 0; position < chartMenu->GetMenuItemCount() && tools == nullptr; ++position)
        if (CMenu* popup = chartMenu->GetSubMenu(position); popup != nullptr && popup->GetMenuItemID(0) == 699u)
            tools = popup;
    ASSERT_NE(nullptr, tools) << "the chart submenu holds the drawing tools";
    ASSERT_EQ(tools->GetMenuItemCount(), 29);
    EXPECT_EQ(tools->GetMenuItemID(0), 699u);
    EXPECT_EQ(tools->GetMenuItemID(28), 729u);
    EXPECT_FALSE(frame->IsDrawBarVisible()) << "created hidden";

    Command(tools->GetMenuItemID(3)); // horizontal line
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(CurrentTool(ChartKind::KLine), drawing::kLineHorizontal) << "the chart page took the command";
    EXPECT_TRUE(frame->IsDrawBarVisible());
    // The flag is checked apart from the visible bar because it alone decides whether the bar
    // returns with the next chart page.
    EXPECT_TRUE(frame->MainView()->IsDrawToolbarShown());

    Activate(board);
    EXPECT_FALSE(frame->IsDrawBarVisible()) << "it goes with the chart submenu";
}

TEST_F(DrawBarTest, AChartPageBringsTheBarBackUntilItsCloseBoxPutsItAway)
{
    Activate(chart);
    Command(699);
    ASSERT_TRUE(frame->IsDrawBarVisible());
    Activate(board);
    ASSERT_FALSE(frame->IsDrawBarVisible());
    Activate(chart);
    EXPECT_TRUE(frame->IsDrawBarVisible()) << "the chart page comes back with the bar it left";

    // WM_CLOSE is what the close box sends. Unlike the switch to the board above, it also clears
    // the flag, so the same two activations now leave the bar hidden.
    frame->DrawBar().SendMessage(WM_CLOSE, 0, 0);
    Activate(board);
    Activate(chart);
    EXPECT_FALSE(frame->IsDrawBarVisible()) << "a closed bar stays closed until a drawing command";
}

TEST_F(DrawBarTest, ChartMenusBuiltForAnotherChartShowTheBarExactlyWhenTheFlagIsSet)
{
    struct Case
    {
        bool flag;
        bool shownBefore;
    };
    // In the first two cases flag and bar disagree, so the rebuild has to show or hide the bar; in
    // the last two they agree, and it must not toggle it.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "flag " << c.flag << ", shown before " << c.shownBefore);
        // Each case starts from menus built for the K-line chart, so the later change to intraday
        // really forces a rebuild.
        ShowChart(kline::kCmdKLineChart, charts::kChartModeKLine);
        Activate(chart);
        frame->MainView()->SetDrawToolbarShown(c.flag);
        if (c.shownBefore)
            frame->ShowDrawBar();
        else
            frame->HideDrawBar();
        ShowChart(kline::kCmdIntradayChart, charts::kChartModeIntraday);
        Activate(chart); // the menus are rebuilt for the intraday chart, the submenu staying in the bar
        EXPECT_EQ(frame->IsDrawBarVisible(), c.flag);
    }
}

TEST_F(DrawBarTest, TheBarHoldsTheToolsThreeARowAndItsClicksReachTheChart)
{
    ASSERT_EQ(Bar().GetCount(), 29);
    std::set<UINT> ids;
    for (int index = 0; index < Bar().GetCount(); ++index) {
        ids.insert(Bar().GetItemID(index));
        // The wrap mark sits on the last button of each full row: indexes 2, 5 and so on to 26.
        // The last button, index 28, has none, as 28 % 3 is 1.
        EXPECT_EQ((Bar().GetButtonStyle(index) & TBBS_WRAPPED) != 0, index % 3 == 2) << index;
    }
    EXPECT_EQ(ids.size(), 29u);
    EXPECT_EQ(*ids.begin(), 699u);
    EXPECT_EQ(*ids.rbegin(), 729u);
    // The numbers 699 to 729 span 31 values. With 29 different ids, both ends present and 727 and
    // 728 absent, every other number in the span must be there.
    EXPECT_EQ(ids.count(727) + ids.count(728), 0u);
    CString tip;
    Bar().GetToolTips().GetText(tip, &Bar(), 719);
    EXPECT_EQ(tip, LoadLangText(20436));
    EXPECT_EQ(Caption(), LoadLangText(CDrawBarFrame::kCaptionText));
    frame->DrawBar().SetWindowText(L"another caption");
    EXPECT_EQ(Caption(), LoadLangText(CDrawBarFrame::kCaptionText)) << "the caption stays the drawing-tools text";

    Activate(chart);
    // Choosing the trend line first shows the bar and sets a tool other than the rectangle, so the
    // check below can pass only through the click.
    Command(699);
    CRect button;
    // GetItemRect wants a position, not a command, hence the conversion from 704.
    Bar().GetItemRect(Bar().CommandToIndex(704), &button);
    pxr9::ui::testing::Click(Bar(), button.CenterPoint().x, button.CenterPoint().y);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(CurrentTool(ChartKind::KLine), drawing::kLineRectangle) << "the click reached the chart page";

    Command(drawing::kCmdSnailCalendar);
    EXPECT_TRUE(Bar().IsButtonPressed(drawing::kCmdSnailCalendar)) << "the calendar shows: its button is pressed";
    Command(drawing::kCmdSnailCalendar);
    EXPECT_FALSE(Bar().IsButtonPressed(drawing::kCmdSnailCalendar));

    frame->DrawBar().SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(frame->IsDrawBarVisible());
    EXPECT_FALSE(frame->MainView()->IsDrawToolbarShown()) << "its close box clears the main view's flag";
    Command(700);
    EXPECT_TRUE(frame->IsDrawBarVisible()) << "a drawing command brings it back";
    // The frame is shown first so that hiding it is a real change of state for the bar to follow.
    frame->ShowWindow(SW_SHOW);
    frame->ShowWindow(SW_HIDE);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_FALSE(frame->IsDrawBarVisible()) << "it hides with the frame";
}

TEST_F(DrawBarTest, PicturesInBothThemes)
{
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("drawbar").string());
    QDir().mkpath(folder);
    for (const int theme : {0, 1}) {
        frame->SetTheme(theme);
        Activate(chart);
        Command(699);
        // The calendar is switched on so that its pressed button is in the picture, and off again
        // at the end of the loop. Without that second command the light theme would start with it
        // on, and this one would release it.
        Command(drawing::kCmdSnailCalendar);
        const QImage picture = pxr9::gui::GrabWindow(Bar());
        ASSERT_FALSE(picture.isNull());
        picture.save(folder + (theme == 0 ? "/drawbar-dark.png" : "/drawbar-light.png"));
        EXPECT_EQ(picture.width(), 3 * Bar().GetButtonSize().cx);
        // Twenty-nine tools at three a row fill nine rows and leave two buttons for a tenth.
        EXPECT_EQ(picture.height(), 10 * Bar().GetButtonSize().cy);
        // Every button shows its tool's picture: pixels far from the bar's face in each button.
        const QColor face = picture.pixelColor(0, 0);
        for (int index = 0; index < Bar().GetCount(); ++index) {
            CRect rect;
            Bar().GetItemRect(index, &rect);
            int distinct = 0;
            // Four pixels are left out on each side, so a button's edge does not count as its
            // picture.
            for (int y = rect.top + 4; y < rect.bottom - 4; ++y)
                for (int x = rect.left + 4; x < rect.right - 4; ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    // The three channel differences are added and must exceed 120. Against a face
                    // of 200, 200, 200 a pixel of 160, 160, 160 gives exactly 120 and does not
                    // count, while 159, 160, 160 gives 121 and does.
                    distinct += std::abs(c.red() - face.red()) + std::abs(c.green() - face.green()) +
                                            std::abs(c.blue() - face.blue()) >
                                        120
                                    ? 1
                                    : 0;
                }
            // At least 7 such pixels are needed, so a blank button fails under its own theme and
            // index.
            EXPECT_GT(distinct, 6) << "theme " << theme << " button " << index;
        }
        Command(drawing::kCmdSnailCalendar);
    }
    frame->SetTheme(0);
}

} // namespace
} // namespace pxr9::app
