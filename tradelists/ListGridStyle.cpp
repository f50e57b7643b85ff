#include "tradelists/ListGridStyle.h"

#include "quotes/logic/QuoteHelpers.h"
#include "ui/GridCtrl2.h"
#include "ui/LangPublic.h"
#include "ui/TradeGridSkin.h"

#include <cwchar>

namespace pxr9::tradelists {

void RestyleRows(WgtDll::CGridCtrl2& grid)
{
    ApplyTradeGridRowColours(&grid, -1);
    for (int row = 1; row < grid.GetRowCount(); ++row)
        grid.SetRowHeight(row, kTradeGridRowHeight);
}

COLORREF SignedColour(double value)
{
    return pxr9::quotes::GetRiseFallColor(value);
}

double CellNumber(const WgtDll::CGridCtrl2& grid, int row, int column)
{
    const CString text = grid.GetItemText(row, column);
    if (text.IsEmpty())
        return 0;
    return std::wcstod(text.GetString(), nullptr);
}

void ColourCellBySign(WgtDll::CGridCtrl2& grid, int row, int column)
{
    const double value = CellNumber(grid, row, column);
    const double sign = value > 0 ? 1 : (value < 0 ? -1 : 0);
    grid.SetItemFgColour(row, column, SignedColour(sign));
}

CString ListText(int textId)
{
    return textId == 0 ? CString() : LoadLangText(static_cast<UINT>(textId));
}

bool SetCellText(WgtDll::CGridCtrl2& grid, int row, int column, const CString& text)
{
    if (grid.GetItemText(row, column) == text)
        return false;
    grid.SetItemText(row, column, text);
    return true;
}

} // namespace pxr9::tradelists
