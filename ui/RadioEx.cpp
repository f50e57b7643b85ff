/*
 * Paints a radio button from up to two bitmaps, each holding the unchecked image above the checked
 * one, and falls back to plain shapes when one is absent. OnPaint lays down the background, then
 * the mark, then the caption, with m_bChecked choosing the half or the dot. A mouse release inside
 * the control tells the parent through WM_COMMAND but does not change m_bChecked here.
 */
#include "ui/RadioEx.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ControlTypes.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Rgn.h"
#include "ui/skinned/MemDCLy.h"

namespace {

// Pixels of exactly this colour are skipped, so a picture can use it only for its transparent
// parts.
constexpr COLORREF kColourKey = RGB(255, 0, 255);
constexpr int kMarkSize = 12;
constexpr int kMarkLeft = 12;

// Draws the upper or lower half of a two-image bitmap into the rectangle, magenta left out.
void DrawHalf(CDC& dc, CBitmap& bitmap, const CRect& target, bool lower)
{
    const CSize size = bitmap.GetSize();
    // A picture 24 high splits at 12: rows 0 to 11 are the upper image, 12 to 23 the lower. With
    // an odd height the last row is never drawn. The half is stretched to fit the target.
    const int half = size.cy / 2;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&bitmap);
    dc.TransparentBlt(target.left, target.top, target.Width(), target.Height(), &memory, 0, lower ? half : 0, size.cx,
                      half, kColourKey);
    if (previous != nullptr) {
        memory.SelectObject(previous);
    }
}

} // namespace

BOOL CRadioEx::Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParentWnd, nID);
}

BOOL CRadioEx::OnEraseBkgnd(CDC* pDC)
{
    return TRUE;
}

void CRadioEx::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    CFont* previousFont = GetFont() != nullptr ? dc.SelectObject(GetFont()) : nullptr;
    // This comes first because the transparent pixels of both bitmaps let it show through.
    dc.FillSolidRect(&client, m_crBk);
    const bool checked = m_bChecked != FALSE;
    if (m_pBackgroundBitmap != nullptr && m_pBackgroundBitmap->GetSafeHandle() != nullptr) {
        DrawHalf(dc, *m_pBackgroundBitmap, client, checked);
    } else {
        CRgn rounded;
        rounded.CreateRoundRectRgn(0, 0, client.Width(), client.Height(), 2, 2);
        CBrush fill(m_crBk);
        dc.FillRgn(&rounded, &fill);
    }
    // In a control 30 high the mark starts at (30 - 12) / 2 = 9 and ends at 21.
    const int markTop = client.top + (client.Height() - kMarkSize) / 2;
    if (m_pMarkBitmap != nullptr && m_pMarkBitmap->GetSafeHandle() != nullptr) {
        DrawHalf(dc, *m_pMarkBitmap,
                 CRect(client.left + kMarkLeft, markTop, client.left + kMarkLeft + kMarkSize, markTop + kMarkSize),
                 checked);
    } else {
        // Without a mark picture: a ring in the text colour, with a dot when checked, which reads
        // on a light face as on a dark one.
        const int middle = client.top + client.Height() / 2;
        CPen ring(PS_SOLID, 1, m_crText);
        CBrush face(m_crBk);
        CPen* previousPen = dc.SelectObject(&ring);
        CBrush* previousBrush = dc.SelectObject(&face);
        // With a height of 30 the middle is 15, so the ring spans 6 to 18 across and 9 to 21 down.
        // The dot below, 9 to 15 by 12 to 18, shares its centre.
        dc.Ellipse(client.left + 6, middle - 6, client.left + 18, middle + 6);
        CBrush dot(m_crText);
        if (checked) {
            dc.SelectObject(&dot);
            dc.Ellipse(client.left + 9, middle - 3, client.left + 15, middle + 3);
        }
        // The pen and brushes are locals of this block, so they are swapped out before they are
        // destroyed.
        dc.SelectObject(previousBrush);
        dc.SelectObject(previousPen);
    }
    CString caption;
    GetWindowText(caption);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    dc.DrawText(caption, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (previousFont != nullptr) {
        dc.SelectObject(previousFont);
    }
}

void CRadioEx::OnLButtonUp(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // A release after dragging off the control does not count as a click.
    if (client.PtInRect(point)) {
        if (CWnd* parent = GetParent()) {
            // The message has the form a standard button sends: id in the low word, BN_CLICKED in
            // the high word, the control's handle in lParam. SendMessage returns only when the
            // parent has handled it.
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
                                reinterpret_cast<LPARAM>(GetSafeHwnd()));
        }
    }
    CWnd::OnLButtonUp(nFlags, point);
}
