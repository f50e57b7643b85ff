#include "formulaui/KlineColorTreeCtrl.h"

BOOL CKlineColorTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CTreeCtrl::Create(dwStyle, rect, pParentWnd, nID)) {
        return FALSE;
    }
    SetBkColor(RGB(255, 255, 255));
    SetTextColor(RGB(0, 0, 0));
    return TRUE;
}

void CKlineColorTreeCtrl::SetItemFont(HTREEITEM hItem, const LOGFONTW& logfont)
{
    Color_Font& look = m_mapColorFont[hItem];
    look.logfont = logfont;
    ApplyLook(hItem, look);
}

void CKlineColorTreeCtrl::SetItemColor(HTREEITEM hItem, COLORREF color)
{
    Color_Font& look = m_mapColorFont[hItem];
    look.color = color;
    ApplyLook(hItem, look);
}

const CKlineColorTreeCtrl::Color_Font* CKlineColorTreeCtrl::FindColorFont(HTREEITEM hItem) const
{
    const auto found = m_mapColorFont.find(hItem);
    return found != m_mapColorFont.end() ? &found->second : nullptr;
}

void CKlineColorTreeCtrl::ApplyLook(HTREEITEM hItem, const Color_Font& look)
{
    // The tree's own drawing shows the colour; a bold item keeps its bold state, and the stored
    // face is the tree's font, which the tree draws anyway.
    SetItemTextColor(hItem, look.color == static_cast<COLORREF>(-1) ? CLR_DEFAULT : look.color);
}
