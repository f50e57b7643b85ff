/*
 * Paints a title bar button in one of three ways: one frame of a side-by-side picture, the base
 * class's stacked picture, or a plain face drawn here. The size noted on creation and on each
 * resize centres the frame and bounds the plain face. Pressed and selected count as the same
 * "chosen" look throughout.
 */
#include "charts/widgets/TitleRowButton.h"

#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "ui/PngImage.h"
#include "ui/VirtualScreen.h"

#include <algorithm>

namespace pxr9::widgets {

void CTitleRowButton::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    CVirtualButton::OnCreate(pScreen, width, height);
    m_face = CSize(width, height);
}

void CTitleRowButton::OnSize(int width, int height)
{
    CVirtualButton::OnSize(width, height);
    m_face = CSize(width, height);
}

COLORREF CTitleRowButton::CaptionColour() const
{
    // Used for the caption over a picture; the plain face picks its text colour itself in OnPaint.
    return IsPressed() || m_bSelected ? m_colours.checkedText : CVirtualButton::CaptionColour();
}

void CTitleRowButton::OnPaint(int layerId, CDC* pDC)
{
    if (layerId != 0) {
        return;
    }
    const bool chosen = IsPressed() || m_bSelected;
    // This test must come before the general picture case, because the base class would take the
    // strip as stacked frames.
    if (m_pImage != nullptr && m_nFramesAcross > 0) {
        DrawFrameAcross(*pDC, chosen);
        return;
    }
    if (m_pImage != nullptr) {
        CVirtualButton::OnPaint(layerId, pDC);
        return;
    }
    const CRect face(0, 0, m_face.cx, m_face.cy);
    pDC->FillSolidRect(&face, chosen ? m_colours.checked : m_colours.background);
    // A chosen face keeps its frame even when the mouse is elsewhere.
    if (chosen || IsHover()) {
        CBrush frame(m_colours.frame);
        pDC->FrameRect(&face, &frame);
    }
    if (m_strText.IsEmpty()) {
        return;
    }
    CFont* previous = m_pPlainFont != nullptr ? pDC->SelectObject(m_pPlainFont) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(chosen ? m_colours.checkedText : m_colours.text);
    CRect box = face;
    pDC->DrawText(m_strText, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font is only borrowed, so the DC gets its former one back before others draw with it.
    if (previous != nullptr) {
        pDC->SelectObject(previous);
    }
}

void CTitleRowButton::DrawFrameAcross(CDC& dc, bool chosen)
{
    // At rest the first frame, chosen the row's last one, as a stacked strip shows them.
    const CSize picture = m_pImage->GetSize();
    // A strip 72 pixels wide with 3 frames gives frames of 24; on a face 26 wide the frame then
    // starts at x = 1.
    const CSize frame(picture.cx / m_nFramesAcross, picture.cy);
    // The chosen frame follows the row's frame count, not the picture's: a count of 3 takes frame
    // 2, a count of 2 takes frame 1 of the same strip. The clamp keeps a count of 0 or one beyond
    // the strip inside the picture.
    const int index = chosen ? std::clamp(m_nFrameCount - 1, 0, m_nFramesAcross - 1) : 0;
    const CRect source(CPoint(index * frame.cx, 0), frame);
    const CRect destination(CPoint((m_face.cx - frame.cx) / 2, (m_face.cy - frame.cy) / 2), frame);
    DrawImagePart(&dc, m_pImage, destination, source);
}

} // namespace pxr9::widgets
