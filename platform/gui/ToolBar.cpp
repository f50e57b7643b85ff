/*
 * Shows a bar of picture buttons, lights the one under the mouse and posts a command when one is
 * clicked. Buttons are known by their index in m_buttons, and nearly everything about place rests
 * on GetItemRect: painting, hit testing, tips and the total size. The mouse handlers only change
 * the hot and down indices and invalidate; OnPaint derives the look from those and the style bits.
 * Changes to the buttons, their styles or the pictures must be followed by UpdateTips, since the
 * tip control holds rectangles of its own.
 */
#include "platform/gui/ToolBar.h"

#include "platform/gui/GdiTypes.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/PaintDC.h"

namespace {

// The picture's place inside its button.
constexpr int kImageLeft = 3;
constexpr int kImageTop = 3;
// The picture size without an image list.
constexpr CSize kDefaultImage(16, 15);

} // namespace

CToolBar::CToolBar()
    : m_face(GetSysColor(COLOR_BTNFACE)), m_hover(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_pressed(GetSysColor(COLOR_BTNSHADOW)), m_edge(GetSysColor(COLOR_HIGHLIGHT))
{
}

CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, nID)) {
        return FALSE;
    }
    // The tips belong to this window, so it has to exist first.
    m_tips.Create(this);
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    m_buttons.clear();
    for (int index = 0; index < nIDCount; ++index) {
        m_buttons.push_back({lpIDArray[index], TBBS_BUTTON});
    }
    // Both are indices into the old list. Clearing them also means that a press begun before the
    // change sends no command on release.
    m_nHot = -1;
    m_nDown = -1;
    UpdateTips();
    Invalidate();
    return TRUE;
}

void CToolBar::SetImageList(CImageList* pImageList)
{
    m_pImages = pImageList;
    UpdateTips(); // the buttons take the pictures' size
    Invalidate();
}

void CToolBar::SetTipSource(TipSource source)
{
    m_tipSource = std::move(source);
    UpdateTips();
}

void CToolBar::UpdateTips()
{
    // Until Create has made the tip window there is nothing to hold the tools.
    if (m_tips.GetSafeHwnd() == nullptr) {
        return;
    }
    for (int index = 0; index < GetCount(); ++index) {
        const UINT id = m_buttons[static_cast<std::size_t>(index)].id;
        const CString text = m_tipSource ? m_tipSource(id) : CString();
        // Deleted before the text is looked at, so a button whose text has become empty loses its
        // tip, and one with text gets its present rectangle.
        m_tips.DelTool(this, id);
        if (text.IsEmpty()) {
            continue;
        }
        TOOLINFO info{};
        info.cbSize = sizeof(info);
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = GetSafeHwnd();
        info.uId = id;
        GetItemRect(index, &info.rect);
        // Points into the local string, which lives only until the end of this pass; the message
        // is sent, not posted, so it is handled before then.
        info.lpszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(text));
        m_tips.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void CToolBar::SetColors(COLORREF face, COLORREF hover, COLORREF pressed, COLORREF edge)
{
    m_face = face;
    m_hover = hover;
    m_pressed = pressed;
    m_edge = edge;
    Invalidate();
}

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<std::size_t>(nIndex)].id : 0;
}

// Gives the first match when several buttons share an id, and -1 when none has it.
int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (int index = 0; index < GetCount(); ++index) {
        if (m_buttons[static_cast<std::size_t>(index)].id == nIDFind) {
            return index;
        }
    }
    return -1;
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<std::size_t>(nIndex)].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        return;
    }
    // Replaces every style bit, so a pressed button comes up unless nStyle contains TBBS_PRESSED.
    m_buttons[static_cast<std::size_t>(nIndex)].style = nStyle;
    UpdateTips(); // a wrap moves the buttons after it
    Invalidate();
}

// Counts columns and rows over the buttons before nIndex. TBBS_WRAPPED marks the last button of a
// row: with it on button 1, button 2 lies at column 0 of row 1 and button 3 at column 1. An index
// past the end gives the place after the last button.
void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    int column = 0;
    int row = 0;
    for (int index = 0; index < nIndex && index < GetCount(); ++index) {
        if ((m_buttons[static_cast<std::size_t>(index)].style & TBBS_WRAPPED) != 0) {
            column = 0;
            ++row;
        } else {
            ++column;
        }
    }
    const CSize button = GetButtonSize();
    *lpRect = CRect(CPoint(column * button.cx, row * button.cy), button);
}

CSize CToolBar::GetButtonSize() const
{
    const CSize image = m_pImages != nullptr ? m_pImages->GetImageSize() : kDefaultImage;
    return CSize(image.cx + kButtonMargin, image.cy + kButtonMargin);
}

CSize CToolBar::CalcSize() const
{
    CSize size(0, 0);
    for (int index = 0; index < GetCount(); ++index) {
        CRect rect;
        GetItemRect(index, &rect);
        // The first button starts at 0, 0, so the furthest right and bottom edges are the size
        // itself; a bar without buttons gives 0, 0.
        size.cx = std::max(size.cx, rect.right);
        size.cy = std::max(size.cy, rect.bottom);
    }
    return size;
}

BOOL CToolBar::PressButton(UINT nID, BOOL bPress)
{
    const int index = CommandToIndex(nID);
    if (index < 0) {
        return FALSE;
    }
    UINT& style = m_buttons[static_cast<std::size_t>(index)].style;
    // Touches only the pressed bit, so a wrap stays and the layout does not move.
    style = bPress ? (style | TBBS_PRESSED) : (style & ~TBBS_PRESSED);
    CRect rect;
    GetItemRect(index, &rect);
    InvalidateRect(&rect);
    return TRUE;
}

BOOL CToolBar::IsButtonPressed(UINT nID) const
{
    const int index = CommandToIndex(nID);
    return index >= 0 && (m_buttons[static_cast<std::size_t>(index)].style & TBBS_PRESSED) != 0 ? TRUE : FALSE;
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TB_PRESSBUTTON:
        return PressButton(static_cast<UINT>(wParam), lParam != 0 ? TRUE : FALSE);
    case TB_ISBUTTONPRESSED:
        return IsButtonPressed(static_cast<UINT>(wParam));
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_face);
    for (int index = 0; index < GetCount(); ++index) {
        CRect rect;
        GetItemRect(index, &rect);
        // A button held down by the mouse looks pressed only while the pointer is on it;
        // TBBS_PRESSED keeps it so regardless of the mouse.
        const bool pressed = (m_buttons[static_cast<std::size_t>(index)].style & TBBS_PRESSED) != 0 ||
                             (index == m_nDown && index == m_nHot);
        if (pressed || index == m_nHot) {
            dc.FillSolidRect(&rect, pressed ? m_pressed : m_hover);
            dc.Draw3dRect(&rect, m_edge, m_edge);
        }
        if (m_pImages != nullptr) {
            // The picture is chosen by the button's position, not its id.
            m_pImages->Draw(&dc, index, CPoint(rect.left + kImageLeft, rect.top + kImageTop), ILD_TRANSPARENT);
        }
    }
}

int CToolBar::ButtonAt(CPoint point) const
{
    for (int index = 0; index < GetCount(); ++index) {
        CRect rect;
        GetItemRect(index, &rect);
        if (rect.PtInRect(point)) {
            return index;
        }
    }
    return -1;
}

void CToolBar::SetHot(int index)
{
    // Moves within one button end here and cause no repaint.
    if (index == m_nHot) {
        return;
    }
    m_nHot = index;
    Invalidate();
}

void CToolBar::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    // Asks for the leave notice, through which OnMouseLeave takes the highlight away.
    TrackMouseEvent(TME_LEAVE);
    SetHot(ButtonAt(point));
}

void CToolBar::OnMouseLeave()
{
    SetHot(-1);
}

void CToolBar::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    m_nDown = ButtonAt(point);
    if (m_nDown >= 0) {
        // With the capture the release reaches this window even when the pointer has left it, so
        // m_nDown gets reset.
        SetCapture();
        Invalidate();
    }
}

void CToolBar::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    // Kept aside because m_nDown is reset on every path, while the button is still needed to judge
    // the click.
    const int down = m_nDown;
    m_nDown = -1;
    if (GetCapture() == this) {
        ReleaseCapture();
    }
    Invalidate();
    if (down < 0 || ButtonAt(point) != down) {
        return; // released away from the button it went down on
    }
    CWnd* owner = m_pOwner != nullptr ? m_pOwner : GetParent();
    if (owner != nullptr) {
        // Posted, so the owner handles the command after this handler has returned.
        owner->PostMessage(WM_COMMAND, GetItemID(down), 0); // a command, as a menu item's
    }
}
