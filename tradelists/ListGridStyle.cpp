/*
 * Applies row looks, texts and colours to a list's grid, touching a cell only where something
 * differs. The cell setters compare with what the grid holds before writing, so a refresh with
 * unchanged data causes no redraw. A signed amount's colour comes from the quote theme, is shifted
 * by ReadableOnRows until it contrasts with both row backgrounds, and is then remembered in a
 * static map. RestyleRows resets text colours, so callers have to colour their cells after it.
 */
#include "tradelists/ListGridStyle.h"

#include "quotes/logic/QuoteHelpers.h"
#include "quotes/logic/QuoteTheme.h"
#include "ui/GridCtrl2.h"
#include "ui/LangPublic.h"
#include "ui/TradeGridSkin.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <tuple>

namespace pxr9::tradelists {

void RestyleRows(WgtDll::CGridCtrl2& grid)
{
    ApplyTradeGridRowColours(&grid, -1);
    // Row 0 is the heading and keeps its own height.
    for (int row = 1; row < grid.GetRowCount(); ++row)
        grid.SetRowHeight(row, kTradeGridRowHeight);
}

namespace {

constexpr double kReadableContrast = 4.5; // text against its background, as accessibility asks
constexpr int kBlendSteps = 20;

// The relative luminance of a colour as the web's accessibility guidelines define it.
double Luminance(COLORREF colour)
{
    // Channels are made linear before weighting. The weights add up to 1, so black gives 0 and
    // white gives 1.
    const auto channel = [](int value) {
        const double share = value / 255.0;
        return share <= 0.03928 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(colour)) + 0.7152 * channel(GetGValue(colour)) +
           0.0722 * channel(GetBValue(colour));
}

double Contrast(COLORREF a, COLORREF b)
{
    // Sorting the two luminances makes the order of the arguments irrelevant. The result runs from
    // 1 for equal colours to 1.05 / 0.05 = 21 for black on white, and the 0.05 keeps the divisor
    // above zero.
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

COLORREF Blend(COLORREF from, COLORREF to, double share)
{
    // The share must stay within 0 to 1, which keeps the result between the two channel values and
    // the cast to BYTE from wrapping. A channel going from 200 to 0 with a share of 0.05 becomes
    // 190.
    const auto mix = [share](int a, int b) { return static_cast<BYTE>(std::lround(a + (b - a) * share)); };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

// The colour, darkened on a light theme or lightened on a dark one just enough that text in it
// reads on both row backgrounds of the lists.
COLORREF ReadableOnRows(COLORREF colour, const pxr9::quotes::QuoteTheme& theme)
{
    // Dark or light is judged from the background's luminance, so a changed palette needs no
    // separate flag here.
    const bool darkRows = Luminance(theme.background) < 0.5;
    const COLORREF towards = darkRows ? RGB(255, 255, 255) : RGB(0, 0, 0);
    // Step 0 is the colour itself, so one that is already readable comes back unchanged. Each
    // further step moves 5 % towards white or black, and the first candidate that passes on both
    // backgrounds is the smallest sufficient change.
    for (int step = 0; step <= kBlendSteps; ++step) {
        const COLORREF candidate = Blend(colour, towards, static_cast<double>(step) / kBlendSteps);
        if (Contrast(candidate, theme.background) >= kReadableContrast &&
            Contrast(candidate, theme.alternateBackground) >= kReadableContrast)
            return candidate;
    }
    // Reached when even pure white or black misses the ratio on one of the backgrounds; it is
    // still the far end of the blend.
    return towards;
}

} // namespace

COLORREF SignedColour(double value)
{
    const pxr9::quotes::QuoteTheme theme = pxr9::quotes::CurrentQuoteTheme();
    const COLORREF colour = pxr9::quotes::GetRiseFallColor(value);
    // The lists colour hundreds of cells per quote burst with a handful of colours: the last
    // answers are kept (UI thread only).
    static std::map<std::tuple<COLORREF, COLORREF, COLORREF>, COLORREF> readable;
    // Both backgrounds are part of the key, so after a theme change the colours are worked out
    // anew and not taken from the old theme.
    const auto key = std::tuple{colour, theme.background, theme.alternateBackground};
    auto found = readable.find(key);
    if (found == readable.end())
        found = readable.emplace(key, ReadableOnRows(colour, theme)).first;
    return found->second;
}

double CellNumber(const WgtDll::CGridCtrl2& grid, int row, int column)
{
    const CString text = grid.GetItemText(row, column);
    if (text.IsEmpty())
        return 0;
    // wcstod stops at the first character it cannot read: "12.50 x" gives 12.5, and "---" gives 0
    // because no number starts there.
    return std::wcstod(text.GetString(), nullptr);
}

void ColourCellBySign(WgtDll::CGridCtrl2& grid, int row, int column)
{
    const double value = CellNumber(grid, row, column);
    // Reduced to -1, 0 or 1, so that the size of the amount has no influence on the colour: 0.01
    // is coloured like 500.
    const double sign = value > 0 ? 1 : (value < 0 ? -1 : 0);
    SetCellColour(grid, row, column, SignedColour(sign));
}

CString ListText(int textId)
{
    return textId == 0 ? CString() : LoadLangText(static_cast<UINT>(textId));
}

bool SetCellText(WgtDll::CGridCtrl2& grid, int row, int column, const CString& text)
{
    const CGridCellBase* cell = grid.GetCell(row, column);
    // False covers both a missing cell and an unchanged text, so callers cannot take it as proof
    // that the cell exists.
    if (cell == nullptr || text == cell->GetText())
        return false;
    grid.SetItemText(row, column, text);
    grid.InvalidateCellRect(row, column);
    return true;
}

bool SetCellTextAndColour(WgtDll::CGridCtrl2& grid, int row, int column, const CString& text, COLORREF colour)
{
    const CGridCellBase* cell = grid.GetCell(row, column);
    if (cell == nullptr)
        return false;
    // Both comparisons come before either write, so the result and the single redraw reflect the
    // state the cell had on entry.
    const bool newText = text != cell->GetText();
    const bool newColour = grid.GetItemFgColour(row, column) != colour;
    if (newText)
        grid.SetItemText(row, column, text);
    if (newColour)
        grid.SetItemFgColour(row, column, colour);
    if (newText || newColour)
        grid.InvalidateCellRect(row, column);
    return newText || newColour;
}

bool SetCellColour(WgtDll::CGridCtrl2& grid, int row, int column, COLORREF colour)
{
    if (grid.GetItemFgColour(row, column) == colour)
        return false;
    grid.SetItemFgColour(row, column, colour);
    grid.InvalidateCellRect(row, column);
    return true;
}

} // namespace pxr9::tradelists
