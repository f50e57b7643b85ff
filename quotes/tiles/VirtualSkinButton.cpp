/*
 * Keeps the hover, pressed and enabled flags of a windowless button and turns them into a picture
 * and into callbacks. The mouse handlers change the flags and invalidate; the next OnPaint asks
 * GetStateRow for the matching row and draws it from the skin, or as a plain rectangle. SetSkin
 * caches the skin's measures, which painting, invalidation and hit testing share. A click needs a
 * press and a release that both pass the region check, with the button still enabled at the
 * release.
 */
#include "quotes/tiles/VirtualSkinButton.h"

#include "quotes/tiles/logic/TileLooks.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Wnd.h"

#include <algorithm>

using pxr9::tradetiles::PlainButtonFill;
using pxr9::tradetiles::PlainButtonOutline;
using pxr9::tradetiles::SkinStateRow;

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kIconTransparent = RGB(60, 60, 60);

} // namespace

CVirtualSkinButton::CVirtualSkinButton()
{
    m_ownFont.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         PROOF_QUALITY, FF_SWISS, L"\u5B8B\u4F53");
}

// Only the size of the rectangle is used here, not its position. Press, hover and text start
// afresh, while skin, region and enabled state stay as they were.
BOOL CVirtualSkinButton::Create(const RECT& rect, CWnd* host, CVirtualWndBase* parent, int id,
                                ISkinBtnEventHandler* handler)
{
    const CRect r(rect);
    CVirtualWndBase::Create(host, r.Width(), r.Height(), parent);
    m_handler = handler;
    m_id = id;
    m_pressed = false;
    m_hover = false;
    m_text.Empty();
    Invalidate(FALSE);
    return TRUE;
}

void CVirtualSkinButton::SetSkin(CBitmap* skin, int leftEdge, int rightEdge)
{
    // Where the old skin reached and the new one does not, the button's surroundings show again.
    Invalidate(FALSE);
    m_skin = skin;
    if (skin == nullptr)
        return;
    m_leftEdge = leftEdge;
    m_rightEdge = rightEdge;
    const CSize size = skin->GetSize();
    m_skinWidth = size.cx;
    // The integer division drops leftover pixel rows: a skin 90 high gives states of 22. A skin
    // lower than 4 pixels gives 0, which OnPaint treats like no skin.
    m_stateHeight = size.cy / 4;
    Invalidate(FALSE);
}

CRect CVirtualSkinButton::PaintExtent() const
{
    const bool unsliced = m_skin != nullptr && m_stateHeight > 0 && m_leftEdge <= 0 && m_rightEdge <= 0;
    if (!unsliced)
        return {0, 0, m_width, m_height};
    // A button of 80x20 with an unsliced skin of 100x88 has states 22 high, so the extent is
    // 100x22. A sliced skin is fitted to the button and needs no more than its rectangle.
    return {0, 0, std::max(m_width, m_skinWidth), std::max(m_height, m_stateHeight)};
}

void CVirtualSkinButton::Invalidate(BOOL erase)
{
    if (!IsVisible())
        return;
    const CRect extent = PaintExtent();
    InvalidateRect(&extent, erase);
}

void CVirtualSkinButton::SetRegion(std::function<bool(int x, int y)> inRegion)
{
    m_inRegion = std::move(inRegion);
    // Set even for an empty function: the button then has a region made of the rectangle alone,
    // and hover starts to work.
    m_hasRegion = true;
}

bool CVirtualSkinButton::HitTest(int x, int y) const
{
    const int width = m_skin != nullptr && m_skinWidth > 0 ? m_skinWidth : m_width;
    const int height = m_skin != nullptr && m_stateHeight > 0 ? m_stateHeight : m_height;
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // The bounds check comes first, so the function only gets points inside the rectangle.
    return !m_inRegion || m_inRegion(x, y);
}

bool CVirtualSkinButton::OutsideRegion(int x, int y) const
{
    return m_hasRegion && !HitTest(x, y);
}

BOOL CVirtualSkinButton::Enable(BOOL enable)
{
    const BOOL previous = m_enabled;
    m_enabled = enable;
    // The move is replayed because the cursor may already rest on the button, and hover would
    // otherwise wait for the next real move. It needs a host window to convert the screen
    // position.
    if (enable && m_host != nullptr && m_host->GetSafeHwnd() != nullptr) {
        CPoint cursor;
        GetCursorPos(&cursor);
        m_host->ScreenToClient(&cursor);
        const CPoint local = HostToLocal(cursor.x, cursor.y);
        if (GetClientRect().PtInRect(local))
            OnMouseMove(local.x, local.y);
    }
    Invalidate(FALSE);
    return previous;
}

int CVirtualSkinButton::GetStateRow() const
{
    return SkinStateRow(m_enabled != FALSE, m_hover, m_pressed);
}

void CVirtualSkinButton::OnSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void CVirtualSkinButton::PaintIcon(CDC* pDC) const
{
    BITMAP size{};
    m_icon->GetBitmap(&size);
    CDC source;
    source.CreateCompatibleDC(pDC);
    CBitmap* previous = source.SelectObject(m_icon.get());
    pDC->TransparentBlt(m_width - 5 - size.bmWidth, (m_height - size.bmHeight) / 2, size.bmWidth, size.bmHeight,
                        &source, 0, 0, size.bmWidth, size.bmHeight, kIconTransparent);
    // The bitmap is taken out again before the memory DC goes, since GDI lets a bitmap be selected
    // into only one DC at a time.
    source.SelectObject(previous);
}

void CVirtualSkinButton::PaintSkin(CDC* pDC, int row) const
{
    CDC source;
    source.CreateCompatibleDC(pDC);
    CBitmap* previous = source.SelectObject(m_skin);
    const int top = row * m_stateHeight;
    // With a skin of 60x88, edges of 8 and row 2, top is 44. On a button 100 wide the left part
    // fills 0 to 8, the single source column 8 is stretched over 8 to 92, and the right part comes
    // from source x 52. The middle is copied without a transparent colour.
    if (m_leftEdge > 0 || m_rightEdge > 0) {
        pDC->TransparentBlt(0, 0, m_leftEdge, m_height, &source, 0, top, m_leftEdge, m_stateHeight, kMagenta);
        pDC->StretchBlt(m_leftEdge, 0, m_width - m_leftEdge - m_rightEdge, m_height, &source, m_leftEdge, top, 1,
                        m_stateHeight, SRCCOPY);
        pDC->TransparentBlt(m_width - m_rightEdge, 0, m_rightEdge, m_height, &source, m_skinWidth - m_rightEdge, top,
                            m_rightEdge, m_stateHeight, kMagenta);
    } else {
        pDC->TransparentBlt(0, 0, m_skinWidth, m_stateHeight, &source, 0, top, m_skinWidth, m_stateHeight, kMagenta);
    }
    source.SelectObject(previous);
}

void CVirtualSkinButton::OnPaint(CDC* pDC)
{
    const int row = GetStateRow();
    const CRect whole(0, 0, m_width, m_height);
    if (m_skin == nullptr || m_stateHeight <= 0) {
        pDC->FillSolidRect(&whole, PlainButtonFill(row));
        CBrush outline(PlainButtonOutline(m_enabled != FALSE));
        pDC->FrameRect(&whole, &outline);
        if (m_drawIcon && m_icon != nullptr && m_icon->GetSafeHandle() != nullptr)
            PaintIcon(pDC);
    } else {
        PaintSkin(pDC, row);
    }
    if (m_text.IsEmpty())
        return;
    const CString text = m_text;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_enabled ? m_textColour : m_disabledTextColour);
    CFont* font = m_fontOverride != nullptr && m_fontOverride->GetSafeHandle() != nullptr ? m_fontOverride : &m_ownFont;
    CFont* previous = pDC->SelectObject(font);
    CRect area = whole;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (m_leftAligned)
        area.left += 10;
    else
        format |= DT_CENTER;
    pDC->DrawText(text, &area, format);
    pDC->SelectObject(previous);
}

void CVirtualSkinButton::OnMouseLeave()
{
    // Without a region this flag is never set, so leaving changes nothing and a press lasts until
    // the release.
    if (!m_insideRegion)
        return;
    m_insideRegion = false;
    m_pressed = false;
    m_hover = false;
    Invalidate(FALSE);
}

void CVirtualSkinButton::OnMouseMove(int x, int y)
{
    if (OutsideRegion(x, y)) {
        OnMouseLeave();
        return;
    }
    // Without a region no point counts as inside: such a button never shows the hover state.
    const bool inside = m_hasRegion;
    // Further moves within the region stop here, so they cause no repaint.
    if (inside == m_insideRegion)
        return;
    m_insideRegion = inside;
    if (!m_hover) {
        m_hover = true;
        Invalidate(FALSE);
    }
    // An unsliced skin larger than the button lets a point pass the region check outside the
    // client rectangle; entering there leaves hover off.
    if (!GetClientRect().PtInRect(CPoint(x, y))) {
        m_hover = false;
        Invalidate(FALSE);
    }
}

void CVirtualSkinButton::OnLButtonDown(int x, int y)
{
    if (OutsideRegion(x, y) || !m_enabled)
        return;
    OnSetFocus();
    m_pressed = true;
    Invalidate(FALSE);
}

void CVirtualSkinButton::OnLButtonUp(int x, int y)
{
    if (OutsideRegion(x, y) || !m_pressed)
        return;
    // Cleared before the handler runs, so the handler already sees the button as released.
    m_pressed = false;
    if (GetClientRect().PtInRect(CPoint(x, y)) && m_handler != nullptr && m_enabled)
        m_handler->OnSkinBtnClick(m_id);
    Invalidate(FALSE);
}

// Leaves the pressed flag alone, so the release that follows a double click does not by itself
// report another click.
void CVirtualSkinButton::OnLButtonDblClk(int x, int y)
{
    if (OutsideRegion(x, y) || !m_enabled)
        return;
    if (GetClientRect().PtInRect(CPoint(x, y)) && m_handler != nullptr)
        m_handler->OnSkinBtnDblClick(m_id);
}
