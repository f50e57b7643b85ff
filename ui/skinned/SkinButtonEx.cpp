/*
 * Draws a button from a bitmap of four stacked state images, or a plain face without one, and
 * posts a message to the parent on a click. The enabled, hover and pressed states pick the image
 * in StateImage, which OnPaint reads at each paint. The mouse handlers feed m_mouse, which decides
 * whether a release is a click. The skin is borrowed, so its bitmap must stay alive while the
 * button can paint.
 */
#include "ui/skinned/SkinButtonEx.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/ButtonFace.h"
#include "ui/skinned/MemDCLy.h"

namespace {
constexpr int kEdge = 8;
constexpr COLORREF kColourKey = RGB(255, 0, 255);
} // namespace

CSkinButtonEx::CSkinButtonEx() : HoverButton({.focusOnPress = true}) {}

CSkinButtonEx::~CSkinButtonEx() = default;

bool CSkinButtonEx::Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd)
{
    return Create(caption, rect, pParentWnd, kControlId, kDefaultClickMessage);
}

bool CSkinButtonEx::Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT clickMessage)
{
    m_nClickMessage = clickMessage;
    return CreateButton(caption, rect, pParentWnd, nID);
}

void CSkinButtonEx::SetSkinBitmap(HBITMAP hBitmap)
{
    if (hBitmap == nullptr) {
        return;
    }
    m_skin = CBitmap::FromHandle(hBitmap);
    const CSize size = m_skin->GetSize();
    m_leftEdge = kEdge;
    m_rightEdge = kEdge;
    m_skinWidth = size.cx;
    // A skin 120 rows high gives images of 30; one under 4 rows gives 0, and OnPaint then draws
    // the plain face.
    m_imageHeight = size.cy / 4;
}

int CSkinButtonEx::StateImage() const
{
    // Tested first, so a hover or press still recorded cannot hide the disabled look.
    if (!IsWindowEnabled()) {
        return 3;
    }
    if (IsHover() && IsPressed()) {
        return 2;
    }
    return IsHover() || IsPressed() ? 1 : 0;
}

void CSkinButtonEx::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    const int state = StateImage();
    if (m_skin != nullptr && m_imageHeight > 0) {
        const int top = state * m_imageHeight;
        // Filled before the edges are drawn, because their magenta pixels are skipped and show
        // this colour.
        dc.FillSolidRect(&client, m_crEdgeBackground);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* previous = memory.SelectObject(m_skin);
        dc.TransparentBlt(0, 0, m_leftEdge, client.Height(), &memory, 0, top, m_leftEdge, m_imageHeight, kColourKey);
        // The middle repeats one source column: a 100-pixel button stretches column 8 over 84
        // pixels.
        dc.StretchBlt(m_leftEdge, 0, client.Width() - m_leftEdge - m_rightEdge, client.Height(), &memory, m_leftEdge,
                      top, 1, m_imageHeight, SRCCOPY);
        dc.TransparentBlt(client.right - m_rightEdge, 0, m_rightEdge, client.Height(), &memory,
                          m_skinWidth - m_rightEdge, top, m_rightEdge, m_imageHeight, kColourKey);
        if (previous != nullptr) {
            memory.SelectObject(previous);
        }
    } else {
        // The order must match the numbers StateImage returns.
        constexpr pxr9::ui::FaceState kStates[] = {pxr9::ui::FaceState::Normal, pxr9::ui::FaceState::Hover,
                                                   pxr9::ui::FaceState::Pressed, pxr9::ui::FaceState::Disabled};
        pxr9::ui::DrawPlainFace(dc, client, kStates[state]);
    }
    DrawCaption(dc, [&client](CDC& target, const CString& caption) {
        target.DrawText(caption, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    });
}

void CSkinButtonEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_mouse.OnLButtonDown();
    CWnd::OnLButtonDown(nFlags, point);
}

void CSkinButtonEx::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_mouse.OnLButtonUp(point) == pxr9::gui::ButtonMouse::Release::kClick) {
        if (CWnd* parent = GetParent()) {
            // Posted, not sent, so the parent's handler runs after this method is done with the
            // button.
            parent->PostMessage(m_nClickMessage, 0, 0);
        }
    }
    CWnd::OnLButtonUp(nFlags, point);
}
