/*
 * Paints the whole button into a memory picture on each WM_PAINT: the face from the skin, or
 * DrawPlainFace when there is none, then the caption on top. The face follows the hover and
 * enabled state that HoverButton keeps.
 */
#include "ui/skinned/ButtonEx.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/ButtonFace.h"
#include "ui/skinned/MemDCLy.h"

namespace {
constexpr int kLeftEdge = 55;
constexpr int kRightEdge = 54;
} // namespace

CButtonEx::CButtonEx() = default;

CButtonEx::~CButtonEx() = default;

bool CButtonEx::Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateButton(caption, rect, pParentWnd, nID);
}

void CButtonEx::SetSkinBitmap(HBITMAP hBitmap)
{
    // A null handle changes nothing, so a skin set earlier stays.
    if (hBitmap == nullptr) {
        return;
    }
    m_skin = CBitmap::FromHandle(hBitmap);
    m_leftEdge = kLeftEdge;
    m_rightEdge = kRightEdge;
    m_skinSize = m_skin->GetSize();
}

void CButtonEx::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    // Declared after paintDC, so it is destroyed first and copies its picture while the paint DC
    // still exists.
    CMemDCLy dc(&paintDC, client);
    const bool enabled = IsWindowEnabled() != FALSE;
    if (m_skin != nullptr) {
        // A skin 90 pixels high holds images of 30, so the hover image starts at row 30. A
        // disabled button uses the normal image.
        const int imageHeight = m_skinSize.cy / 3;
        const int top = enabled && IsHover() ? imageHeight : 0;
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* previous = memory.SelectObject(m_skin);
        dc.BitBlt(0, 0, m_leftEdge, client.Height(), &memory, 0, top, SRCCOPY);
        // A client width of 200 leaves 200 - 55 - 54 = 91 pixels for the middle. Only this part
        // scales in height; the edges are copied row for row.
        dc.StretchBlt(m_leftEdge, 0, client.Width() - m_leftEdge - m_rightEdge, client.Height(), &memory, m_leftEdge,
                      top, 1, imageHeight, SRCCOPY);
        dc.BitBlt(client.right - m_rightEdge, 0, m_rightEdge, client.Height(), &memory, m_skinSize.cx - m_rightEdge,
                  top, SRCCOPY);
        // A bitmap can be selected into only one DC at a time, so the skin is released before the
        // next paint needs it.
        if (previous != nullptr) {
            memory.SelectObject(previous);
        }
    } else {
        pxr9::ui::DrawPlainFace(dc, client,
                                enabled ? (IsHover() ? pxr9::ui::FaceState::Hover : pxr9::ui::FaceState::Normal)
                                        : pxr9::ui::FaceState::Disabled);
    }
    DrawCaption(dc, [&client](CDC& target, const CString& caption) {
        // Wrapped, then centred as a block.
        constexpr UINT kFormat = DT_WORDBREAK | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS;
        CRect measured = client;
        target.DrawText(caption, &measured, kFormat | DT_CALCRECT);
        // DT_VCENTER works only on single-line text, so the block is measured and moved by hand:
        // text of 60 by 14 in a client of 100 by 30 starts at (20, 8).
        measured.OffsetRect((client.Width() - measured.Width()) / 2 - measured.left,
                            (client.Height() - measured.Height()) / 2 - measured.top);
        target.DrawText(caption, &measured, kFormat);
    });
}
