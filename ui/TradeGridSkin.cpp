/*
 * Sets up a grid as a read-only list and gives its cells the theme colours and, while the trade
 * skin is loaded, the trade list font. The two Init functions prepare and size the grid, write the
 * titles and then colour it; the Apply functions only recolour a grid that already has its rows.
 * Both ways end in FinishGrid, which must come last because it fits the columns to texts and fonts
 * already set. Colours are read from the colour manager at each call, so running an Apply function
 * after a theme change picks up the new ones.
 */
#include "ui/TradeGridSkin.h"

#include "foundation/ColorManager.h"
#include "foundation/RunLog.h"
#include "ui/GridCtrl.h"
#include "ui/LangPublic.h"
#include "ui/ThemeSlots.h"
#include "ui/TradeSkin.h"

#include <new>
#include <optional>

namespace {

namespace theme = pxr9::ui::theme;

constexpr int kTitleIdStep = 3;

COLORREF Theme(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

// The trade list font while the trade skin is loaded.
std::optional<LOGFONT> TradeListFont()
{
    TradeSkinResources* skin = GetTradeSkinResources();
    LOGFONT font{};
    if (skin == nullptr || skin->labelFont.GetLogFont(&font) == 0) {
        return std::nullopt;
    }
    return font;
}

// Sizes the grid; false (logged) when it cannot have that many rows or columns.
bool SizeGrid(CGridCtrl& grid, int rows, int columns)
{
    // The chain stops at the first call that fails, and running out of memory counts as a failure
    // too. The callers then return without writing titles or colours.
    try {
        if (grid.SetRowCount(rows) && grid.SetColumnCount(columns) && grid.SetFixedRowCount(1) &&
            grid.SetFixedColumnCount(0)) {
            return true;
        }
    } catch (const std::bad_alloc&) {
    }
    WriteRunLog(1, L"InitTradeGrid cannot size the grid to %d rows and %d columns", rows, columns);
    return false;
}

void PrepareGrid(CGridCtrl& grid)
{
    // A list the user reads: no sorting by the header, no title tips, no editing.
    grid.SetSortOnClick(FALSE);
    grid.EnableTitleTips(FALSE);
    grid.SetEditable(FALSE);
    grid.SetNumbersRightAligned(TRUE);
    grid.SetBkColor(Theme(theme::kGridBackground));
}

void SetTitle(CGridCtrl& grid, int column, int textId)
{
    GV_ITEM item;
    // The mask tells the grid that only the text of this item is filled in.
    item.mask = GVIF_TEXT;
    item.row = 0;
    item.col = column;
    item.strText = LoadLangText(static_cast<UINT>(textId));
    grid.SetItem(&item);
}

void ColourTitleRow(CGridCtrl& grid, const std::optional<LOGFONT>& font)
{
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
        grid.SetItemBkColour(0, column, Theme(theme::kGridHeaderBackground));
        grid.SetItemFgColour(0, column, Theme(theme::kGridHeaderText));
        if (font) {
            grid.SetItemFont(0, column, &*font);
        }
    }
}

void FinishGrid(CGridCtrl& grid)
{
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        grid.SetRowHeight(row, kTradeGridRowHeight);
    }
    grid.SetGridLineColor(Theme(theme::kGridLine));
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
        // GVS_BOTH measures title and data cells alike. The scroll bars are reset afterwards
        // because the new heights and widths change the scroll range.
        grid.AutoSizeColumn(column, GVS_BOTH, FALSE);
    }
    grid.ResetScrollBars();
    grid.Invalidate(FALSE);
}

} // namespace

void InitTradeGrid(CGridCtrl* grid, int rows, int columns, int firstTitleId)
{
    if (grid == nullptr) {
        return;
    }
    PrepareGrid(*grid);
    if (!SizeGrid(*grid, rows, columns)) {
        return;
    }
    for (int column = 0; column < columns; ++column) {
        // With a first id of 100, columns 0, 1 and 2 take the texts 100, 103 and 106.
        SetTitle(*grid, column, firstTitleId + kTitleIdStep * column);
    }
    const std::optional<LOGFONT> font = TradeListFont();
    ColourTitleRow(*grid, font);
    for (int row = 1; row < grid->GetRowCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            // Here the body rows all get the same fill and the highlighted text colour;
            // alternating fills come with ApplyTradeGridRowColours.
            grid->SetItemBkColour(row, column, Theme(theme::kGridRowBackground));
            grid->SetItemSelectedBkColour(row, column, Theme(theme::kGridSelectedBackground));
            grid->SetItemFgColour(row, column, Theme(theme::kGridHighlightedRowText));
            if (font) {
                grid->SetItemFont(row, column, &*font);
            }
        }
    }
    FinishGrid(*grid);
}

void InitTradeGridColumns(CGridCtrl* grid, const std::vector<int>& titleIds)
{
    if (grid == nullptr) {
        return;
    }
    PrepareGrid(*grid);
    // No body rows are asked for. The row 0 that SetTitle writes into depends on
    // SetFixedRowCount(1) in SizeGrid.
    if (!SizeGrid(*grid, 0, static_cast<int>(titleIds.size()))) {
        return;
    }
    for (std::size_t column = 0; column < titleIds.size(); ++column) {
        SetTitle(*grid, static_cast<int>(column), titleIds[column]);
    }
    // With only the title row present, this call just colours the titles and fits the columns.
    ApplyTradeGridRowColours(grid, -1);
}

void ApplyTradeGridColours(CGridCtrl* grid, bool keepColumnFour)
{
    // Columns count from 0, so 4 is the fifth one, and -1 matches no column.
    ApplyTradeGridRowColours(grid, keepColumnFour ? 4 : -1);
}

void ApplyTradeGridRowColours(CGridCtrl* grid, int keptColumn)
{
    if (grid == nullptr) {
        return;
    }
    grid->SetBkColor(Theme(theme::kGridBackground));
    const std::optional<LOGFONT> font = TradeListFont();
    ColourTitleRow(*grid, font);
    for (int row = 1; row < grid->GetRowCount(); ++row) {
        // Rows 1, 3 and 5 take the row fill, rows 2 and 4 the fill of the title row.
        const COLORREF fill = row % 2 == 1 ? Theme(theme::kGridRowBackground) : Theme(theme::kGridHeaderBackground);
        for (int column = 0; column < grid->GetColumnCount(); ++column) {
            grid->SetItemBkColour(row, column, fill);
            grid->SetItemSelectedBkColour(row, column, Theme(theme::kGridSelectedBackground));
            if (font) {
                grid->SetItemFont(row, column, &*font);
            }
            // A kept column still gets the fill, selection colour and font; only its text colour
            // is left alone.
            if (column != keptColumn) {
                grid->SetItemFgColour(row, column, Theme(theme::kGridRowText));
            }
        }
    }
    FinishGrid(*grid);
}
