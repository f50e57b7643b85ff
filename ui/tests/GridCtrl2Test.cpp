// The trade lists' grid layer: rows found by the text of a column, cell decorations that move
// with their row when rows come and go, tool-tip ranges that rows inserted later take, and the
// cell action a click on a clickable cell reports to the owner.

#include "ui/GridCtrl2.h"

#include "testsupport/CStringPrinter.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Screenshot.h"
#include "platform/core/Messages.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The grid's owner: keeps the code and cell of every notification.
class NotifyOwner final : public CWnd
{
public:
    std::vector<UINT> codes;
    std::vector<std::pair<int, int>> cells;
    std::vector<WgtDll::CGridCtrl2::CellEdited> edited;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WgtDll::CGridCtrl2::kCellEditedMessage) {
            edited.push_back(*pxr9::core::TakePayload<WgtDll::CGridCtrl2::CellEdited>(lParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override
    {
        const auto* notify = reinterpret_cast<const GV_NOTIFY*>(lParam);
        codes.push_back(notify->hdr.code);
        cells.emplace_back(notify->iRow, notify->iColumn);
        return TRUE;
    }
};

class GridCtrl2Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 600, 300), nullptr, 0));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 600, 300), &owner, 1370, L"ChiCang"));
        grid.SetColumnCount(3);
        grid.SetRowCount(1);
        grid.SetFixedRowCount(1);
    }
    void TearDown() override
    {
        grid.DestroyWindow();
        owner.DestroyWindow();
    }
    // Inserts a row under the header with its id in column 2.
    int AddTop(const wchar_t* id)
    {
        const int row = grid.InsertRow(id, 1);
        grid.SetItemText(row, 2, id);
        return row;
    }

    NotifyOwner owner;
    WgtDll::CGridCtrl2 grid;
};

TEST_F(GridCtrl2Test, FindsARowByTheTextOfAColumn)
{
    AddTop(L"a");
    AddTop(L"b");
    EXPECT_EQ(2, grid.FindRow(2, L"a"));
    EXPECT_EQ(1, grid.FindRow(2, L"b"));
    EXPECT_EQ(-1, grid.FindRow(2, L"c"));
    EXPECT_EQ(-1, grid.FindRow(9, L"a")) << "no such column";
    GV_ITEM item;
    item.col = 2;
    item.strText = L"a";
    ASSERT_TRUE(grid.FindItem(&item, 0));
    EXPECT_EQ(2, item.row);
    CString text;
    grid.GetWindowText(text);
    EXPECT_EQ(L"ChiCang", text);
}

TEST_F(GridCtrl2Test, DecorationsMoveWithTheirRows)
{
    const int first = AddTop(L"a");
    grid.SetItemUserData(first, 1, {WgtDll::CGridCtrl2::kClickableKind, 0});
    grid.SetItemMouseOnAndClickFrame(first, 1, RGB(255, 0, 0));
    grid.SetCellProductStatusEnable(first, 1, TRUE);
    AddTop(L"b"); // "a" moves to row 2
    EXPECT_FALSE(grid.IsClickableCell(1, 1));
    EXPECT_TRUE(grid.IsClickableCell(2, 1));
    EXPECT_EQ(RGB(255, 0, 0), grid.GetFrameColour(2, 1).value_or(0));
    EXPECT_EQ(1, grid.GetCellProductStatus(2, 1));
    ASSERT_TRUE(grid.DeleteRow(1)); // "b" goes: "a" is row 1 again
    EXPECT_TRUE(grid.IsClickableCell(1, 1));
    EXPECT_EQ(L"a", grid.GetItemText(1, 2));
    ASSERT_TRUE(grid.DeleteNonFixedRows());
    EXPECT_FALSE(grid.IsClickableCell(1, 1)) << "a new first row starts plain";
    AddTop(L"c");
    EXPECT_FALSE(grid.IsClickableCell(1, 1));
}

TEST_F(GridCtrl2Test, RowsTakeTheTipRangesAndTheirNewText)
{
    grid.AddCellTipRange({TRUE, 1, 1, -1, 1, L"close"});
    AddTop(L"a");
    ASSERT_EQ(1u, grid.CellTipRanges().size());
    grid.SetCellTipRangeText(0, L"close at once");
    EXPECT_EQ(L"close at once", grid.CellTipRanges()[0].text);
}

TEST_F(GridCtrl2Test, AClickOnAClickableCellReportsTheCellAction)
{
    const int row = AddTop(L"a");
    grid.SetItemUserData(row, 1, {WgtDll::CGridCtrl2::kClickableKind, 0});
    const std::vector<UINT>& codes = owner.codes;
    for (const int column : {0, 1}) {
        CRect cell;
        ASSERT_TRUE(grid.GetCellRect(row, column, &cell));
        const LPARAM at = MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y);
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        grid.SendMessage(WM_LBUTTONUP, 0, at);
    }
    const auto actions = std::count(codes.begin(), codes.end(), WgtDll::CGridCtrl2::kCellActionCode);
    EXPECT_EQ(1, actions) << "only the clickable cell";
    EXPECT_EQ(WgtDll::CGridCtrl2::kCellActionCode, codes.back());
    EXPECT_EQ(std::make_pair(row, 1), owner.cells.back());
}

// A column keeps room for the text it was told it will show, whichever sizing runs: it is as wide
// as that text needs while its cells are empty, and its own wider text still wins.
TEST_F(GridCtrl2Test, AColumnKeepsRoomForItsWidestTextWheneverItIsSized)
{
    AddTop(L"1");
    grid.AutoSizeColumns();
    const int empty = grid.GetColumnWidth(1);
    grid.SetItemText(1, 1, L"1888.88");
    grid.AutoSizeColumns();
    const int filled = grid.GetColumnWidth(1);
    ASSERT_GT(filled, empty);
    grid.SetItemText(1, 1, L"");
    grid.SetColumnWidestText(1, L"8888.88");
    grid.AutoSizeColumns();
    EXPECT_GE(grid.GetColumnWidth(1), filled) << "room for the price before it comes";
    grid.AutoSizeColumn(1, GVS_BOTH, FALSE);
    EXPECT_GE(grid.GetColumnWidth(1), filled) << "a single column's sizing keeps it too";
    EXPECT_EQ(CString(), grid.GetItemText(1, 1)) << "the cell keeps its own text";
    grid.SetItemText(1, 1, L"88888888.88");
    grid.AutoSizeColumns();
    EXPECT_GT(grid.GetColumnWidth(1), filled);
    grid.SetColumnWidestText(1, L"");
    grid.SetItemText(1, 1, L"");
    grid.AutoSizeColumns();
    EXPECT_EQ(empty, grid.GetColumnWidth(1));
}

// A 9 x 10 picture of one colour.
std::unique_ptr<CBitmap> Picture(QColor colour)
{
    const std::vector<std::uint32_t> bits(9 * 10, colour.rgba());
    auto picture = std::make_unique<CBitmap>();
    picture->CreateBitmap(9, 10, 1, 32, bits.data());
    return picture;
}

// How many pixels of the colour the grid's picture holds inside the rectangle.
int PixelsOf(const QImage& picture, const CRect& rect, QColor colour)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += picture.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// The product status picks the picture a cell draws at its left (the left one while on, the right
// one while off); the picture under the mouse shows only while the mouse is on its cell; the column
// keeps room for the pictures.
TEST_F(GridCtrl2Test, TheProductStatusPicksTheCellsPictureAndTheThirdShowsUnderTheMouse)
{
    const QColor upColour(10, 200, 30), downColour(200, 10, 30), editColour(20, 30, 220);
    const auto up = Picture(upColour);
    const auto down = Picture(downColour);
    const auto edit = Picture(editColour);
    const int row = AddTop(L"1");
    grid.SetItemText(row, 1, L"1888.88");
    grid.AutoSizeColumns();
    const int plain = grid.GetColumnWidth(1);
    grid.SetCellTextLeftRightImage(row, 1, up.get(), down.get(), edit.get());
    grid.SetCellMouseMoveShowPic(row, 1, TRUE);
    grid.AutoSizeColumns();
    EXPECT_GE(grid.GetColumnWidth(1), plain + 9) << "room for the picture beside the text";
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, 1, &cell));
    const auto shown = [&] {
        grid.Invalidate(FALSE);
        return pxr9::gui::GrabWindow(grid).convertToFormat(QImage::Format_RGB32);
    };
    grid.SetCellProductStatusEnable(row, 1, TRUE);
    EXPECT_EQ(up.get(), grid.GetShownCellImage(row, 1));
    QImage picture = shown();
    EXPECT_GT(PixelsOf(picture, cell, upColour), 60);
    EXPECT_EQ(0, PixelsOf(picture, cell, downColour));
    grid.SetCellProductStatusEnable(row, 1, FALSE);
    picture = shown();
    EXPECT_EQ(0, PixelsOf(picture, cell, upColour));
    EXPECT_GT(PixelsOf(picture, cell, downColour), 60);
    EXPECT_EQ(0, PixelsOf(picture, cell, editColour)) << "the third picture waits for the mouse";
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
    EXPECT_GT(PixelsOf(shown(), cell, editColour), 60);
    // The pictures move with their row.
    AddTop(L"2");
    EXPECT_EQ(down.get(), grid.GetShownCellImage(2, 1));
    EXPECT_EQ(nullptr, grid.GetShownCellImage(1, 1));
}

// A long list scrolled to its middle: every row in view, the one cut by the bottom edge too, draws
// its picture, and the header's picture stays; rows scrolled out draw none over the header.
TEST_F(GridCtrl2Test, EveryRowInViewOfAScrolledListDrawsItsPicture)
{
    const QColor rowColour(10, 200, 30), titleColour(200, 10, 30);
    const auto rowPicture = Picture(rowColour);
    const auto titlePicture = Picture(titleColour);
    for (int id = 60; id > 0; --id) {
        const int row = AddTop(std::to_wstring(id).c_str());
        grid.SetItemText(row, 1, L"1888.88");
        grid.SetCellTextLeftRightImage(row, 1, rowPicture.get(), rowPicture.get(), nullptr);
    }
    grid.SetItemText(0, 1, L"Price");
    grid.SetCellTextLeftRightImage(0, 1, titlePicture.get(), titlePicture.get(), nullptr);
    grid.AutoSizeColumns();
    grid.EnsureVisible(40, 1);
    const CGridCellRange inView = grid.GetVisibleNonFixedCellRange();
    ASSERT_GT(inView.GetMinRow(), 20) << "the list is scrolled";
    ASSERT_LT(inView.GetMaxRow(), 60) << "rows below the view remain";
    grid.Invalidate(FALSE);
    const QImage picture = pxr9::gui::GrabWindow(grid).convertToFormat(QImage::Format_RGB32);
    CRect client;
    grid.GetClientRect(&client);
    for (int row = inView.GetMinRow(); row <= inView.GetMaxRow(); ++row) {
        CRect cell;
        ASSERT_TRUE(grid.GetCellRect(row, 1, &cell)) << "row " << row;
        cell.bottom = std::min(cell.bottom, client.bottom);
        EXPECT_GT(PixelsOf(picture, cell, rowColour), 0) << "row " << row;
    }
    CRect title;
    ASSERT_TRUE(grid.GetCellRect(0, 1, &title));
    EXPECT_GT(PixelsOf(picture, title, titleColour), 60);
    EXPECT_EQ(0, PixelsOf(picture, title, rowColour));
}

// A cell's image-list picture (a row's check box) is kept and read back; an edited cell is reported
// to the owner with its row and column.
TEST_F(GridCtrl2Test, ItemImagesAreKeptAndAnEditedCellIsReportedToTheOwner)
{
    const int row = AddTop(L"1");
    EXPECT_TRUE(grid.SetItemImage(row, 0, 3));
    EXPECT_EQ(3, grid.GetItemImage(row, 0));
    EXPECT_FALSE(grid.SetItemImage(99, 0, 3));
    EXPECT_EQ(-1, grid.GetItemImage(99, 0));

    grid.OnEndEditCell(row, 1, L"12");
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(1u, owner.edited.size());
    EXPECT_EQ(row, owner.edited[0].row);
    EXPECT_EQ(1, owner.edited[0].column);
}

} // namespace
