#pragma once
// CKlineColorTreeCtrl: a tree control whose items carry their own text colour and font. The
// record of an item is set again on every insertion and never removed, as the tree reuses no
// handles. UI thread only.

#include "platform/gui/Font.h"
#include "platform/gui/TreeCtrl.h"

#include <unordered_map>

class CKlineColorTreeCtrl : public CTreeCtrl
{
public:
    // The look of one item: the colour (-1 keeps the tree's text colour) and a complete font,
    // whose empty face name stands for the tree's own font.
    struct Color_Font
    {
        COLORREF color = static_cast<COLORREF>(-1);
        LOGFONTW logfont{};
    };

    // Creates the tree on the system window colours in every theme: the items' own colours are
    // dark and are drawn on white.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Stores the item's font, keeping its stored colour (or -1).
    void SetItemFont(HTREEITEM hItem, const LOGFONTW& logfont);
    // Stores the item's colour, keeping its stored font (or the tree's own).
    void SetItemColor(HTREEITEM hItem, COLORREF color);
    // The stored record, or null when the item has none.
    [[nodiscard]] const Color_Font* FindColorFont(HTREEITEM hItem) const;

private:
    void ApplyLook(HTREEITEM hItem, const Color_Font& look);

    std::unordered_map<HTREEITEM, Color_Font> m_mapColorFont;
};
