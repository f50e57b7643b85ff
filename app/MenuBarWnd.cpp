/*
 * Shows a menu's top level as a row of titles and opens the popup of the title pressed. Relayout
 * measures one rectangle per menu item, and painting, hit testing and opening use a rectangle's
 * index as the menu position. The bar keeps only a pointer to the menu, so after items are added,
 * removed or renamed SetBarMenu has to be called again to bring the rectangles back in step.
 */
#include "app/MenuBarWnd.h"

#include "app/MenuBarSkins.h"
#include "app/ShellColors.h"

#include "platform/gui/ClientDC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"

namespace pxr9::app {

BOOL CMenuBarWnd::CreateBar(CWnd* parent, CWnd* owner, UINT id)
{
    m_owner = owner;
    if (m_font.GetSafeHandle() == nullptr)
        m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"微软雅黑");
    return Create(nullptr, L"MenuBar", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent, id);
}

void CMenuBarWnd::SetBarMenu(CMenu* menu)
{
    m_menu = menu;
    // The old index could point at a different title in the new menu.
    m_hotItem = -1;
    Relayout();
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CMenuBarWnd::Relayout()
{
    // Cleared before the early return, so without a menu or window the width is 0 and hit tests
    // find nothing.
    m_itemRects.clear();
    if (m_menu == nullptr || GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&m_font);
    CRect client;
    GetClientRect(&client);
    int left = 0;
    for (int i = 0; i < m_menu->GetMenuItemCount(); ++i) {
        CString text;
        m_menu->GetMenuString(i, text, MF_BYPOSITION);
        text.Remove(L'&');
        const int width = dc.GetTextExtent(text).cx + 2 * kItemPadding;
        // Neighbours share an edge: a first item 60 wide covers x 0 to 59, and x 60 hits the
        // second, since PtInRect leaves out the right edge.
        m_itemRects.emplace_back(left, 0, left + width, client.Height());
        left += width;
    }
    dc.SelectObject(oldFont);
}

int CMenuBarWnd::GetMenuWidth() const
{
    return m_itemRects.empty() ? 0 : m_itemRects.back().right;
}

int CMenuBarWnd::HitTestItem(CPoint point) const
{
    for (std::size_t i = 0; i < m_itemRects.size(); ++i)
        if (m_itemRects[i].PtInRect(point))
            return static_cast<int>(i);
    return -1;
}

void CMenuBarWnd::OpenItem(int index)
{
    if (m_menu == nullptr || index < 0 || index >= static_cast<int>(m_itemRects.size()))
        return;
    CMenu* popup = m_menu->GetSubMenu(index);
    if (popup == nullptr) {
        // A top-level command item runs at once.
        const UINT command = m_menu->GetMenuItemID(index);
        // Posted, so the command runs after the mouse handler has returned.
        if (command != 0 && m_owner != nullptr)
            m_owner->PostMessage(WM_COMMAND, command, 0);
        return;
    }
    CPoint corner(m_itemRects[static_cast<std::size_t>(index)].left,
                  m_itemRects[static_cast<std::size_t>(index)].bottom);
    // TrackPopupMenu takes screen coordinates; the popup hangs from the title's lower left corner.
    ClientToScreen(&corner);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, corner.x, corner.y, m_owner);
}

void CMenuBarWnd::SetSkin(const MenuBarSkin* skin)
{
    // The pointer is kept, so the skin must outlive its use here; null brings back the theme's
    // colours.
    m_skin = skin;
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

void CMenuBarWnd::OnPaint()
{
    CPaintDC paintDc(this);
    CRect client;
    GetClientRect(&client);
    // Item heights follow the bar's height, which the title bar sets after creation.
    if (!m_itemRects.empty() && m_itemRects.front().Height() != client.Height())
        Relayout();
    CMemDCLy dc(&paintDc, client);
    dc.FillSolidRect(&client, m_skin != nullptr ? m_skin->band : GetShellColor(ShellColor::TitleBar));
    if (m_menu == nullptr)
        return;
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_skin != nullptr ? m_skin->text : GetShellColor(ShellColor::TitleText));
    for (std::size_t i = 0; i < m_itemRects.size(); ++i) {
        CRect item = m_itemRects[i];
        if (static_cast<int>(i) == m_hotItem)
            dc.FillSolidRect(&item, m_skin != nullptr ? m_skin->hover : GetShellColor(ShellColor::MenuHover));
        CString text;
        m_menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        text.Remove(L'&');
        dc.DrawText(text, &item, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectObject(oldFont);
}

void CMenuBarWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    OpenItem(HitTestItem(point));
}

void CMenuBarWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    const int item = HitTestItem(point);
    // Leave tracking ends once it has fired. Leaving resets the hot item to -1, so coming back
    // onto a title counts as a change and asks for it again.
    if (item != m_hotItem) {
        m_hotItem = item;
        Invalidate(FALSE);
        TrackMouseEvent(TME_LEAVE);
    }
}

void CMenuBarWnd::OnMouseLeave()
{
    if (m_hotItem != -1) {
        m_hotItem = -1;
        Invalidate(FALSE);
    }
}

} // namespace pxr9::app
