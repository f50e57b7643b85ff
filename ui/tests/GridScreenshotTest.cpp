// Pictures of a quote-style grid in both themes, written beside the test program (in the build
// folder) for a person to look at: screenshots/grid-quote-dark.png and grid-quote-light.png.

#include "ui/GridCtrl.h"
#include "testsupport/SourceTree.h"
#include "ui/ThemeSlots.h"
#include "ui/tests/GridTestSupport.h"

#include "foundation/ColorManager.h"
#include "platform/gui/Screenshot.h"
#include "platform/core/Utf16Field.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pxr9::ui::testing::GridOwnerWnd;

// Slots of the trend text colour: a change of zero or more takes the first, a negative one the
// second.
constexpr int kRiseSlot = 162;
constexpr int kFallSlot = 163;

// One made-up row of the picture. The percentage, bid and ask are not kept here, because
// BuildQuoteGrid works them out from last and change.
struct Quote
{
    const wchar_t* code;
    const wchar_t* name;
    double last;
    double change;
    const wchar_t* time;
};

constexpr Quote kQuotes[] = {
    {L"XAUUSD", L"伦敦金", 2034.56, 12.34, L"10:31:02"},
    {L"XAGUSD", L"伦敦银", 23.118, -0.214, L"10:31:01"},
    {L"USDX", L"美元指数", 103.42, 0.18, L"10:30:58"},
    {L"DJ30", L"道琼斯", 37562.8, -121.5, L"10:31:02"},
    {L"HK50", L"恒生指数", 16543.0, 88.0, L"10:30:59"},
    {L"USDCNH", L"美元离岸人民币", 7.1623, -0.0042, L"10:31:00"},
    {L"UKOIL", L"布伦特原油", 78.35, 0.92, L"10:31:02"},
    {L"USOIL", L"美国原油", 73.12, 0.85, L"10:31:01"},
    {L"EURUSD", L"欧元美元", 1.0921, -0.0013, L"10:31:02"},
    {L"GBPUSD", L"英镑美元", 1.2702, 0.0021, L"10:30:57"},
};

// These three tables run in parallel by column. BuildQuoteGrid takes the column count from
// kHeaders alone, so a new header needs an entry at the same place in the other two, or the loop
// reads past their ends.
const wchar_t* const kHeaders[] = {L"代码", L"名称", L"最新", L"涨跌", L"涨跌幅", L"买价", L"卖价", L"时间"};
constexpr int kFieldIds[] = {2, 3, 5, 6, 7, 8, 9, 1};
constexpr int kWidths[] = {78, 120, 86, 76, 76, 86, 86, 80};

// The star in the format takes the precision from the int argument before the double:
// Number(23.118, 2) gives "23.12".
CString Number(double value, int decimals)
{
    CString text;
    text.Format(L"%.*f", decimals, value);
    return text;
}

// Styles the default cells, then sizes and fills the grid, then sorts it. The marks and the
// selection come after the sort, so their row numbers are places in the sorted grid and not
// indices of kQuotes.
void BuildQuoteGrid(CGridCtrl& grid, const CColorManager& colours)
{
    grid.SetDefaultCellType<CGridCell>();
    grid.SetGridLines(GVL_HORZ | GVL_VERT);
    grid.SetSortOnClick(TRUE);
    grid.SetListMode(TRUE);
    grid.SetNumbersRightAligned(TRUE);
    grid.SetSingleRowSelection(TRUE);
    grid.SetBkColor(colours.GetColor(pxr9::ui::theme::kGridBackground));
    grid.SetGridLineColor(colours.GetColor(pxr9::ui::theme::kGridLine));
    grid.SetGridLineColor2(colours.GetColor(pxr9::ui::theme::kGridLine));
    LOGFONT font{};
    // A negative height asks for characters 13 units tall; a positive one would count the internal
    // leading as well.
    font.lfHeight = -13;
    pxr9::core::SetFaceName(font, L"微软雅黑");
    // Visits all four default cells. Only fixedRow picks the colours, so a cell that is fixed by
    // column alone would look like an ordinary row.
    for (const BOOL fixedRow : {FALSE, TRUE}) {
        for (const BOOL fixedCol : {FALSE, TRUE}) {
            CGridDefaultCell* pDefault = grid.GetDefaultCell(fixedRow, fixedCol);
            pDefault->SetFont(&font);
            pDefault->SetBackClr(colours.GetColor(fixedRow ? pxr9::ui::theme::kGridHeaderBackground
                                                           : pxr9::ui::theme::kGridRowBackground));
            pDefault->SetTextClr(
                colours.GetColor(fixedRow ? pxr9::ui::theme::kGridHeaderText : pxr9::ui::theme::kGridRowText));
            pDefault->SetSelectedBackClr(colours.GetColor(pxr9::ui::theme::kGridSelectedBackground));
            // Right alignment suits the number columns; the header cells and the first two columns
            // get formats of their own below.
            pDefault->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    const int columns = static_cast<int>(std::size(kHeaders));
    grid.SetColumnCount(columns);
    grid.SetRowCount(1 + static_cast<int>(std::size(kQuotes)));
    grid.SetFixedRowCount(1);
    grid.SetKeyRow(0);
    for (int col = 0; col < columns; ++col) {
        grid.SetColumnWidth(col, kWidths[col]);
        grid.SetItemText(0, col, kHeaders[col]);
        grid.SetItemData(0, col, kFieldIds[col]);
        grid.GetCell(0, col)->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const COLORREF rise = colours.GetColor(kRiseSlot);
    const COLORREF fall = colours.GetColor(kFallSlot);
    for (int index = 0; index < static_cast<int>(std::size(kQuotes)); ++index) {
        const Quote& quote = kQuotes[index];
        const int row = index + 1;
        // Small prices need more places: 7.1623 stays "7.1623", while 103.42 is shown with two.
        // The price decides for the change too, so -0.214 on 23.118 reads "-0.21".
        const int decimals = quote.last < 10 ? 4 : 2;
        // An unchanged price counts as rising.
        const COLORREF trend = quote.change >= 0 ? rise : fall;
        // The percentage is taken of the price before the change: 2034.56 - 12.34 = 2022.22, and
        // 12.34 / 2022.22 * 100 shows as "0.61%".
        const double previous = quote.last - quote.change;
        grid.SetRowHeight(row, 26);
        grid.SetItemText(row, 0, quote.code);
        grid.SetItemText(row, 1, quote.name);
        grid.SetItemText(row, 2, Number(quote.last, decimals));
        grid.SetItemText(row, 3, Number(quote.change, decimals));
        grid.SetItemText(row, 4, Number(quote.change / previous * 100, 2) + L"%");
        // Bid and ask lie 0.02 percent either side of the last price: 103.42 gives "103.40" and
        // "103.44".
        grid.SetItemText(row, 5, Number(quote.last - 0.0002 * quote.last, decimals));
        grid.SetItemText(row, 6, Number(quote.last + 0.0002 * quote.last, decimals));
        grid.SetItemText(row, 7, quote.time);
        // Columns 2 to 6, from last price to ask, take the trend colour; code, name and time keep
        // the default text colour.
        for (int col = 2; col < 7; ++col) {
            grid.SetItemFgColour(row, col, trend);
        }
        for (int col = 0; col < 2; ++col) {
            grid.GetCell(row, col)->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    grid.SetRowHeight(0, 28);
    // The column that shows the sort arrow is in that order.
    grid.SetColumnSortType(4, GVSORT_FLOAT);
    // Column 4 has to be compared as numbers: -0.92 lies below -0.06, but by code unit "-0.06%"
    // would come before "-0.92%".
    grid.SortItems(4, TRUE);
    // A price that just changed flashes (its cell has a background of its own, so it erases).
    grid.GetCell(2, 2)->SetBackClr(colours.GetColor(pxr9::ui::theme::kGridRowBackground));
    grid.GetCell(2, 2)->SetMarkFill(TRUE);
    grid.GetCell(5, 0)->SetMarkColour(CGridCellBase::kMarkYellow);
    grid.SelectRow(4);
}

class GridScreenshotTest : public ::testing::TestWithParam<int>
{};

// Runs once per theme. The theme is switched before the grid is built because BuildQuoteGrid reads
// its colours from the current theme.
TEST_P(GridScreenshotTest, QuoteGridIsWrittenForAPersonToLookAt)
{
    const int theme = GetParam();
    CColorManager* colours = CColorManager::GetInstance();
    const int previousTheme = colours->GetTheme();
    colours->SetTheme(theme);
    GridOwnerWnd owner;
    ASSERT_TRUE(owner.Create(CRect(0, 0, 720, 260)));
    CGridCtrl grid;
    ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 720, 260)));
    BuildQuoteGrid(grid, *colours);
    // Paints at once instead of waiting for a message loop, so the grab below finds a finished
    // grid.
    grid.Invalidate();
    grid.UpdateWindow();
    const QImage picture = pxr9::gui::GrabWindow(owner);
    // Put back only after the grab, yet before the picture is checked, so a failure below does not
    // leave the tests that follow in this theme.
    colours->SetTheme(previousTheme);
    ASSERT_FALSE(picture.isNull());
    const char* name = theme == CColorManager::kLightTheme ? "grid-quote-light.png" : "grid-quote-dark.png";
    const std::filesystem::path file = pxr9::testing::PictureFolder() / name;
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
    // The header and the rows are painted in the theme's colours.
    const COLORREF header = colours->GetThemeColor(theme, pxr9::ui::theme::kGridHeaderBackground);
    // The borderless owner and the grid share an origin, so (40, 3) falls in the first header
    // cell, 78 wide and 28 high. It is above the vertically centred text, where only background is
    // expected.
    const QColor headerPixel = picture.pixelColor(40, 3);
    EXPECT_EQ(RGB(headerPixel.red(), headerPixel.green(), headerPixel.blue()), header);
}

INSTANTIATE_TEST_SUITE_P(Themes, GridScreenshotTest,
                         ::testing::Values(CColorManager::kDarkTheme, CColorManager::kLightTheme));

} // namespace
