/*
 * Shows connection states as three text lines in a popup that never takes the focus when shown.
 * CurrentLinks takes a snapshot of the state store and the trading dialog, UpdateTexts turns it
 * and m_counters into m_lines, and OnPaint draws those. While the tip is up, the dots timer
 * repeats that path every tick, so a change of state needs no text update of its own. A second
 * timer hides the tip, after checking the links once more. Create has to succeed first: without a
 * window, ShowTip does nothing.
 */
#include "login/windows/DlgNetTip.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/DataBase.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/WindowClass.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "ui/skinned/MemDCLy.h"

#include <cstdint>

using pxr9::login::windows::NetTipLinks;

namespace {

// Only the size at creation; PlaceOver gives the tip its real 180 x 108 when it is shown over a
// large enough main window.
constexpr int kWidth = 500;
constexpr int kHeight = 36;
constexpr COLORREF kColourKey = RGB(255, 0, 255);
constexpr BYTE kAlpha = 200;
constexpr UINT kCloseBitmap = 440;
constexpr int kCloseEdge = 12;
constexpr int kCloseMargin = 5;
// The bubble leaves this much below it for the pointer to the status bar's indicator.
constexpr int kPointerHeight = 20;
constexpr int kTextLeft = 10;
// With kLineHeight the last line ends at 80, inside the bubble, whose box ends at 88 in a tip 108
// high.
constexpr int kLineTops[3] = {10, 35, 60};
constexpr int kLineHeight = 20;
constexpr int kAlternateFill = 1; // polygon fill mode

struct TipColours
{
    COLORREF background;
    COLORREF frame;
    COLORREF text;
};

TipColours ColoursOfTheme()
{
    if (CColorManager::GetInstance()->IsLightTheme())
        return {RGB(255, 255, 255), RGB(185, 220, 237), RGB(0, 0, 0)};
    return {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255)};
}

// A missing application state link counts as not logged in, so OnDataNotify then ignores the
// notice.
bool IsLoggedIn()
{
    const pxr9::foundation::IAppStateLink* appState = CConfig::GetInstance()->GetLinks().appState;
    return appState != nullptr && appState->IsLoggedIn();
}

} // namespace

CRect CDlgNetTip::PlacementFor(const CRect& mainWindow)
{
    // The limits are one more than the tip's own 180 x 108. The empty result tells PlaceOver to
    // leave the tip where it is.
    if (mainWindow.Width() < 181 || mainWindow.Height() < 109)
        return CRect();
    // The offsets fix the size: 495 - 315 = 180 wide and 143 - 35 = 108 high. A main window from
    // (0, 0) to (1000, 700) puts the tip at (505, 557) to (685, 665).
    return CRect(mainWindow.right - 495, mainWindow.bottom - 143, mainWindow.right - 315, mainWindow.bottom - 35);
}

CDlgNetTip::CDlgNetTip()
{
    m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    m_closeBitmap.LoadBitmap(kCloseBitmap);
}

// The window is destroyed here, while the object is still a CDlgNetTip, so that OnDestroy of this
// class runs, stops the timers and takes the handle out of the state store.
CDlgNetTip::~CDlgNetTip()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgNetTip::Create(CWnd* mainWindow)
{
    m_mainWindow = mainWindow;
    LPCTSTR className = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
    if (!CreateEx(WS_EX_LAYERED, className, L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  CRect(0, 0, kWidth, kHeight), mainWindow, 0))
        return FALSE;
    // A layered window stays invisible until its attributes are set, even after ShowWindow. An
    // alpha of 200 out of 255 makes the tip about 78 % opaque.
    SetLayeredWindowAttributes(kColourKey, kAlpha, LWA_COLORKEY | LWA_ALPHA);
    // Created with an empty box; OnSize places it once the window is large enough.
    m_closeButton.Create(L"", CRect(0, 0, 0, 0), this, kCloseButtonId, WM_NETTIP_CLOSE);
    m_closeButton.SetBkBmp(&m_closeBitmap, kCloseEdge, kCloseEdge, FALSE);
    m_closeButton.m_crBk = ColoursOfTheme().background;
    // Paired with RemoveWnd in OnDestroy, which runs while the handle is still valid.
    CState::GetInstance()->AddWnd(GetSafeHwnd());
    return TRUE;
}

void CDlgNetTip::OnDestroy()
{
    KillTimer(kTimerAutoHide);
    KillTimer(kTimerDots);
    CState::GetInstance()->RemoveWnd(GetSafeHwnd());
    CWnd::OnDestroy();
}

void CDlgNetTip::ShowTip(bool show, bool delayedHide)
{
    if (GetSafeHwnd() == nullptr)
        return;
    if (show) {
        // A minimised window has no useful rectangle to place the tip over.
        if (m_mainWindow != nullptr && m_mainWindow->GetSafeHwnd() != nullptr && m_mainWindow->IsIconic())
            return;
        if (m_mainWindow != nullptr && m_mainWindow->GetSafeHwnd() != nullptr) {
            CRect frame;
            m_mainWindow->GetWindowRect(&frame);
            PlaceOver(frame);
        }
        // Comes before UpdateTexts so that the first text shown is already built from the
        // restarted counters.
        pxr9::login::windows::RestartCounters(m_counters, CurrentLinks());
        UpdateTexts();
        m_closeButton.m_crBk = ColoursOfTheme().background;
        ShowWindow(SW_SHOWNOACTIVATE);
        // A hide still pending from before would otherwise close the tip that was just shown.
        KillTimer(kTimerAutoHide);
        SetTimer(kTimerDots, kDotsMs, nullptr);
        return;
    }
    if (!pxr9::login::windows::IsFeedServerConnected(CState::GetInstance()->GetQuoteServerState()))
        return;
    // The two ways differ: the timer checks all links again when it fires and may leave the tip
    // up, while the direct call hides it whatever the second feed and the trade link do.
    if (delayedHide)
        SetTimer(kTimerAutoHide, kAutoHideMs, nullptr);
    else
        Hide();
}

// Leaves a pending auto-hide timer alone; when that fires it ends itself in OnTimer.
void CDlgNetTip::Hide()
{
    ShowWindow(SW_HIDE);
    KillTimer(kTimerDots);
}

void CDlgNetTip::PlaceOver(const CRect& mainWindow)
{
    const CRect place = PlacementFor(mainWindow);
    if (GetSafeHwnd() != nullptr && !place.IsRectEmpty())
        MoveWindow(&place);
}

NetTipLinks CDlgNetTip::CurrentLinks()
{
    NetTipLinks links;
    const CState* state = CState::GetInstance();
    links.firstFeed = state->GetQuoteServerState();
    // The second feed server is the history library's (feed kind 1), whatever server type it reports.
    links.secondFeed = state->GetHistoryState();
    links.tradeLink = state->GetTradeReconnectState() != 0;
    CBrasswickerDlg* dialog = GetTradeDialog();
    links.tradeDialogWindow = dialog != nullptr && dialog->GetSafeHwnd() != nullptr;
    // The first operand guards the second: the dialog pointer is used only once it is known to be
    // non-null and to have a window.
    links.tradeDialogLoggedIn =
        links.tradeDialogWindow && dialog->Channels().State(0) == pxr9::trading::session::kChannelLoggedIn;
    return links;
}

// Loads the strings anew on each call, so a language change shows at the next tick. It works
// without a window too; only the repaint is skipped.
void CDlgNetTip::UpdateTexts()
{
    const auto lines = pxr9::login::windows::NetTipLinesFor(CurrentLinks(), m_counters);
    for (std::size_t index = 0; index < lines.size(); ++index)
        m_lines[index] = pxr9::login::windows::NetTipLineText(CTextRes::GetInstance()->LoadStringW(lines[index].textId),
                                                              lines[index].dots);
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

void CDlgNetTip::OnDataNotify(WPARAM kind)
{
    if ((kind != DN_NET_STATE && kind != DN_TRADE_RECONNECT) || !IsLoggedIn())
        return;
    if (m_mainWindow != nullptr && m_mainWindow->GetSafeHwnd() != nullptr && !m_mainWindow->IsWindowVisible()) {
        Hide();
        return;
    }
    const NetTipLinks links = CurrentLinks();
    pxr9::login::windows::RestartCounters(m_counters, links);
    // Setting a timer under an id already in use restarts it, so each further notice with all
    // links up begins the five seconds again. The lines themselves follow at the next dots tick.
    if (pxr9::login::windows::AreAllLinksUp(links))
        SetTimer(kTimerAutoHide, kAutoHideMs, nullptr);
}

void CDlgNetTip::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerAutoHide:
        if (pxr9::login::windows::AreAllLinksUp(CurrentLinks()))
            Hide();
        // Windows timers repeat, so this one is ended after its first firing either way. If a link
        // was lost meanwhile the tip stays, until a later notice or ShowTip call sets the timer
        // again.
        KillTimer(kTimerAutoHide);
        break;
    case kTimerDots:
        pxr9::login::windows::AdvanceCounters(m_counters);
        UpdateTexts();
        break;
    default:
        CWnd::OnTimer(nIDEvent);
        break;
    }
}

LRESULT CDlgNetTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DATA_NOTIFY:
        OnDataNotify(wParam);
        return 1;
    case WM_NETTIP_CLOSE:
        Hide();
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CDlgNetTip::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_closeButton.GetSafeHwnd() == nullptr || m_closeBitmap.GetSafeHandle() == nullptr)
        return;
    const CSize bitmap = m_closeBitmap.GetSize();
    // The bitmap is taken as three pictures of equal height stacked on each other, and the button
    // shows one. A 12 x 36 bitmap in a tip 180 wide would give a 12 x 12 button at (163, 5).
    const int buttonHeight = bitmap.cy / 3;
    if (bitmap.cx + kCloseMargin < cx && buttonHeight + kCloseMargin < cy) {
        m_closeButton.MoveWindow(cx - bitmap.cx - kCloseMargin, kCloseMargin, bitmap.cx, buttonHeight);
        m_closeButton.ShowWindow(SW_SHOW);
    }
}

void CDlgNetTip::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    Draw(dc, client);
}

void CDlgNetTip::Draw(CDC& dc, const CRect& client)
{
    const TipColours colours = ColoursOfTheme();
    dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.FillSolidRect(&client, colours.background);

    // The bubble: a rounded box with a pointer down to the bottom right corner.
    const int width = client.Width();
    const int height = client.Height();
    CRgn bubble;
    bubble.CreateRoundRectRgn(0, 0, width, height - kPointerHeight, 10, 10);
    CRgn pointer;
    // In a tip of 180 x 108 the corners are (140, 86), (165, 86) and (180, 108). The box reaches
    // down to 88, so the two overlap by 2 and the union gets a single unbroken outline.
    const POINT corners[3] = {{width - 40, height - 22}, {width - 15, height - 22}, {width, height}};
    pointer.CreatePolygonRgn(corners, 3, kAlternateFill);
    bubble.CombineRgn(&bubble, &pointer, RGN_OR);
    CBrush fill(colours.background);
    CBrush frame(colours.frame);
    dc.FillRgn(&bubble, &fill);
    dc.FrameRgn(&bubble, &frame, 1, 1);

    dc.SetTextColor(colours.text);
    for (const pxr9::gui::PaintedCaption& line : LineCaptions(width))
        pxr9::gui::DrawPaintedCaption(dc, line);
    dc.SelectObject(oldFont);
}

// Used for painting and for GetPaintedTexts, so the reported boxes cannot drift from what is
// drawn.
std::vector<pxr9::gui::PaintedCaption> CDlgNetTip::LineCaptions(int clientWidth) const
{
    std::vector<pxr9::gui::PaintedCaption> lines;
    for (std::size_t index = 0; index < m_lines.size(); ++index)
        lines.push_back({m_lines[index], pxr9::gui::NamedFont(m_font),
                         CRect(kTextLeft, kLineTops[index], clientWidth, kLineTops[index] + kLineHeight),
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE});
    return lines;
}

std::vector<pxr9::gui::PaintedCaption> CDlgNetTip::GetPaintedTexts() const
{
    CRect client;
    GetClientRect(&client);
    return LineCaptions(client.Width());
}
