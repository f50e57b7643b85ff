#pragma once
// CMenuBarWnd: the frame's menu bar inside the title bar. It paints the top-level items of the
// main menu in one row in the title bar's colours, highlights the item under the mouse and, on a
// press, shows that item's popup below it; the chosen command goes to the owner window as
// WM_COMMAND. The menu belongs to the frame; the bar only reads it. UI thread only.

#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

#include <vector>

class CMenu;

namespace pxr9::app {

struct MenuBarSkin;

class CMenuBarWnd final : public CWnd
{
public:
    static constexpr int kItemPadding = 10; // pixels left and right of an item's text

    // A child of the parent; commands go to `owner`.
    BOOL CreateBar(CWnd* parent, CWnd* owner, UINT id);
    // The menu whose top row the bar shows (null: none); recomputes the items and repaints.
    void SetBarMenu(CMenu* menu);
    // The width of all items together (0 without a menu).
    [[nodiscard]] int GetMenuWidth() const;
    // The item at a client point; -1 when none.
    [[nodiscard]] int HitTestItem(CPoint point) const;
    // Shows the popup of the item below it (the keyboard-free form of a click).
    void OpenItem(int index);
    // The skin the bar paints with (null: the theme's colours); repaints.
    void SetSkin(const MenuBarSkin* skin);
    [[nodiscard]] const MenuBarSkin* Skin() const { return m_skin; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

private:
    void Relayout();

    CMenu* m_menu = nullptr;
    CWnd* m_owner = nullptr;
    const MenuBarSkin* m_skin = nullptr;
    CFont m_font;
    std::vector<CRect> m_itemRects; // one per top-level item, in client coordinates
    int m_hotItem = -1;
};

} // namespace pxr9::app
