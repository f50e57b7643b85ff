#pragma once
// CPngMenu: a pop-up menu whose items the program draws itself (owner-drawn): a frame, an icon
// column (white and light grey in the light theme, the skinned frames' colours in the dark one) with a PNG icon per
// item, 20-pixel text, a highlight for the selected item and thin lines between items. The menu owns its item records,
// their icons and the menus of its pop-up items; all of them go with DestroyMenu or the menu itself. The owner builds
// one for each display: AddItem per entry (or LoadFromMenu), marks the first and last item, sets the icons, tracks it,
// and answers the owner window's WM_MEASUREITEM (setting each item's size) before handing the record to MeasureItem.

#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/Menu.h"

#include <memory>
#include <vector>

class CPngMenu;

struct tagPNGMENUITEM
{
    static constexpr int kCommand = 0;
    static constexpr int kSeparator = 1;
    static constexpr int kPopup = 2;

    CString strText;
    UINT_PTR nID = 0;                // the command id; for a pop-up item the handle of the menu it came from
    std::unique_ptr<CBitmap> pImage; // the icon, set by the owner
    int nType = kCommand;
    BOOL bChecked = FALSE;
    BOOL bEnabled = TRUE;
    std::unique_ptr<CPngMenu> pSubMenu; // a pop-up item's menu
};

class CPngMenu : public CMenu
{
public:
    static constexpr int kSeparatorWidth = 16;
    static constexpr int kSeparatorHeight = 2;

    CPngMenu();
    ~CPngMenu() override;

    // Inserts an item at a position (only MF_BYPOSITION is handled; FALSE otherwise): a separator
    // (MF_SEPARATOR), a pop-up item built from the sub-menu handle (MF_POPUP; that menu is copied
    // and destroyed), or a command item. FALSE, with nothing added, when the menu refuses it.
    BOOL AddItem(UINT nPosition, UINT nFlags, UINT_PTR nIDOrMenu, LPCTSTR lpszText);
    // Replaces this menu by a copy of the given one (items in order, sub-menus as PNG menus) and
    // destroys the given menu. Copying stops at the first item that fails.
    BOOL LoadFromMenu(HMENU hMenu);
    // A separator gets 16 x 2; other items keep the size the owner set, widened when their text
    // needs more room.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Frees the items and destroys the menu.
    BOOL DestroyMenu();

    [[nodiscard]] int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The item at a position; null outside the menu.
    [[nodiscard]] tagPNGMENUITEM* GetItem(int position) const;

    // Marked by the owner: the frame's top is drawn on the first item, its bottom on the last.
    tagPNGMENUITEM* m_pFirstItem = nullptr;
    tagPNGMENUITEM* m_pLastItem = nullptr;
    tagPNGMENUITEM* m_pLastPopupItem = nullptr; // the pop-up item added last
    // Drawn over the icon of checked items when both are set.
    CString m_strCheckImageName;
    std::unique_ptr<CBitmap> m_pCheckImage;

private:
    [[nodiscard]] bool Owns(const tagPNGMENUITEM* item) const;
    void DrawFrame(CDC& dc, const CRect& item, const tagPNGMENUITEM& record, COLORREF colour) const;

    std::vector<std::unique_ptr<tagPNGMENUITEM>> m_items; // in menu-position order
    CFont m_font;
};
