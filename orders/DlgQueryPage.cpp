/*
 * Paints a page bar and turns clicks on its links, or a typed page number, into page changes.
 * LayOut() works out the boxes whenever the width or language changes, and painting and hit
 * testing both read them from m_layout, so a link reacts where it is drawn. Links and the go
 * button both ask m_paging to move, and only if it reports a move does TellOwner() notify the
 * owner. The same message number works in two directions: arriving here it means go was pressed,
 * and sent from here it asks the owner for the page.
 */
#include "orders/DlgQueryPage.h"

#include "outside/glossa/TextRes.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"

namespace {

using pxr9::orders::PageLink;

// The position in this array is also the index into m_layout.links and the PageLink value cast in
// OnLButtonUp, so all three must keep the same order.
constexpr UINT kLinkTexts[4] = {10551, 10555, 10559, 10563};
constexpr UINT kPageLabelText = 10567;
constexpr UINT kGoText = 8468;
constexpr UINT kGoBitmap = 1681;
constexpr int kGoBitmapEdge = 8;
// A plain COLORREF number holds blue, green, red from high to low: this is red D4, green D0, blue
// C7, and 0xFF0000 below is pure blue.
constexpr COLORREF kBarColour = 0xC7D0D4;
constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr COLORREF kHoverColour = 0x408000;
constexpr COLORREF kPressedColour = 0xFF0000;

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

bool IsWideLanguage()
{
    const int language = CTextRes::GetInstance()->GetLangType();
    return language == CTextRes::kEnglish || language == CTextRes::kVietnamese;
}

} // namespace

CDlgQueryPage::CDlgQueryPage()
{
    // A negative height asks for the character height, here 12 units, rather than the cell height.
    // The font is made before CreateBar, which hands it to the edit and the button.
    m_font.CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, FF_SWISS, L"宋体");
}

BOOL CDlgQueryPage::CreateBar(CWnd* owner)
{
    m_owner = owner;
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 600, 27), owner, kBarId))
        return FALSE;
    m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 40, 22), this, kPageEditId);
    m_edit.SetFont(&m_font);
    m_go.Create(Text(kGoText), CRect(0, 0, 60, 18), this, kGoButtonId, kPageMessage);
    m_goBitmap.LoadBitmap(kGoBitmap);
    m_go.SetBkBmp(&m_goBitmap, kGoBitmapEdge, kGoBitmapEdge, FALSE);
    m_go.m_crBk = kBarColour;
    m_go.m_crText = kTextColour;
    m_go.m_crTextChecked = kTextColour;
    m_go.m_pFont = &m_font;
    // A size message can arrive during Create, before the edit and the button exist. LayOut then
    // skips them, so the layout is run once more here to move them from their provisional boxes.
    CRect client;
    GetClientRect(&client);
    OnSize(0, client.Width(), client.Height());
    return TRUE;
}

void CDlgQueryPage::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    LayOut(cx);
}

void CDlgQueryPage::ApplyLanguage()
{
    if (m_hWnd == nullptr)
        return;
    // English texts need wider boxes: the bar is laid out again at its present width.
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width());
}

void CDlgQueryPage::LayOut(int width)
{
    m_layout = pxr9::orders::LayOutQueryPage(width, IsWideLanguage());
    if (m_edit.GetSafeHwnd() != nullptr)
        m_edit.MoveWindow(&m_layout.edit);
    if (m_go.GetSafeHwnd() != nullptr) {
        // The text is loaded again on every layout, which is how ApplyLanguage also renews the
        // button.
        m_go.SetWindowTextW(Text(kGoText));
        m_go.MoveWindow(&m_layout.go);
    }
    Invalidate(FALSE);
}

void CDlgQueryPage::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    const COLORREF text = kTextColour;
    dc.FillSolidRect(&client, kBarColour);
    dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = dc.SelectObject(&m_font);
    for (int link = 0; link < 4; ++link) {
        COLORREF colour = text;
        if (link == m_hover)
            colour = m_pressed ? kPressedColour : kHoverColour;
        dc.SetTextColor(colour);
        // DrawText takes a rectangle it may write to, so it is given a copy and m_layout stays
        // untouched.
        CRect box = m_layout.links[link];
        const CString text = Text(kLinkTexts[link]);
        dc.DrawText(text, text.GetLength(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    dc.SetTextColor(text);
    CString indicator;
    indicator.Format(L"%d/%d", m_paging.Current(), m_paging.Count());
    CRect box = m_layout.indicator;
    dc.DrawText(indicator, indicator.GetLength(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const CString label = Text(kPageLabelText);
    box = m_layout.label;
    dc.DrawText(label, label.GetLength(), &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    box = m_layout.status;
    dc.DrawText(m_status, m_status.GetLength(), &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SelectObject(oldFont);
}

// Returns the index of the link or -1. PtInRect leaves out the right and bottom edges, so a point
// exactly on them misses.
int CDlgQueryPage::LinkAt(CPoint point) const
{
    for (int link = 0; link < 4; ++link)
        if (m_layout.links[link].PtInRect(point))
            return link;
    return -1;
}

void CDlgQueryPage::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows reports the leave only once per request, so tracking is asked for again after each
    // OnMouseLeave clears the flag.
    if (!m_tracking) {
        TrackMouseEvent(TME_LEAVE);
        m_tracking = true;
    }
    const int hover = LinkAt(point);
    if (hover != m_hover) {
        m_hover = hover;
        Invalidate(FALSE);
    }
}

void CDlgQueryPage::OnMouseLeave()
{
    m_tracking = false;
    if (m_hover != -1) {
        m_hover = -1;
        m_pressed = false;
        Invalidate(FALSE);
    }
}

BOOL CDlgQueryPage::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_hover != -1) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CDlgQueryPage::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    // Set here too, so the pressed colour lands on the right link even if no mouse move came
    // first.
    m_hover = LinkAt(point);
    if (m_hover != -1) {
        m_pressed = true;
        Invalidate(FALSE);
    }
}

void CDlgQueryPage::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int link = LinkAt(point);
    if (link == -1) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    // The link under the release counts, and the owner is told only when the page really changes.
    // The message is sent, so the owner has handled it before the pressed colour is cleared.
    if (m_paging.Follow(static_cast<PageLink>(link)))
        TellOwner();
    m_pressed = false;
    Invalidate(FALSE);
}

void CDlgQueryPage::OnGo()
{
    // A text that is no number leaves the page as it is.
    CString text;
    m_edit.GetWindowText(text);
    wchar_t* end = nullptr;
    // The whole text must be a number: "12" is accepted, while "12a" stops at the "a" and is
    // ignored. An empty text also ends at its terminator, hence its own test.
    const long page = std::wcstol(text.GetString(), &end, 10);
    if (text.IsEmpty() || end == nullptr || *end != L'\0')
        return;
    if (m_paging.GoTo(static_cast<int>(page)))
        TellOwner();
}

void CDlgQueryPage::TellOwner()
{
    Invalidate(FALSE);
    if (m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr)
        m_owner->SendMessage(kPageMessage, 1, 0);
}

LRESULT CDlgQueryPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The go button's message ends here and is not passed to the base class.
    if (message == kPageMessage) {
        OnGo();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
