/*
 * Paints the band a dragged panel is dropped on: a pattern repeated over the client area with an
 * icon centred at its top edge. CreateBand leaves the window hidden at a fixed opacity of 180 out
 * of 255, and CDragWnd places and shows it.
 */
#include "workspace/DragAimWnd.h"

#include "platform/gui/Brush.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"

namespace {
constexpr UINT kIconBitmap = 511;
constexpr UINT kPatternBitmap = 512;
constexpr CSize kIconSize{28, 25};
constexpr COLORREF kIconKey = RGB(255, 0, 255);
} // namespace

CDragAimWnd::CDragAimWnd()
{
    m_icon.LoadBitmap(kIconBitmap);
    m_pattern.LoadBitmap(kPatternBitmap);
}

BOOL CDragAimWnd::CreateBand(CWnd* owner)
{
    if (!CreateEx(WS_EX_LAYERED, nullptr, nullptr, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 200, 200),
                  owner, 0))
        return FALSE;
    SetLayeredWindowAttributes(0, kAlpha, LWA_ALPHA);
    ShowWindow(SW_HIDE);
    return TRUE;
}

void CDragAimWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    const CRect local(0, 0, client.Width(), client.Height());
    CBrush stripes(&m_pattern);
    dc.FillRect(&local, &stripes);
    CDC iconDc;
    iconDc.CreateCompatibleDC(&dc);
    CBitmap* old = iconDc.SelectObject(&m_icon);
    // In a band 800 wide the icon starts at (800 - 28) / 2 = 386. Source and target sizes are
    // equal, so nothing is scaled.
    dc.TransparentBlt((local.Width() - kIconSize.cx) / 2, local.top, kIconSize.cx, kIconSize.cy, &iconDc, 0, 0,
                      kIconSize.cx, kIconSize.cy, kIconKey);
    // A bitmap can be selected into one device context at a time, so m_icon is released for the
    // next paint.
    iconDc.SelectObject(old);
}
