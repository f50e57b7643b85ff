/*
 * Draws a window as a push button and turns a click on it into a message posted to the parent. The
 * mouse handlers feed m_mouse, which holds the press and hover state; StateImage combines that
 * with the enabled and check flags into a picture number, and OnPaint builds the button up in
 * layers from it. Painting, measuring and reporting the caption share CaptionBox and
 * CaptionFormat, so a layout change made there reaches them together. Create has to run before
 * calls that need the window, such as SetText.
 */
#include "ui/PngButtonEx.h"

#include "platform/gui/Cursor.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/WindowClass.h"
#include "ui/skinned/MemDCLy.h"

#include <algorithm>

CImageObj* g_pHoverOverlayImage = nullptr;

namespace {

constexpr int kArrowRight = 4;
constexpr int kArrowWidth = 8;
constexpr int kArrowHeight = 4;
// Strip at the right edge that holds the arrow: the 8-pixel triangle starts 12 pixels from the
// edge, leaving 4 beside it. The swatch and a centred caption keep out of the same strip.
constexpr int kArrowColumn = 12;
constexpr int kHoverLift = 50;

COLORREF Lighter(COLORREF colour)
{
    // The cap matters because RGB keeps only the low byte of each part: 230 + 50 = 280 would wrap
    // to 24, a darker colour. The default arrow outline goes from 155 to 205.
    const auto lift = [](int part) { return std::min(255, part + kHoverLift); };
    return RGB(lift(GetRValue(colour)), lift(GetGValue(colour)), lift(GetBValue(colour)));
}

} // namespace

CPngButtonEx::CPngButtonEx() : m_pFont(&m_ownFont)
{
    m_borderBrush.CreateSolidBrush(RGB(76, 76, 76));
    m_ownFont.CreateFont(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"微软雅黑");
}

CPngButtonEx::~CPngButtonEx() = default;

BOOL CPngButtonEx::Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT message)
{
    m_nMessage = message;
    m_mouse.Reset();
    // A class without double clicks: the second of two quick clicks comes as a press, as on a push
    // button, and is a click of its own.
    if (!CWnd::Create(AfxRegisterWndClass(0), nullptr, kStyle, rect, pParentWnd, nID)) {
        return FALSE;
    }
    SetWindowText(caption);
    Invalidate();
    return TRUE;
}

void CPngButtonEx::SetImage(const CString& path, int stateCount, int direction)
{
    m_image.SetImage(path, stateCount, direction, L"png");
}

void CPngButtonEx::SetImageResource(UINT resourceId, int stateCount)
{
    m_image.SetImage(resourceId, stateCount, CImageObj::kStacked, L"png");
}

void CPngButtonEx::SetText(const CString& text)
{
    SetWindowText(text);
    Invalidate(FALSE);
}

void CPngButtonEx::SetBorderedText(CFont* font, COLORREF background, COLORREF pressedBackground, COLORREF text)
{
    // The pointer is kept, not the font, so the caller's font must outlive its use here. No
    // repaint is requested; on a visible button the new look waits for the next paint.
    m_pFont = font;
    m_bBorder = TRUE;
    m_crBk = background;
    m_crPressedBk = pressedBackground;
    m_crText = text;
}

BOOL CPngButtonEx::EnableWindow(BOOL bEnable)
{
    const BOOL result = CWnd::EnableWindow(bEnable);
    if (bEnable) {
        CPoint cursor;
        GetCursorPos(&cursor);
        if (CWnd::WindowFromPoint(cursor) == this) {
            ScreenToClient(&cursor);
            // Enabling a window produces no mouse move by itself, so one is posted for OnMouseMove
            // to pick up the hover. WM_MOUSEMOVE carries client coordinates, hence the conversion
            // from the screen position first.
            PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y)));
        }
    }
    Invalidate();
    return result;
}

BOOL CPngButtonEx::SetToolTipText(const CString& text, int delayMs)
{
    return m_toolTip.Init(*this, text, delayMs) ? TRUE : FALSE;
}

BOOL CPngButtonEx::PreTranslateMessage(MSG* pMsg)
{
    m_toolTip.Relay(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

int CPngButtonEx::StateImage() const
{
    // The order of the tests is the priority: disabled beats everything, and the check style
    // returns before press and hover are looked at, so such a button has no pressed or hover
    // picture.
    if (!IsWindowEnabled()) {
        return 3;
    }
    if (m_bCheckStyle) {
        return m_bCheckState ? 1 : 0;
    }
    if (IsPressed()) {
        return 1;
    }
    return IsHover() ? 2 : 0;
}

BOOL CPngButtonEx::OnEraseBkgnd(CDC* pDC)
{
    // Reports the background as handled: OnPaint fills the whole client area itself, and a
    // separate erase before it would flicker.
    return TRUE;
}

void CPngButtonEx::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    // Later layers cover earlier ones, so the order of the steps below is part of the look. The
    // pressed colour needs the border flag; a picture button shows a press through its state
    // picture instead.
    dc.FillSolidRect(&client, m_bBorder && IsPressed() ? m_crPressedBk : m_crBk);
    if (m_bColorSwatch) {
        CRect swatch = client;
        // Leaves the arrow strip free, then a 3-pixel margin: in a 100 by 24 client the swatch
        // spans x 3 to 85 and y 3 to 21.
        swatch.right -= kArrowColumn;
        swatch.DeflateRect(3, 3);
        dc.FillSolidRect(&swatch, m_crSwatch);
    } else {
        m_image.DrawPng(&dc, client, StateImage());
    }
    if (m_bBorder) {
        dc.FrameRect(&client, &m_borderBrush);
    }
    if (m_bArrow) {
        DrawArrow(dc, client);
    }
    if (!m_bColorSwatch) {
        DrawCaption(dc, client);
    }
    if (m_bHoverOverlay && IsHover() && g_pHoverOverlayImage != nullptr) {
        CRect overlay = client;
        overlay.right -= 1;
        g_pHoverOverlayImage->DrawPng(&dc, overlay, 0);
    }
}

void CPngButtonEx::DrawArrow(CDC& dc, const CRect& client) const
{
    // Centres the triangle vertically, pointing down. In a 100 by 24 client top is 10 and left is
    // 88, giving corners (88,10), (96,10) and (92,14).
    const int top = client.top + (client.Height() - kArrowHeight) / 2;
    const int left = client.right - kArrowColumn;
    const POINT corners[3] = {{left, top}, {left + kArrowWidth, top}, {left + kArrowWidth / 2, top + kArrowHeight}};
    CRgn triangle;
    triangle.CreatePolygonRgn(corners, 3, 1);
    CBrush fill(IsHover() ? Lighter(m_crArrowFill) : m_crArrowFill);
    CBrush outline(IsHover() ? Lighter(m_crArrowOutline) : m_crArrowOutline);
    dc.FillRgn(&triangle, &fill);
    dc.FrameRgn(&triangle, &outline, 1, 1);
}

CRect CPngButtonEx::CaptionBox(const CRect& client, UINT& alignment) const
{
    // A centred caption is centred in what the arrow leaves: a client 100 wide with an arrow gives
    // a box from 0 to 88. Left-aligned text starts 10 pixels in.
    CRect box = client;
    if (m_bLeftAligned) {
        box.left += 10;
        alignment = DT_LEFT;
    } else {
        alignment = DT_CENTER;
        if (m_bArrow) {
            box.right -= kArrowColumn;
        }
    }
    return box;
}

pxr9::gui::PaintedCaption CPngButtonEx::GetPaintedCaption() const
{
    pxr9::gui::PaintedCaption caption;
    GetWindowText(caption.text);
    caption.font = m_pFont;
    caption.charSpacing = m_nCharSpacing;
    CRect client;
    GetClientRect(&client);
    UINT alignment = 0;
    caption.box = CaptionBox(client, alignment);
    caption.format = CaptionFormat(alignment);
    return caption;
}

UINT CPngButtonEx::CaptionFormat(UINT alignment)
{
    return DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | alignment;
}

int CPngButtonEx::CaptionTextWidth() const
{
    CString text;
    GetWindowText(text);
    if (text.IsEmpty()) {
        return 0;
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The button's font must be selected out again before dc is destroyed, since m_pFont stays in
    // use afterwards.
    CFont* previous = dc.SelectObject(m_pFont);
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(previous);
    return width;
}

bool CPngButtonEx::IsCaptionWhole()
{
    const pxr9::gui::PaintedCaption caption = GetPaintedCaption();
    // Spaced captions are drawn character by character without an ellipsis, so they count as whole
    // and are not measured.
    if (caption.text.IsEmpty() || caption.charSpacing > 0) {
        return true;
    }
    return CaptionTextWidth() <= caption.box.Width();
}

int CPngButtonEx::WidthForWholeCaption() const
{
    CRect client;
    GetClientRect(&client);
    UINT alignment = 0;
    const CRect box = CaptionBox(client, alignment);
    // Client width minus box width is what the layout takes away, whatever the alignment. A
    // centred text 60 wide beside an arrow needs 60 + 12 = 72.
    return CaptionTextWidth() + client.Width() - box.Width();
}

void CPngButtonEx::DrawCaption(CDC& dc, const CRect& client)
{
    CString caption;
    GetWindowText(caption);
    if (caption.IsEmpty()) {
        return;
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(IsWindowEnabled() ? m_crText : m_crTextDisabled);
    CFont* previous = dc.SelectObject(m_pFont);
    UINT alignment = 0;
    CRect box = CaptionBox(client, alignment);
    const UINT format = CaptionFormat(alignment);
    // Extra spacing between characters: each character is placed on its own.
    if (m_nCharSpacing > 0) {
        int width = 0;
        for (int i = 0; i < caption.GetLength(); ++i) {
            width += dc.GetTextExtent(caption.Mid(i, 1)).cx + m_nCharSpacing;
        }
        // The width includes the gap after the last character. Three characters 10 wide with
        // spacing 2 make 36, so in a box 100 wide they start at 32, 44 and 56.
        int x = m_bLeftAligned ? box.left : box.left + (box.Width() - width) / 2;
        for (int i = 0; i < caption.GetLength(); ++i) {
            CRect character(x, box.top, box.right, box.bottom);
            dc.DrawText(caption.Mid(i, 1), &character, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            x += dc.GetTextExtent(caption.Mid(i, 1)).cx + m_nCharSpacing;
        }
    } else {
        dc.DrawText(caption, &box, format);
    }
    dc.SelectObject(previous);
}

void CPngButtonEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_mouse.OnLButtonDown();
    CWnd::OnLButtonDown(nFlags, point);
}

void CPngButtonEx::OnLButtonUp(UINT nFlags, CPoint point)
{
    const auto release = m_mouse.OnLButtonUp(point);
    // The state flips on any release other than kNone while enabled, but the parent hears only of
    // kClick. The flip comes first, so a handler of the message reads the new state.
    if (release != pxr9::gui::ButtonMouse::Release::kNone && IsWindowEnabled()) {
        m_bCheckState = !m_bCheckState;
    }
    if (release == pxr9::gui::ButtonMouse::Release::kClick) {
        if (CWnd* parent = GetParent()) {
            // Posted rather than sent, so the parent acts after this handler has returned.
            parent->PostMessage(m_nMessage, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        }
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CPngButtonEx::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_mouse.OnMouseMove(point)) {
        m_toolTip.RefreshText(*this);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CPngButtonEx::OnMouseLeave()
{
    m_mouse.OnMouseLeave();
    CWnd::OnMouseLeave();
}
