#include "ui/CustomListCtrl.h"

#include "platform/gui/DC.h"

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
    COLORREF text = kEvenText;
    COLORREF fill = kEvenFill;
    if (highlighted) {
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        fill = GetSysColor(COLOR_HIGHLIGHT);
    } else if (row % 2 == 1) {
        text = kOddText;
        fill = kOddFill;
    }
    dc->SetTextColor(text);
    dc->SetBkColor(fill);
    dc->FillSolidRect(&lpDrawItemStruct->rcItem, fill);

    if ((lpDrawItemStruct->itemAction & ODA_DRAWENTIRE) == 0) {
        return;
    }
    for (int column = 0; column < kDrawnColumns; ++column) {
        CRect icon;
        CRect label;
        if (!GetSubItemRect(row, column, LVIR_ICON, icon) || !GetSubItemRect(row, column, LVIR_LABEL, label)) {
            continue;
        }
        label.right -= 1;
        dc->DrawText(GetItemText(row, column), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}
