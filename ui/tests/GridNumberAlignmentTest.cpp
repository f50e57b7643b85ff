// Numbers in list grids stand right-aligned inside the cell margin, with their titles over them;
// words stay where their format puts them.

#include "ui/GridCell.h"
#include "ui/GridCtrl.h"
#include "ui/NumericText.h"
#include "ui/tests/GridTestSupport.h"

#include "platform/core/Utf16Field.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace {

using pxr9::ui::IsNumberText;
using pxr9::ui::testing::GridOwnerWnd;

// InkEnds treats these two colours as empty, so every part of a cell that is not text has to be
// painted in one of them.
constexpr COLORREF kBack = RGB(255, 255, 255);
constexpr COLORREF kLine = RGB(200, 200, 200);

// Signs, grouping commas, a percent sign and outer blanks are accepted around digits. A sign or
// percent sign alone, a leading comma, a second point, a time and an empty text are not numbers.
TEST(IsNumberText, AcceptsTheNumbersListsShowAndNothingElse)
{
    const struct
    {
        const wchar_t* text;
        bool number;
    } cases[] = {
        {L"2345.67", true}, {L"-0.214", true}, {L"+236.50", true}, {L"1,234,567.5", true}, {L"0.35%", true},
        {L" 18230 ", true}, {L"", false},      {L"-", false},      {L"XAUUSD", false},     {L"10:31:02", false},
        {L"1.2.3", false},  {L",123", false},  {L"12a", false},    {L"%", false},          {L"伦敦金", false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(IsNumberText(each.text), each.number) << QString::fromWCharArray(each.text).toStdString();
    }
}

class GridNumberAlignmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 400, 200)));
        ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 400, 200)));
        grid.SetDefaultCellType<CGridCell>();
        grid.SetGridLines(GVL_BOTH);
        grid.SetGridLineColor(kLine);
        grid.SetGridLineColor2(kLine);
        grid.SetBkColor(kBack);
        LOGFONT font{};
        font.lfHeight = -13;
        // Without antialiasing the glyphs have hard edges. Blended edge pixels would differ from
        // the background, count as ink and blur the measured ends.
        font.lfQuality = NONANTIALIASED_QUALITY;
        pxr9::core::SetFaceName(font, L"Arial");
        // The header row and the body have separate default cells. Both get the same font and
        // white background, so titles compare with numbers and the header's own colour is not
        // measured as ink.
        for (const BOOL fixedRow : {FALSE, TRUE}) {
            CGridDefaultCell* cell = grid.GetDefaultCell(fixedRow, FALSE);
            cell->SetFont(&font);
            cell->SetBackClr(kBack);
            cell->SetTextClr(RGB(0, 0, 0));
        }
        grid.SetColumnCount(3);
        grid.SetRowCount(3);
        grid.SetFixedRowCount(1);
        const wchar_t* const rows[3][3] = {
            {L"Code", L"Last", L"Change"}, {L"XAUUSD", L"2345.67", L"0.35%"}, {L"XAGUSD", L"29.8", L"-1.20%"}};
        for (int row = 0; row < 3; ++row) {
            grid.SetRowHeight(row, 24);
            for (int col = 0; col < 3; ++col) {
                grid.SetColumnWidth(col, 110);
                grid.SetItemText(row, col, rows[row][col]);
            }
        }
    }

    // The left and right ends of the ink (not background, not grid line) inside a cell.
    std::pair<int, int> InkEnds(int row, int col)
    {
        // Pending paint work has to be done before the grab, or the picture would show the grid as
        // it was before the last change.
        pxr9::gui::MessagePump::ProcessPending();
        const QImage picture = pxr9::gui::GrabWindow(grid);
        CRect cell;
        grid.GetCellRect(row, col, &cell);
        // The ends start crossed over, so the first ink pixel sets both. A cell without ink
        // returns its right edge as left and its left edge as right.
        int left = cell.right;
        int right = cell.left;
        // Leaves out one pixel on each side, which keeps the cell's border out of the scan.
        for (int y = cell.top + 1; y < cell.bottom - 1; ++y) {
            for (int x = cell.left + 1; x < cell.right - 1; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                const COLORREF colour = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
                if (colour != kBack && colour != kLine) {
                    left = std::min(left, x);
                    // One past the last ink pixel, which makes it comparable with cell.right, also
                    // an exclusive edge.
                    right = std::max(right, x + 1);
                }
            }
        }
        return {left, right};
    }

    GridOwnerWnd owner;
    CGridCtrl grid;
};

TEST_F(GridNumberAlignmentTest, NumbersAndTheirTitlesStandRightInsideTheMargin)
{
    // Switched on after the cells are filled, so the alignment has to follow the texts already
    // there.
    grid.SetNumbersRightAligned(TRUE);
    for (const int col : {1, 2}) {
        CRect cell;
        grid.GetCellRect(1, col, &cell);
        const int first = InkEnds(1, col).second;
        const int second = InkEnds(2, col).second;
        const int title = InkEnds(0, col).second;
        // The two numbers end in different glyphs, whose ink may stop a pixel apart even when the
        // texts are aligned alike.
        EXPECT_NEAR(first, second, 1) << col;
        EXPECT_NEAR(title, first, 2) << "the title stands over its numbers, column " << col;
        EXPECT_LE(first, cell.right - 2) << "padding before the line, column " << col;
        // The lower bound keeps the ink near the edge: with a margin of 3, it must end between 10
        // and 2 pixels before cell.right.
        EXPECT_GE(first, cell.right - 2 - 2 * static_cast<int>(grid.GetDefaultCell(FALSE, FALSE)->GetMargin()) - 2)
            << col;
    }
    // Column 0 holds codes such as XAUUSD, which are no numbers, so neither they nor their title
    // may move while the switch is on.
    CRect code;
    grid.GetCellRect(1, 0, &code);
    EXPECT_LT(InkEnds(1, 0).first, code.left + 10) << "words stay left";
    EXPECT_LT(InkEnds(0, 0).first, code.left + 10) << "a title over words stays left";
}

// SetNumbersRightAligned is not called here, so 2345.67 has to begin within 10 pixels of the
// cell's left edge, as a word does.
TEST_F(GridNumberAlignmentTest, GridsThatDoNotAlignNumbersKeepTheFormat)
{
    CRect cell;
    grid.GetCellRect(1, 1, &cell);
    EXPECT_LT(InkEnds(1, 1).first, cell.left + 10);
}

} // namespace
