/*
 * Stacks captions and icons into a child window and reports the chosen row to an owner window.
 * AddItem fixes each row's rectangle as it is appended, and HitTest and Draw both work from those
 * rectangles. ShowAt ties visibility to the input watch, starting it on show and ending it on
 * hide, and does nothing until m_pOwnerWnd is set. The process-wide g_watchingMenu names the menu
 * shown last, so an older menu's watch ignores what it receives. Enter and a mouse release both
 * hide the menu and then post m_nMessage with m_nHotItem.
 */
#include "ui/PopMenuWnd.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/skinned/MemDCLy.h"

#include <memory>

namespace {

// The one watched menu (process-wide, UI thread).
CPopMenuWnd* g_watchingMenu = nullptr;

constexpr int kIconIndent = 4;
constexpr int kCaptionGap = 5;

} // namespace

CPopMenuWnd::CPopMenuWnd() = default;

CPopMenuWnd::~CPopMenuWnd()
{
    // The watch's callback holds this pointer, and g_watchingMenu may hold it too, so both are
    // cleared before the object goes.
    StopWatching();
}

CPopMenuWnd* CPopMenuWnd::WatchingMenu()
{
    return g_watchingMenu;
}

BOOL CPopMenuWnd::Create(CWnd* pParentWnd, UINT nID)
{
    // The height of 4 is the two-pixel margin above and below an empty list. Without WS_VISIBLE
    // the window stays hidden until ShowAt.
    return CWnd::Create(nullptr, L"", WS_CHILD, CRect(0, 0, m_nWidth, 4), pParentWnd, nID);
}

void CPopMenuWnd::AddItem(const CString& caption, BOOL hasIcon, CBitmap* icon)
{
    const int n = static_cast<int>(m_items.size());
    Item item;
    item.caption = caption;
    // With the default sizes the third item (n = 2) gets top 2 * 26 + 2 = 54, bottom 80, left 2
    // and right 74. The rectangle is stored, so m_nItemHeight and m_nWidth must be set before the
    // first item is added.
    item.rect.SetRect(2, n * m_nItemHeight + 2, m_nWidth - 1, n * m_nItemHeight + 2 + m_nItemHeight);
    item.hasIcon = hasIcon != FALSE;
    item.icon = icon;
    m_items.push_back(item);
    // Three items of 26 give a height of 82, which leaves two pixels below the last row. This also
    // moves the window to (0, 0); ShowAt later sets the real position and keeps this size.
    MoveWindow(0, 0, m_nWidth, static_cast<int>(m_items.size()) * m_nItemHeight + 4);
    Invalidate();
}

void CPopMenuWnd::StartWatching()
{
    // Takes over from a menu that was shown earlier. Showing this menu again keeps the watch it
    // already has.
    g_watchingMenu = this;
    if (m_inputWatch == nullptr) {
        m_inputWatch =
            std::make_unique<pxr9::gui::ApplicationInputWatch>([this](const MSG& msg) { OnWatchedInput(msg); });
    }
}

void CPopMenuWnd::StopWatching()
{
    m_inputWatch.reset();
    // Another menu may have taken over since, and its claim must survive this one's hiding.
    if (g_watchingMenu == this) {
        g_watchingMenu = nullptr;
    }
}

void CPopMenuWnd::OnWatchedInput(const MSG& msg)
{
    if (g_watchingMenu != this) {
        return; // another menu was shown since
    }
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The message's pt is in screen coordinates, as are the window rectangle and m_rcExclude
        // it is tested against.
        OnOutsidePress(CPoint(msg.pt));
        break;
    case WM_ACTIVATEAPP:
        // A click outside the program.
        if (msg.wParam == FALSE) {
            ShowAt(FALSE, 0, 0);
        }
        break;
    case WM_KEYDOWN:
        if (msg.wParam == VK_RETURN || msg.wParam == VK_UP || msg.wParam == VK_DOWN) {
            OnKeyPress(static_cast<UINT>(msg.wParam));
        }
        break;
    default:
        break;
    }
}

void CPopMenuWnd::ShowAt(BOOL show, int x, int y)
{
    if (m_pOwnerWnd == nullptr) {
        return;
    }
    if (show) {
        CRect window;
        GetWindowRect(&window);
        // The window rectangle supplies only the size; x and y are relative to the parent because
        // this is a child window.
        SetWindowPos(&wndTop, x, y, window.Width(), window.Height(), SWP_SHOWWINDOW);
        StartWatching();
    } else {
        ShowWindow(SW_HIDE);
        StopWatching();
    }
}

int CPopMenuWnd::HitTest(CPoint point) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // PtInRect leaves out the right and bottom edges, so touching rows never both match: with
        // 26-pixel rows, y = 27 is row 0 and y = 28 is row 1. The margins give -1.
        if (m_items[i].rect.PtInRect(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CPopMenuWnd::NotifyOwner()
{
    if (m_pOwnerWnd != nullptr && IsWindow(m_pOwnerWnd->GetSafeHwnd())) {
        // Posting lets the menu's own handler finish before the owner reacts. A hot item of -1
        // arrives as a WPARAM with all bits set, so the owner has to cast it back to int.
        m_pOwnerWnd->PostMessage(m_nMessage, static_cast<WPARAM>(m_nHotItem), 0);
    }
}

void CPopMenuWnd::OnOutsidePress(CPoint screenPoint)
{
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(screenPoint) && !m_rcExclude.PtInRect(screenPoint)) {
        ShowAt(FALSE, 0, 0);
    }
}

void CPopMenuWnd::OnKeyPress(UINT virtualKey)
{
    const int count = static_cast<int>(m_items.size());
    if (count == 0) {
        return;
    }
    switch (virtualKey) {
    case VK_RETURN:
        ShowAt(FALSE, 0, 0);
        NotifyOwner();
        return;
    case VK_UP:
        // Both directions wrap, and -1 counts as no selection: with three items, Up from 0 or -1
        // goes to 2, and Down from 2 or -1 goes to 0.
        m_nHotItem = m_nHotItem <= 0 ? count - 1 : m_nHotItem - 1;
        break;
    case VK_DOWN:
        m_nHotItem = m_nHotItem < 0 || m_nHotItem >= count - 1 ? 0 : m_nHotItem + 1;
        break;
    default:
        return;
    }
    Invalidate();
}

BOOL CPopMenuWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_LBUTTONDOWN) {
        CWnd* target = CWnd::FromHandle(pMsg->hwnd);
        if (target == this || (target != nullptr && IsChild(target))) {
            // The coordinates belong to the window that got the press, possibly a child, so they
            // go through the screen into this menu's client area. A press can be addressed here
            // yet lie outside while the mouse is captured.
            CPoint point(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
            target->ClientToScreen(&point);
            ScreenToClient(&point);
            CRect client;
            GetClientRect(&client);
            if (!client.PtInRect(point)) {
                ShowAt(FALSE, 0, 0);
            }
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CPopMenuWnd::OnEraseBkgnd(CDC* pDC)
{
    // Draw fills the whole client area, so erasing first would only add flicker.
    return TRUE;
}

void CPopMenuWnd::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    Draw(dc, client);
}

void CPopMenuWnd::Draw(CDC& dc, const CRect& client)
{
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(&client, m_crBk);
    CBrush frame(m_crFrame);
    dc.FrameRect(&client, &frame);
    CFont* previous = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
    dc.SetTextColor(m_crText);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (static_cast<int>(i) == m_nHotItem) {
            CRgn rounded;
            rounded.CreateRoundRectRgn(item.rect.left, item.rect.top, item.rect.right, item.rect.bottom, 2, 2);
            CBrush hot(m_crHot);
            dc.FillRgn(&rounded, &hot);
        }
        int captionLeft = item.rect.left;
        if (item.hasIcon && item.icon != nullptr && item.icon->GetSafeHandle() != nullptr) {
            const CSize size = item.icon->GetSize();
            // A 16-pixel icon in a 26-pixel row is drawn 5 pixels below the row's top. A taller
            // one starts at the top and is cut to the row height by the BitBlt below.
            const int top =
                size.cy < item.rect.Height() ? item.rect.top + (item.rect.Height() - size.cy) / 2 : item.rect.top;
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            CBitmap* old = memory.SelectObject(item.icon);
            dc.BitBlt(item.rect.left + kIconIndent, top, size.cx, std::min<int>(size.cy, item.rect.Height()), &memory,
                      0, 0, SRCCOPY);
            if (old != nullptr) {
                // The icon belongs to the owner and can be selected into only one device context
                // at a time, so it is released before memory is destroyed.
                memory.SelectObject(old);
            }
            // For a 16-pixel icon the caption starts at 2 + 4 + 16 + 5 = 27; without an icon it
            // starts at the row's left edge.
            captionLeft = item.rect.left + kIconIndent + size.cx + kCaptionGap;
        }
        CRect text(captionLeft, item.rect.top, item.rect.right, item.rect.bottom);
        dc.DrawText(item.caption, &text, DT_VCENTER | DT_SINGLELINE);
    }
    if (previous != nullptr) {
        dc.SelectObject(previous);
    }
}

void CPopMenuWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        // A leave request is good for one WM_MOUSELEAVE, so it is made on entry and again only
        // after OnMouseLeave clears the flag.
        TrackMouseEvent(TME_LEAVE);
        m_bTracking = true;
        Invalidate();
    }
    m_nHotItem = HitTest(point);
    Invalidate();
    CWnd::OnMouseMove(nFlags, point);
}

void CPopMenuWnd::OnMouseLeave()
{
    m_bTracking = false;
    m_nHotItem = -1;
    Invalidate();
    CWnd::OnMouseLeave();
}

void CPopMenuWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The release point is not tested here: the item posted is the one set by the last mouse move
    // or arrow key.
    ShowAt(FALSE, 0, 0);
    NotifyOwner();
    CWnd::OnLButtonUp(nFlags, point);
}

void CPopMenuWnd::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    if (!IsWindowVisible()) {
        return;
    }
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    // Losing the focus while the cursor is over the menu keeps it open, so a click on an item can
    // still complete.
    if (!client.PtInRect(cursor)) {
        ShowAt(FALSE, 0, 0);
    }
}
