/*
 * Paints the list's rows one at a time as the window system asks for them. The parity of the row
 * index picks a text and fill pair, the system highlight colours replace that pair on a selected
 * row that should show its selection, and the column texts go on top. The colours are worked out
 * again on each draw, so a change of theme shows at the next repaint.
 */
#include "ui/CustomListCtrl.h"

#include "foundation/ColorManager.h"
#include "foundation/ReadableColour.h"
#include "platform/gui/DC.h"
#include "ui/TradeSkin.h"

CCustomListCtrl::RowColours CCustomListCtrl::ParityColours(bool odd)
{
    const COLORREF text = odd ? kOddText : kEvenText;
    COLORREF fill = odd ? kOddFill : kEvenFill;
    // Only the fill depends on the theme; the text starts from the same hue in both and is then
    // fitted to the chosen fill.
    if (!CColorManager::GetInstance()->IsLightTheme()) {
        const SkinFramePalette& frame = CurrentSkinFramePalette();
        fill = odd ? frame.body : frame.disabledEditFill;
    }
    // The odd rows' blue has under 3:1 on its own grey: each text keeps its hue at a readable lightness.
    return {pxr9::foundation::ReadableOn(text, fill), fill};
}

void CCustomListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (dc == nullptr) {
        return;
    }
    const int row = static_cast<int>(lpDrawItemStruct->itemID);
    const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED);
    const bool showsSelection = GetFocus() == this || (GetStyle() & LVS_SHOWSELALWAYS) != 0;
    const bool highlighted = (state & LVIS_SELECTED) != 0 && showsSelection;

    dc->SetBkMode(TRANSPARENT);
    const RowColours parity = ParityColours(row % 2 == 1);
    const COLORREF text = highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : parity.text;
    const COLORREF fill = highlighted ? GetSysColor(COLOR_HIGHLIGHT) : parity.fill;
    dc->SetTextColor(text);
    dc->SetBkColor(fill);
    dc->FillSolidRect(&lpDrawItemStruct->rcItem, fill);

    if ((lpDrawItemStruct->itemAction & ODA_DRAWENTIRE) == 0) {
        return;
    }
    for (int column = 0; column < kDrawnColumns; ++column) {
        CRect icon;
        CRect label;
        // A column without rectangles is passed over, and the later ones are still tried.
        if (!GetSubItemRect(row, column, LVIR_ICON, icon) || !GetSubItemRect(row, column, LVIR_LABEL, label)) {
            continue;
        }
        label.right -= 1;
        dc->DrawText(GetItemText(row, column), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}
