/*
 * Keeps the checked and inactive bits in m_nState and paints the button from them. A press can set
 * the checked bit but never clears it; that is left to SetCheck, and no other button is unchecked
 * here. DrawFace takes the caption's box and format from PlaceCaption, so measuring, highlight and
 * text agree.
 */
#include "ui/MySkinRadioButton.h"

#include "foundation/ReadableColour.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "ui/PngImage.h"

namespace {
constexpr int kImageSize = 12;
constexpr int kTextGap = 3;
} // namespace

void CMySkinRadioButton::SetCheck(BOOL checked)
{
    // Compares truth values, so any non-zero `checked` counts as checked, and an unchanged state
    // costs no repaint.
    if (((m_nState & kChecked) != 0) == (checked != FALSE)) {
        return;
    }
    m_nState = checked ? (m_nState | kChecked) : (m_nState & ~kChecked);
    // Without a window the bit is just stored, and the first painting shows it.
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

void CMySkinRadioButton::SetInactive(BOOL inactive)
{
    m_nState = inactive ? (m_nState | kInactive) : (m_nState & ~kInactive);
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

void CMySkinRadioButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Returning here also keeps the press from the base class.
    if ((m_nState & kInactive) != 0) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        // The inactive bit is ruled out above, so 0 means unchecked. Pressing a checked button
        // skips this block but still posts the message below.
        if (m_nState == 0) {
            m_nState = kChecked;
            Invalidate(FALSE);
        }
        if (CWnd* parent = GetParent(); parent != nullptr && m_nMsg != 0) {
            parent->PostMessage(m_nMsg, 0, 0);
        }
    }
    CSkinButton::OnLButtonDown(nFlags, point);
}

void CMySkinRadioButton::DrawFace(CDC& dc, const CRect& client)
{
    dc.FillSolidRect(&client, m_crBk);
    CBrush frame(m_crBk);
    dc.FrameRect(&client, &frame);
    const int imageTop = (client.Height() - kImageSize) / 2;
    CRect imageBox;
    if (m_bImageLeft)
        imageBox.SetRect(client.left, imageTop, kImageSize, imageTop + kImageSize);
    else
        imageBox.SetRect(client.right - kImageSize, imageTop, client.right - kImageSize, imageTop + kImageSize);
    const CaptionPlace place = PlaceCaption(client);
    const CRect& textBox = place.box;
    CString caption;
    GetWindowText(caption);
    CFont* previous = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    if ((m_nState & kChecked) != 0 && !caption.IsEmpty()) {
        // DT_CALCRECT draws nothing and fits the rectangle to the caption, so the highlight
        // follows the text and not the whole box. A caption 40 wide gets a highlight 46 wide.
        CRect measured = textBox;
        dc.DrawText(caption, &measured, place.format | DT_CALCRECT);
        dc.FillSolidRect(textBox.left - kTextGap, textBox.top, measured.Width() + 2 * kTextGap, textBox.Height(),
                         kHighlight);
    }
    // A checked caption stands on the highlight: it keeps its hue and reads there.
    dc.SetTextColor((m_nState & kChecked) != 0 ? pxr9::foundation::ReadableOn(m_crTextChecked, kHighlight) : m_crText);
    CRect drawn = textBox;
    dc.DrawText(caption, &drawn, place.format);
    if (previous != nullptr) {
        dc.SelectObject(previous);
    }
    // Comes after the highlight, which with the picture on the left starts at x = 11 (14 - 3) and
    // so reaches one column into the picture's box.
    dc.FillSolidRect(&imageBox, RGB(255, 255, 255));
    // The state is the array index: checked and inactive together give 3, the last of the four
    // pictures.
    DrawPngImage(&dc, m_pImages[static_cast<std::size_t>(m_nState)], 0, imageTop);
}

CSkinButton::CaptionPlace CMySkinRadioButton::PlaceCaption(const CRect& client) const
{
    const CRect box = m_bImageLeft ? CRect(kImageSize + 2, client.top, client.right, client.bottom)
                                   : CRect(client.left + 15, client.top, client.right - kImageSize, client.bottom);
    return {box, DT_LEFT | DT_VCENTER | DT_SINGLELINE};
}
