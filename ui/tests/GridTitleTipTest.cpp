/*
 * Tests what the grid shows beyond its plain cells: the tip for cut-off text, buffered painting,
 * reactions to mouse and timer, the picture of a selected row, and printing to a PDF. The tip and
 * the memory DC are tried on their own first, then a small grid in a recording owner is driven by
 * messages sent straight to it. Time comes from a hand-driven clock where it matters, so no test
 * has to wait.
 */
#include "ui/GridCtrl.h"
#include "ui/GridPrinter.h"
#include "ui/GridTitleTip.h"
#include "ui/PrintInfo.h"
#include "ui/XCMemDC.h"
#include "ui/tests/GridTestSupport.h"
#include "testsupport/WindowTestSupport.h"

#include "platform/core/Clock.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/InputState.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/PrintJob.h"
#include "platform/gui/Screenshot.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pxr9::ui::testing::GridOwnerWnd;

// Packs a client point as mouse messages carry it, x in the low word and y in the high word.
LPARAM At(CPoint point)
{
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

class GridTitleTipTest : public ::testing::Test
{
protected:
    // The tip appears only while a window has the focus, so the owner takes it here.
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(20, 20, 320, 220)));
        tip.SetParentWindow(&owner);
        owner.SetFocus();
    }

    GridOwnerWnd owner;
    CTitleTip tip;
};

TEST_F(GridTitleTipTest, ShowsOnlyATextThatDoesNotFit)
{
    tip.Show(CRect(10, 10, 200, 30), L"short");
    // The tip may have no window yet at this point, so the handle is tested before the visibility.
    EXPECT_FALSE(tip.GetSafeHwnd() != nullptr && tip.IsWindowVisible());
    tip.Show(CRect(10, 10, 30, 30), L"a text far too long for twenty pixels");
    ASSERT_NE(tip.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(tip.IsWindowVisible());
    // The tip puts one space on each side of the text.
    EXPECT_EQ(tip.GetShownText(), L" a text far too long for twenty pixels ");
    CRect rect;
    tip.GetWindowRect(&rect);
    // The owner starts at 20 on the screen and the title at 10 inside it, which makes 30.
    EXPECT_EQ(rect.left, 30) << "placed over the title rectangle on the screen";
    EXPECT_GT(rect.Width(), 20);
    tip.Hide();
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(GridTitleTipTest, EmptyRectangleOrNoFocusShowsNothing)
{
    // Left and right are both 10, so the rectangle has no width although the text would not fit.
    tip.Show(CRect(10, 10, 10, 30), L"a text far too long for no pixels");
    EXPECT_FALSE(tip.GetSafeHwnd() != nullptr && tip.IsWindowVisible());
    // The window is told that it loses the focus, and then the input state is cleared so that no
    // window holds it.
    CWnd::GetFocus()->SendMessage(WM_KILLFOCUS);
    pxr9::gui::detail::InputState::Get().SetFocus(nullptr);
    tip.Show(CRect(10, 10, 30, 30), L"a text far too long for twenty pixels");
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST(GridMemDC, PaintsTheClipBoxInOneCopy)
{
    pxr9::ui::testing::TopLevelFrame frame;
    ASSERT_TRUE(frame.Create(CRect(0, 0, 100, 80)));
    CClientDC target(&frame);
    target.FillSolidRect(0, 0, 100, 80, RGB(0, 0, 0));
    // Only this box is to be repainted. Both pixels checked at the end lie inside it: (21, 21) in
    // the red square, (12, 12) on plain background.
    target.IntersectClipRect(10, 10, 60, 50);
    target.SetBkColor(RGB(0, 0, 200));
    {
        // The inner scope matters: the buffer is copied to the target when this object is
        // destroyed, so the target is still black inside the braces and painted after them.
        XCMemDC memory(&target);
        ASSERT_TRUE(memory.IsMemoryDC());
        EXPECT_EQ(memory.GetDC()->GetPixel(20, 20), RGB(0, 0, 200)) << "filled with the background colour";
        memory.GetDC()->FillSolidRect(20, 20, 5, 5, RGB(200, 0, 0));
        EXPECT_EQ(target.GetPixel(21, 21), RGB(0, 0, 0)) << "nothing reaches the target before the end";
    }
    EXPECT_EQ(target.GetPixel(21, 21), RGB(200, 0, 0));
    EXPECT_EQ(target.GetPixel(12, 12), RGB(0, 0, 200));
}

TEST(GridMemDC, PrinterTargetIsPaintedDirectly)
{
    pxr9::ui::testing::TempFolder folder;
    const auto job = pxr9::gui::PrintJob::ToPdfFile(CString((folder.Path() / "page.pdf").string()));
    // A printer DC gets no buffer, so GetDC hands back the target itself. The job is declared
    // first and therefore outlives this object.
    XCMemDC memory(&job->GetDC());
    EXPECT_FALSE(memory.IsMemoryDC());
    EXPECT_EQ(memory.GetDC(), &job->GetDC());
}

class GridCtrlHoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 400, 300)));
        ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 400, 300)));
        pxr9::ui::testing::FillGrid(grid, 6, 4, 1, 0);
        owner.SetFocus();
    }

    GridOwnerWnd owner;
    CGridCtrl grid;
};

TEST_F(GridCtrlHoverTest, BitmapButtonCellsFollowTheMouse)
{
    // Makes the cell a bitmap button, the kind whose mouse state is followed. Moving on to row 3
    // must then set it back to normal.
    grid.GetCell(2, 1)->SetBitmapBack(TRUE);
    grid.SendMessage(WM_MOUSEMOVE, 0, At(pxr9::ui::testing::CellCentre(grid, 2, 1)));
    EXPECT_EQ(grid.GetCell(2, 1)->GetMouseState(), CGridCellBase::kMouseHover);
    grid.SendMessage(WM_MOUSEMOVE, 0, At(pxr9::ui::testing::CellCentre(grid, 3, 1)));
    EXPECT_EQ(grid.GetCell(2, 1)->GetMouseState(), CGridCellBase::kMouseNormal);
}

TEST_F(GridCtrlHoverTest, LongTextShowsTheTitleTip)
{
    grid.SetItemText(2, 1, L"a text much too long for a sixty pixel column");
    grid.SendMessage(WM_MOUSEMOVE, 0, At(pxr9::ui::testing::CellCentre(grid, 2, 1)));
    // The tip's own window is not reachable from here, so the test looks for a capture held by a
    // window other than the grid.
    EXPECT_TRUE(CWnd::GetCapture() != nullptr && CWnd::GetCapture() != &grid) << "the shown tip holds the mouse";
}

TEST_F(GridCtrlHoverTest, FlashTimerClearsTheMarksOfTheFieldOneColumn)
{
    // Declared before the grid, so the grid's timer starts on this clock and the grid is destroyed
    // first.
    pxr9::core::ManualClock clock;
    CGridCtrl flashing;
    ASSERT_TRUE(pxr9::ui::testing::CreateGrid(flashing, owner, CRect(0, 0, 400, 300)));
    pxr9::ui::testing::FillGrid(flashing, 4, 3, 1, 0);
    // The data of the header cell names the field of a column: column 2 becomes field 1, and
    // column 1 serves as the one that must stay marked.
    flashing.SetItemData(0, 2, 1);
    flashing.GetCell(2, 2)->SetMarkFill(TRUE);
    flashing.GetCell(2, 1)->SetMarkFill(TRUE);
    // The two steps enclose the limit: after 1999 the mark is still there, after 2001 in all it is
    // gone. The pending messages have to be processed after each step for the timer to act.
    clock.Advance(1999);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_TRUE(flashing.GetCell(2, 2)->IsMarkFill());
    clock.Advance(2);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_FALSE(flashing.GetCell(2, 2)->IsMarkFill());
    EXPECT_TRUE(flashing.GetCell(2, 1)->IsMarkFill()) << "only the column of data field 1";
}

TEST_F(GridCtrlHoverTest, FontMessageReachesTheDefaultCells)
{
    CFont font;
    // The size is in tenths of a point, so this is a 20 point font.
    font.CreatePointFont(200, L"Arial");
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), 0);
    LOGFONT expected{};
    font.GetLogFont(&expected);
    EXPECT_EQ(grid.GetDefaultCell(TRUE, FALSE)->GetFont()->lfHeight, expected.lfHeight);
    EXPECT_NE(grid.SendMessage(WM_GETFONT), 0);
}

TEST_F(GridCtrlHoverTest, ContentRectIsTheFirstSelectedRowsBand)
{
    EXPECT_TRUE(grid.GetContentRect().IsRectNull());
    grid.SelectRow(2);
    const CRect band = grid.GetContentRect();
    // The header and row 1 take 20 pixels each, and the band starts one pixel higher, at 39. That
    // extra line makes it 21 high for a row of 20.
    EXPECT_EQ(band.top, 20 + 20 - 1);
    EXPECT_EQ(band.Height(), 21);
    EXPECT_EQ(band.right, 4 * 60) << "as wide as the columns";

    CDC picture;
    picture.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&picture, band.Width(), band.Height());
    picture.SelectObject(&bitmap);
    // A colour that the grid is not expected to use, so a changed pixel shows that DrawToDC
    // painted there.
    picture.FillSolidRect(0, 0, band.Width(), band.Height(), RGB(1, 2, 3));
    grid.DrawToDC(&picture);
    EXPECT_NE(picture.GetPixel(5, 10), RGB(1, 2, 3)) << "the row was drawn";
}

class GridPrintTest : public GridCtrlHoverTest
{};

TEST_F(GridPrintTest, BeginPrintingCountsThePagesAndPrintingWritesThem)
{
    // Enough rows to need more than one page; the fixture's six would not do.
    grid.SetRowCount(300);
    pxr9::ui::testing::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "grid.pdf";
    const auto job = pxr9::gui::PrintJob::ToPdfFile(CString(file.string()));
    CPrintInfo info;
    grid.OnBeginPrinting(&job->GetDC(), &info);
    const UINT pages = info.GetMaxPage();
    EXPECT_GT(pages, 1U);
    EXPECT_EQ(grid.GetPrintSettings().headerLines, 2);
    // Closes the begin and end pair made by hand for counting, before PrintGridDocument prints the
    // whole grid to the same DC.
    grid.OnEndPrinting(&job->GetDC(), &info);
    pxr9::ui::PrintGridDocument(grid, job->GetDC(), L"grid");
    EXPECT_GT(std::filesystem::file_size(file), 1000U);
}

} // namespace
