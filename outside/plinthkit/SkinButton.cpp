/*
 * Paints a push button in layers and turns clicks into a message for the parent. OnPaint hands the
 * client area to DrawFace, which lays down the background colour, then the skin, then the caption,
 * horizontal or vertical. The mouse handlers feed m_mouse, and StateIndex reads it back at paint
 * time to pick the skin image. GetPaintedCaption works out the caption's layout without drawing,
 * by the same tests as the painting code, so a change to the layout has to be made in both.
 */
#include "outside/plinthkit/SkinButton.h"

#include "platform/core/HanScript.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintDC.h"

#include <algorithm>

namespace {

constexpr COLORREF kColourKey = RGB(255, 0, 255);
// A font's escapement that turns its lines a quarter clockwise (tenths of a degree).
constexpr LONG kQuarterClockwise = 2700;

// A vertical caption without Han characters reads as one line turned down the button (a word
// stood letter on letter needs more height than a narrow button has); it needs a font to turn.
bool IsTurned(const CString& caption, const CFont* font)
{
    if (font == nullptr)
        return false;
    // One Han character anywhere keeps the caption upright; an empty caption counts as turned.
    for (int i = 0; i < caption.GetLength(); ++i) {
        if (pxr9::core::IsHanCharacter(static_cast<char32_t>(caption[i])))
            return false;
    }
    return true;
}

} // namespace

CSkinButton::CSkinButton() = default;
CSkinButton::~CSkinButton() = default;

BOOL CSkinButton::Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT message)
{
    m_nMsg = message;
    m_mouse.Reset();
    return CWnd::Create(nullptr, caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, pParentWnd, nID);
}

void CSkinButton::SetBkBmp(CBitmap* bitmap, int leftEdge, int rightEdge, BOOL fourStates)
{
    // Only the pointer is kept, so the bitmap has to outlive its use here; null takes the skin off
    // and leaves the plain background colour. The setter may run before Create, hence the window
    // check ahead of the repaint.
    m_skin = bitmap;
    m_leftEdge = leftEdge;
    m_rightEdge = rightEdge;
    m_fourStates = fourStates != FALSE;
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

BOOL CSkinButton::EnableWindow(BOOL bEnable)
{
    const BOOL wasDisabled = CWnd::EnableWindow(bEnable);
    if (!bEnable) {
        m_mouse.Reset();
    }
    Invalidate(FALSE);
    return wasDisabled;
}

void CSkinButton::SetTextVertical(BOOL vertical)
{
    if (m_textVertical == (vertical != FALSE))
        return;
    m_textVertical = vertical != FALSE;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CSkinButton::SetWindowTextW(LPCTSTR text)
{
    SetWindowText(text);
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

// The order of the tests decides: disabled wins over the mouse, and a press shows only while the
// pointer is over the button. Held down but dragged off, the button yields 0, the normal image.
int CSkinButton::StateIndex() const
{
    if (!IsWindowEnabled()) {
        return 3;
    }
    if (IsPressed() && IsHover()) {
        return 2;
    }
    return IsHover() ? 1 : 0;
}

void CSkinButton::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawFace(dc, client);
}

// Reporting the background as erased avoids flicker. It holds because DrawFace fills the whole
// client area, and an override of DrawFace has to do the same.
BOOL CSkinButton::OnEraseBkgnd(CDC* pDC)
{
    return TRUE;
}

void CSkinButton::DrawFace(CDC& dc, const CRect& client)
{
    dc.FillSolidRect(&client, m_crBk);
    DrawSkin(dc, client);
    CString caption;
    GetWindowText(caption);
    const COLORREF colour = IsWindowEnabled() ? m_crText : m_crTextDisabled;
    if (caption.IsEmpty())
        return;
    if (m_textVertical) {
        DrawVerticalCaption(dc, client, colour);
    } else {
        const CaptionPlace place = PlaceCaption(client);
        DrawCaption(dc, place.box, colour, place.format);
    }
}

// Shared by DrawFace and GetPaintedCaption, so an override moves the drawn and the reported
// caption together. Vertical captions do not consult it.
CSkinButton::CaptionPlace CSkinButton::PlaceCaption(const CRect& client) const
{
    return {client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS};
}

pxr9::gui::PaintedCaption CSkinButton::GetPaintedCaption() const
{
    pxr9::gui::PaintedCaption caption;
    GetWindowText(caption.text);
    caption.font = CaptionFont();
    CRect client;
    GetClientRect(&client);
    if (m_textVertical && IsTurned(caption.text, caption.font)) {
        // Laid out upright: the box turned with the caption.
        caption.box = CRect(0, 0, client.Height(), client.Width());
        caption.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        return caption;
    }
    if (m_textVertical) {
        // "AB" becomes "A", a line break and "B". The format leaves out DT_SINGLELINE, which would
        // make DrawText ignore the breaks.
        CString lines;
        for (int index = 0; index < caption.text.GetLength(); ++index) {
            if (index > 0)
                lines += L"\n";
            lines += caption.text.Mid(index, 1);
        }
        caption.text = lines;
        caption.box = client;
        caption.format = DT_CENTER;
        return caption;
    }
    const CaptionPlace place = PlaceCaption(client);
    caption.box = place.box;
    caption.format = place.format;
    return caption;
}

void CSkinButton::DrawSkin(CDC& dc, const CRect& client) const
{
    if (m_skin == nullptr || m_skin->GetSafeHandle() == nullptr) {
        return;
    }
    const CSize size = m_skin->GetSize();
    // With four states a bitmap 30 wide and 96 high gives images 24 high, and the disabled one
    // starts at row 72. Edges of 5 leave 20 source columns for the middle, stretched over 90 in a
    // button 100 wide.
    const int imageHeight = m_fourStates ? size.cy / 4 : size.cy;
    const int top = m_fourStates ? StateIndex() * imageHeight : 0;
    const int middleSource = size.cx - m_leftEdge - m_rightEdge;
    const int middleWidth = client.Width() - m_leftEdge - m_rightEdge;
    // A four-state bitmap less than four rows high divides down to 0.
    if (imageHeight <= 0) {
        return;
    }
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(m_skin);
    dc.TransparentBlt(client.left, client.top, m_leftEdge, client.Height(), &memory, 0, top, m_leftEdge, imageHeight,
                      kColourKey);
    if (middleSource > 0 && middleWidth > 0) {
        dc.TransparentBlt(client.left + m_leftEdge, client.top, middleWidth, client.Height(), &memory, m_leftEdge, top,
                          middleSource, imageHeight, kColourKey);
    }
    dc.TransparentBlt(client.right - m_rightEdge, client.top, m_rightEdge, client.Height(), &memory,
                      size.cx - m_rightEdge, top, m_rightEdge, imageHeight, kColourKey);
    memory.SelectObject(previous);
}

void CSkinButton::DrawCaption(CDC& dc, const CRect& box, COLORREF colour, UINT format) const
{
    CString caption;
    GetWindowText(caption);
    CFont* font = m_pFont != nullptr ? m_pFont : GetFont();
    CFont* previous = font != nullptr ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    CRect text(box);
    dc.DrawText(caption, &text, format);
    if (previous != nullptr) {
        dc.SelectObject(previous);
    }
}

CFont* CSkinButton::CaptionFont() const
{
    return m_pFont != nullptr ? m_pFont : GetFont();
}

void CSkinButton::DrawTurnedCaption(CDC& dc, const CRect& box, COLORREF colour, CFont& font) const
{
    CString caption;
    GetWindowText(caption);
    CFont* previous = dc.SelectObject(&font);
    const CSize upright = dc.GetTextExtent(caption);
    LOGFONT turnedFace{};
    font.GetLogFont(&turnedFace);
    turnedFace.lfEscapement = turnedFace.lfOrientation = kQuarterClockwise;
    CFont turned;
    turned.CreateFontIndirect(&turnedFace);
    dc.SelectObject(&turned);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    // Turned about its top left corner, the line runs down from there with its tops to the right.
    dc.TextOut(box.left + (box.Width() + upright.cy) / 2, box.top + std::max(0, (box.Height() - upright.cx) / 2),
               caption);
    // Puts back the font the DC came with, before `turned` is destroyed, since a font must not be
    // deleted while it is selected.
    dc.SelectObject(previous);
}

void CSkinButton::DrawVerticalCaption(CDC& dc, const CRect& box, COLORREF colour) const
{
    CString caption;
    GetWindowText(caption);
    CFont* font = CaptionFont();
    if (IsTurned(caption, font)) {
        DrawTurnedCaption(dc, box, colour, *font);
        return;
    }
    CFont* previous = font != nullptr ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    const int lineHeight = std::max<int>(dc.GetTextExtent(CString(L"W")).cy, 1);
    const int count = caption.GetLength();
    int top = box.top + std::max(0, (box.Height() - lineHeight * count) / 2);
    for (int index = 0; index < count && top < box.bottom; ++index, top += lineHeight) {
        CRect line(box.left, top, box.right, top + lineHeight);
        dc.DrawText(caption.Mid(index, 1), &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (previous != nullptr)
        dc.SelectObject(previous);
}

void CSkinButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_mouse.OnLButtonDown();
    CWnd::OnLButtonDown(nFlags, point);
}

void CSkinButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The base call below still uses this object, so a NotifyClick override must not destroy the
    // button. The default posts its message, which leaves the parent to act later.
    if (m_mouse.OnLButtonUp(point) == pxr9::gui::ButtonMouse::Release::kClick) {
        NotifyClick();
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CSkinButton::NotifyClick()
{
    if (CWnd* parent = GetParent(); parent != nullptr && m_nMsg != 0) {
        parent->PostMessage(m_nMsg, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
}

void CSkinButton::OnMouseMove(UINT nFlags, CPoint point)
{
    m_mouse.OnMouseMove(point);
    CWnd::OnMouseMove(nFlags, point);
}

void CSkinButton::OnMouseLeave()
{
    m_mouse.OnMouseLeave();
    CWnd::OnMouseLeave();
}
