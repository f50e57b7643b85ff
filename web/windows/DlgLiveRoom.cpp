/*
 * Draws and runs a pop-up whose look follows two flags, m_bSmall and m_bBanner: small card, page
 * view or announcement card. Callers and handlers set the flags first, then SwitchSize applies
 * them by showing or hiding the page view, loading or parking its page, and moving the window.
 * LayOut turns the client size into m_layout, the one set of rectangles that painting, hover and
 * clicks all read, so what is drawn and what answers the mouse stay in step. CreateHidden has to
 * come before SetProgram and ShowInPlace, because the timer, the buttons and the page view need
 * the window.
 */
#include "web/windows/DlgLiveRoom.h"

#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/Brush.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/SystemSettings.h"
#include "ui/skinned/MemDCLy.h"

namespace {

using namespace pxr9::web;

constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kFrame = RGB(153, 153, 153);
constexpr COLORREF kText = RGB(72, 72, 72);
constexpr COLORREF kGold = RGB(187, 143, 48);
constexpr COLORREF kHoverLink = RGB(0, 0, 255);
constexpr COLORREF kCardFrame = RGB(181, 145, 48);
constexpr COLORREF kCardTitle = RGB(155, 112, 132);
constexpr COLORREF kCardButton = RGB(223, 100, 0);
// Given to the rounding calls as the width and height of the corner ellipse, so the rounding
// radius is half of it.
constexpr int kCorner = 3;
constexpr int kSizingEdge = 5;
// The programme on air ends.
constexpr UINT_PTR kTimerProgrammeEnd = 1;
constexpr UINT kMsPerMinute = 60'000;

// Language texts of the live room.
constexpr UINT kTextTitle = 11877;
constexpr UINT kTextCardHeader = 11881;
constexpr UINT kTextCardLabel = 11885;
constexpr UINT kTextCardEnter = 11889;
constexpr UINT kTextCardClose = 11893;
constexpr UINT kTextStartLabel = 11897;
constexpr UINT kTextEnterLink = 11901;
constexpr UINT kTextTitleLabel = 11905;
// The buttons' faces: a window glyph to enlarge, a bar to shrink, a cross to close.
constexpr const wchar_t* kEnlargeGlyph = L"□";
constexpr const wchar_t* kShrinkGlyph = L"–";
constexpr const wchar_t* kCloseGlyph = L"×";

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

void MakeFont(CFont& font, int height, int weight)
{
    font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, FF_SWISS, L"宋体");
}

// The box comes by value because DrawText takes a writable rectangle. DT_NOPREFIX keeps an
// ampersand in a programme title as a character instead of an underline mark, and a text too long
// for its box ends in an ellipsis.
void DrawLine(CDC& dc, const CString& text, CRect box, COLORREF colour, UINT align = DT_LEFT)
{
    dc.SetTextColor(colour);
    dc.DrawText(text, &box, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

} // namespace

CDlgLiveRoom::CDlgLiveRoom(std::function<CString()> pageUrl) : CDialog(kTemplateId), m_pageUrl(std::move(pageUrl))
{
    DialogTemplate layout;
    layout.size = kLiveRoomSmallSize;
    layout.style = WS_POPUP;
    layout.exStyle = WS_EX_TOOLWINDOW;
    layout.caption = L"直播间";
    SetDialogTemplate(layout);
    MakeFont(m_boldFont, 14, FW_BOLD);
    MakeFont(m_normalFont, 13, FW_NORMAL);
}

BOOL CDlgLiveRoom::CreateHidden()
{
    return Create(kTemplateId, nullptr);
}

BOOL CDlgLiveRoom::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both buttons start with an empty rectangle and get their place from LayOut. Each is given
    // the message that the handlers mapped below answer.
    for (auto [button, id, message, glyph] :
         {std::tuple{&m_switchButton, kSwitchButtonId, WM_LIVEROOM_SWITCH, kEnlargeGlyph},
          std::tuple{&m_closeButton, kCloseButtonId, WM_LIVEROOM_CLOSE, kCloseGlyph}}) {
        button->Create(glyph, CRect(), this, id, message);
        button->m_crBk = kBackground;
        button->m_crText = kGold;
        button->m_crTextChecked = kGold;
        button->m_pFont = &m_boldFont;
    }
    MapMessage(WM_LIVEROOM_SWITCH, [this](WPARAM, LPARAM) {
        // Only the size flag flips. m_bBanner stays, so an announcement that was shrunk comes back
        // as the card, not the page, when enlarged again.
        m_bSmall = m_bSmall != 0 ? 0 : 1;
        SwitchSize();
        return LRESULT(0);
    });
    MapMessage(WM_LIVEROOM_CLOSE, [this](WPARAM, LPARAM) {
        CloseRoom();
        return LRESULT(0);
    });
    m_view.m_bOpenLinksInBrowser = 1;
    m_view.m_strTitle = Text(kTextTitle);
    m_view.Create(nullptr, WS_CHILD, CRect(), this, kPageId);
    m_view.ShowWindow(SW_HIDE);
    SetWindowPos(nullptr, 0, 0, kLiveRoomSmallSize.cx, kLiveRoomSmallSize.cy, SWP_NOMOVE | SWP_NOZORDER);
    LayOut();
    return TRUE;
}

void CDlgLiveRoom::SetProgram(const LiveItem& program, bool onAir, bool banner)
{
    m_program = program;
    m_bOnAir = onAir ? 1 : 0;
    m_bBanner = banner ? 1 : 0;
    m_strStart = program.startTime;
    m_strLecturer = program.lecturer;
    m_strProgramTitle = program.title;
    // The timer of an earlier programme goes first, or it would close the room in the middle of
    // this one.
    KillTimer(kTimerProgrammeEnd);
    // The wait is the programme's whole length counted from this call: minutes 600 to 660 give 60
    // x 60,000 = 3,600,000 ms. An end that is not after the start sets no timer.
    if (onAir && program.endMinute > program.startMinute)
        SetTimer(kTimerProgrammeEnd, static_cast<UINT>(program.endMinute - program.startMinute) * kMsPerMinute,
                 nullptr);
    if (banner) {
        m_bSmall = 0;
        SwitchSize();
    }
    Invalidate(FALSE);
}

// Applies m_bSmall and m_bBanner without changing them, so callers set both beforehand. Small
// hides and parks the page, large without a banner opens and shows it, and large with a banner
// keeps the view hidden so that the card can be seen.
void CDlgLiveRoom::SwitchSize()
{
    m_switchButton.SetWindowTextW(m_bSmall != 0 ? kEnlargeGlyph : kShrinkGlyph);
    m_closeButton.SetWindowTextW(kCloseGlyph);
    if (m_bSmall != 0) {
        m_view.ShowWindow(SW_HIDE);
        ParkPageOnBlank();
    } else if (m_bBanner == 0) {
        OpenLivePage();
        m_view.ShowWindow(SW_SHOW);
    } else {
        m_view.ShowWindow(SW_HIDE);
    }
    const CSize size = m_bSmall != 0 ? kLiveRoomSmallSize : kLiveRoomLargeSize;
    const CPoint place = LiveRoomPlace(GetWorkArea(), size);
    SetWindowPos(nullptr, place.x, place.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos sends no WM_SIZE when the size stays the same, so one is posted to have the
    // layout and repaint happen anyway. Its zero sizes do not matter to LayOut, which measures the
    // client area itself.
    PostMessage(WM_SIZE, 0, 0);
}

void CDlgLiveRoom::ShowInPlace()
{
    SwitchSize();
    // SwitchSize leaves the stacking order alone, so the window is raised here in a separate step.
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(SW_SHOW);
}

bool CDlgLiveRoom::IsPageShown() const
{
    // IsWindowVisible also looks at the parent, so this is false while the room is hidden, even if
    // the view itself was last set to show.
    return m_view.GetSafeHwnd() != nullptr && m_view.IsWindowVisible();
}

void CDlgLiveRoom::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerProgrammeEnd)
        CloseRoom();
    else
        CDialog::OnTimer(nIDEvent);
}

// The size and banner flags survive closing. A later ShowInPlace goes through SwitchSize, which
// opens the live page again if the flags call for it, since the view then stands on the blank
// page.
void CDlgLiveRoom::CloseRoom()
{
    KillTimer(kTimerProgrammeEnd);
    ParkPageOnBlank();
    ShowWindow(SW_HIDE);
}

void CDlgLiveRoom::ParkPageOnBlank()
{
    if (m_view.GetSafeHwnd() != nullptr)
        m_view.OpenUrl(GetAppDir() + L"htmlpage/blank.html");
}

void CDlgLiveRoom::OpenLivePage()
{
    const CString address = m_pageUrl ? m_pageUrl() : CString();
    // A page already at this address is left alone, so showing the room again does not restart
    // what is playing. An empty address leaves the view as it is.
    if (!address.IsEmpty() && m_view.GetLocationURL() != address)
        m_view.OpenUrl(address);
}

void CDlgLiveRoom::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    LayOut();
}

void CDlgLiveRoom::LayOut()
{
    CRect client;
    GetClientRect(&client);
    m_layout = LayOutLiveRoom(client.Width(), client.Height());
    m_switchButton.MoveWindow(&m_layout.switchButton);
    m_switchButton.ShowWindow(SW_SHOW);
    m_closeButton.MoveWindow(&m_layout.closeButton);
    m_closeButton.ShowWindow(SW_SHOW);
    m_view.MoveWindow(&m_layout.page);
    CRgn region;
    // The region leaves out its right and bottom edges, hence the + 1: a 260 x 90 client needs 261
    // x 91 to keep its last column and row.
    region.CreateRoundRectRgn(0, 0, client.Width() + 1, client.Height() + 1, kCorner, kCorner);
    SetWindowRgn(region, TRUE);
    Invalidate(FALSE);
}

void CDlgLiveRoom::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    // OnEraseBkgnd erases nothing, so the whole client area has to be filled here.
    dc.FillSolidRect(&client, kBackground);
    CBrush frame(kFrame);
    dc.FrameRect(&client, &frame);
    dc.SetBkMode(TRANSPARENT);
    CFont* old = dc.SelectObject(&m_boldFont);
    DrawLine(dc, Text(kTextTitle), m_layout.title, kText);
    if (m_bSmall != 0)
        PaintSmall(dc);
    if (m_bBanner != 0)
        PaintBanner(dc);
    // PaintSmall and PaintBanner leave their own font selected and rely on this line to put the
    // first one back.
    dc.SelectObject(old);
}

void CDlgLiveRoom::PaintSmall(CDC& dc)
{
    dc.SelectObject(&m_normalFont);
    DrawLine(dc, Text(kTextStartLabel), m_layout.startLabel, kText);
    DrawLine(dc, m_strStart, m_layout.start, kText);
    if (m_bNoEnterLink == 0) {
        dc.SelectObject(&m_boldFont);
        DrawLine(dc, Text(kTextEnterLink), m_layout.enterLink, m_nHoverItem == kLiveItemEnterLink ? kHoverLink : kGold);
        dc.SelectObject(&m_normalFont);
    }
    DrawLine(dc, Text(kTextTitleLabel), m_layout.titleLabel, kText);
    DrawLine(dc, m_strProgramTitle, m_layout.titleLink, m_nHoverItem == kLiveItemTitleLink ? kHoverLink : kText);
}

void CDlgLiveRoom::PaintBanner(CDC& dc)
{
    dc.FillSolidRect(&m_layout.band, kGold);
    // The band has just covered the title OnPaint drew, so it is drawn again in white.
    DrawLine(dc, Text(kTextTitle), m_layout.title, kBackground);
    CBrush cardFrame(kCardFrame);
    dc.FrameRect(&m_layout.card, &cardFrame);
    DrawLine(dc, Text(kTextCardHeader), m_layout.cardHeader, RGB(0, 0, 0), DT_CENTER);
    dc.SelectObject(&m_normalFont);
    DrawLine(dc, Text(kTextCardLabel), m_layout.cardLabel, kText);
    DrawLine(dc, m_strProgramTitle, m_layout.cardTitle, kCardTitle);
    CBrush buttonFill(kCardButton);
    CPen buttonEdge(PS_SOLID, 1, kCardButton);
    CBrush* oldBrush = dc.SelectObject(&buttonFill);
    CPen* oldPen = dc.SelectObject(&buttonEdge);
    for (const auto& [box, text] :
         {std::pair{m_layout.cardEnter, kTextCardEnter}, std::pair{m_layout.cardClose, kTextCardClose}}) {
        dc.RoundRect(&box, CPoint(kCorner, kCorner));
        DrawLine(dc, Text(text), box, kText, DT_CENTER);
    }
    // The old pen and brush go back before the local ones are destroyed, as GDI objects must not
    // be deleted while selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CDlgLiveRoom::UpdateHover(CPoint point)
{
    const int item = LiveRoomItemAt(m_layout, m_bSmall != 0, point);
    // Repaints only when the item under the mouse changes, not at every move.
    if (item == m_nHoverItem)
        return;
    m_nHoverItem = item;
    Invalidate(FALSE);
}

void CDlgLiveRoom::OnMouseMove(UINT, CPoint point)
{
    UpdateHover(point);
}

void CDlgLiveRoom::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDialog::OnLButtonUp(nFlags, point);
    // The item is worked out afresh from the release point, as the tests below read m_nHoverItem.
    UpdateHover(point);
    const bool enter = m_bSmall != 0 ? (m_nHoverItem == kLiveItemTitleLink || m_nHoverItem == kLiveItemEnterLink)
                                     : m_nHoverItem == kLiveItemCardEnter;
    const bool close = m_bSmall == 0 && m_nHoverItem == kLiveItemCardClose;
    if (!enter && !close)
        return;
    m_bOnAir = 0;
    // Cleared before SwitchSize, which would otherwise keep the page hidden behind the card. On
    // entering, the end timer keeps running and still closes the room.
    m_bBanner = 0;
    if (close) {
        CloseRoom();
        return;
    }
    m_bSmall = 0;
    SwitchSize();
}

// Stands in for the frame the window lacks: HTCAPTION lets the system drag it and the edge codes
// let it resize. The small window can be dragged but not resized.
LRESULT CDlgLiveRoom::OnNcHitTest(CPoint point)
{
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (m_bSmall != 0)
        return CRect(2, 2, m_layout.switchButton.left - 2, 31).PtInRect(point) ? HTCAPTION : HTCLIENT;
    const bool left = point.x < kSizingEdge;
    const bool right = point.x >= client.right - kSizingEdge;
    const bool top = point.y < kSizingEdge;
    const bool bottom = point.y >= client.bottom - kSizingEdge;
    // Edges come before the caption strip, and a corner needs both of its edges. In an 820 x 420
    // client, (2, 3) is top left, (817, 200) is right, and (400, 3) is top although it lies in the
    // strip's height; the caption answers from y = 5 to 30.
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (CRect(kSizingEdge, 0, client.right - kSizingEdge, 31).PtInRect(point))
        return HTCAPTION;
    return HTCLIENT;
}
