/*
 * Sizes a small pop-up window to its icon and text, and paints both. Create must come first, since
 * Show does nothing without a window. Show stores the text, measures it and resizes the window;
 * OnPaint later lays out the same pieces with the same padding and font, so the two have to change
 * together.
 */
#include "outside/plinthkit/XInfoTip.h"

#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/PaintDC.h"

#include <algorithm>

namespace {

constexpr COLORREF kFill = RGB(255, 255, 225);
constexpr COLORREF kBorder = RGB(118, 118, 118);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr int kPadding = 4;

} // namespace

BOOL CXInfoTip::Create(CWnd* pParentWnd)
{
    if (!CWnd::CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, L"", WS_POPUP, CRect(0, 0, 1, 1), pParentWnd, 0))
        return FALSE;
    if (m_font.GetSafeHandle() == nullptr)
        m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"\u5B8B\u4F53");
    return TRUE;
}

void CXInfoTip::SetIcon(UINT resourceId)
{
    // The old picture goes first, so a failed load leaves no icon rather than the previous one. A
    // tip already on screen keeps its size until the next Show.
    m_icon.DeleteObject();
    if (!m_icon.LoadBitmap(resourceId))
        m_icon.DeleteObject();
}

CSize CXInfoTip::IconSize() const
{
    return HasIcon() ? m_icon.GetSize() : CSize(0, 0);
}

void CXInfoTip::Show(const CString& text, CPoint at)
{
    if (m_hWnd == nullptr)
        return;
    m_text = text;
    CClientDC dc(this);
    // Measured in the font OnPaint draws with; another font would give the wrong width.
    CFont* oldFont = dc.SelectObject(&m_font);
    const CSize textSize = dc.GetTextExtent(m_text);
    dc.SelectObject(oldFont);
    const CSize icon = IconSize();
    const int gap = icon.cx > 0 ? kPadding : 0;
    // An icon 16 by 16 with text 100 by 12 gives a width of 8 + 16 + 4 + 100 = 128 and a height of
    // 8 + 16 = 24. Without an icon the gap goes too.
    const int width = 2 * kPadding + icon.cx + gap + textSize.cx;
    const int height = 2 * kPadding + std::max(icon.cy, static_cast<int>(textSize.cy));
    SetWindowPos(&wndTopMost, at.x, at.y, width, height, SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    Invalidate();
}

void CXInfoTip::Hide()
{
    if (m_hWnd != nullptr)
        ShowWindow(SW_HIDE);
}

BOOL CXInfoTip::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE; // OnPaint fills everything
}

void CXInfoTip::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kFill);
    dc.Draw3dRect(&client, kBorder, kBorder);
    const CSize icon = IconSize();
    if (icon.cx > 0) {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* previous = memory.SelectObject(&m_icon);
        // Uses the bitmap's own alpha channel at full strength; AlphaBlend expects its colours
        // already multiplied by that alpha.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        dc.AlphaBlend(kPadding, (client.Height() - icon.cy) / 2, icon.cx, icon.cy, &memory, 0, 0, icon.cx, icon.cy,
                      blend);
        memory.SelectObject(previous);
    }
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kText);
    CRect text = client;
    text.left = kPadding + icon.cx + (icon.cx > 0 ? kPadding : 0);
    dc.DrawText(m_text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(oldFont);
}
