/*
 * Turns the mouse calls of the host screen into two flags, pressed and hover, and asks the screen
 * to repaint layer 0 after each change. OnPaint then picks the picture frame from the pressed and
 * selected state and draws the text over it. OnCreate has to run before any mouse call, because
 * the handlers use the screen pointer it stores. The owner's public fields are read afresh at each
 * paint, so changing one shows only after the button is invalidated.
 */
#include "ui/VirtualButton.h"

#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "ui/ConfigTables.h"
#include "ui/PngImage.h"
#include "ui/VirtualScreen.h"

#include <algorithm>

namespace {

constexpr COLORREF kColourKey = RGB(255, 0, 255);
// A drop-down button keeps the arrow column of its pressed frame out of the stretch.
constexpr int kDropDownArrowWidth = 6;
// Added to the bottom of the text box only, so vertically centred text moves down by half of it, 3
// pixels.
constexpr int kTextDrop = 6;

} // namespace

void CVirtualButton::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_width = width;
    m_height = height;
    m_bPressed = false;
    m_bHover = false;
    m_bSelected = FALSE;
}

void CVirtualButton::OnSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void CVirtualButton::OnPaint(int layerId, CDC* pDC)
{
    if (layerId != 0) {
        return;
    }
    const bool chosen = m_bPressed || m_bSelected;
    if (m_pImage != nullptr) {
        int sourceY = 0;
        int sourceWidth = m_width;
        if (chosen) {
            // Frames are stacked top to bottom: with a height of 20, two frames give 20 here and
            // four frames give 60.
            sourceY = m_height * (m_nFrameCount - 1);
            if (m_bDropDown) {
                sourceWidth -= kDropDownArrowWidth;
            }
        }
        DrawImageSourceRect(pDC, m_pImage, CRect(0, 0, m_width, m_height), sourceY, sourceWidth, m_height);
    } else if (m_bitmap.GetSafeHandle() != nullptr) {
        CDC memory;
        memory.CreateCompatibleDC(pDC);
        CBitmap* previous = memory.SelectObject(&m_bitmap);
        pDC->TransparentBlt(0, 0, m_width, m_height, &memory, 0, m_bSelected ? m_height : 0, m_width, m_height,
                            kColourKey);
        // The bitmap is a member that outlives this memory DC, and GDI lets a bitmap be selected
        // into only one DC at a time, so it is taken out again.
        if (previous != nullptr) {
            memory.SelectObject(previous);
        }
    }
    if (!m_strText.IsEmpty()) {
        DrawText(*pDC);
    }
}

CSize CVirtualButton::GetImageFrameSize() const
{
    // The frame count is a public field, so zero is caught here before the division below.
    if (m_pImage == nullptr || m_nFrameCount <= 0)
        return {};
    const CSize picture = m_pImage->GetSize();
    return {picture.cx, picture.cy / m_nFrameCount};
}

COLORREF CVirtualButton::CaptionColour() const
{
    return pxr9::ui::GetConfigColour(m_nTextColorIndex);
}

void CVirtualButton::DrawText(CDC& dc) const
{
    const pxr9::ui::ConfigFont entry = pxr9::ui::GetConfigFont(m_nFontIndex);
    CFont font;
    font.CreateFont(entry.height, 0, 0, 0, entry.weight, entry.italic, entry.underline, entry.strikeOut, entry.charSet,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, entry.quality, entry.pitchAndFamily,
                    entry.faceName.GetString());
    CFont* previous = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(CaptionColour());
    CRect box(0, 0, m_width, m_height);
    if (m_bTwoState || m_bDropDown) {
        box.bottom += kTextDrop;
    }
    if (m_bDropDown) {
        box.left = 2;
        dc.DrawText(m_strText, &box, DT_VCENTER | DT_SINGLELINE);
    } else {
        dc.DrawText(m_strText, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The font is a local object, so the old one goes back into the DC before the font is
    // destroyed.
    dc.SelectObject(previous);
}

BOOL CVirtualButton::OnSetCursor(int x, int y)
{
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CVirtualButton::OnMouseEnter()
{
    m_bHover = true;
    m_pScreen->SetChildToolTip(m_strTip);
    m_pScreen->InvalidateChild(0, this);
}

void CVirtualButton::OnMouseLeave()
{
    m_bHover = false;
    m_pScreen->SetChildToolTip(CString());
    m_pScreen->InvalidateChild(0, this);
}

void CVirtualButton::OnLButtonDown(int x, int y)
{
    // The flag is set before the handler runs, and the repaint is asked for afterwards, so state
    // the handler changes shows in the same paint. The button is still used after the call, so the
    // handler must not destroy it.
    m_bPressed = true;
    if (m_pHandler != nullptr) {
        m_pHandler->OnButtonClicked(m_nButtonId);
    }
    m_pScreen->InvalidateChild(0, this);
}

void CVirtualButton::OnLButtonUp(int x, int y)
{
    m_bPressed = false;
    m_pScreen->InvalidateChild(0, this);
}
