#pragma once
// CCustomListCtrl: an owner-drawn report list (create it with LVS_OWNERDRAWFIXED) whose rows
// alternate between two colour pairs by index (the fills below in the light theme, the skinned
// frames' fills in the dark one; the text hues below at a lightness that reads on the fill), with the system highlight
// on a selected row while the list has the focus or shows its selection always. It draws the texts of its first five
// columns itself.

#include "platform/gui/ListCtrl.h"

class CCustomListCtrl : public CListCtrl
{
public:
    static constexpr int kDrawnColumns = 5;
    static constexpr COLORREF kOddText = RGB(0, 128, 255);
    static constexpr COLORREF kOddFill = RGB(227, 227, 227);
    static constexpr COLORREF kEvenText = RGB(128, 15, 12);
    static constexpr COLORREF kEvenFill = RGB(227, 241, 238);

    struct RowColours
    {
        COLORREF text;
        COLORREF fill;
    };
    // The even (first) or odd row's colours in the colour manager's current theme.
    [[nodiscard]] static RowColours ParityColours(bool odd);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};
