// The main trading dialog's own surface: its state, layout, painting and hot spots.

#include "trading/session/BrasswickerDlg.h"

#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/PaintDC.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/TradeTexts.h"

#include <utility>

using namespace pxr9::trading::session;

// Feeds one snapshot of the dialog's state to m_surface, which lays out, paints and hit-tests the
// dialog's client area. The layout is redone on a size change and before each paint, and it also
// places the reconnect button and the trade window. The mouse handlers just record the hovered and
// pressed spots and invalidate; a press and release on the same spot runs OnSurfaceSpot. The
// status text comes from the trade channel first and from the login popup last.
SurfaceState CBrasswickerDlg::CurrentSurfaceState() const
{
    SurfaceState state;
    state.compact = m_windowMode == 0;
    state.topMost = m_topMost != 0;
    state.hovered = m_hoverSpot;
    state.pressed = m_pressedSpot;
    state.status = SurfaceStatusText();
    return state;
}

// The first match wins: a live channel state, then the reconnect countdown, then the kick-out,
// then the popup's text. A kick-out of kind 0 gives an empty text and does not fall through to the
// popup.
CString CBrasswickerDlg::SurfaceStatusText() const
{
    const ChannelController& channels = m_channels;
    switch (channels.State(kTradeChannel)) {
    case kChannelConnecting:
        return LangText(8248);
    case kChannelConnected:
        return LangText(8252);
    case kChannelLoggedIn:
        return LangText(7925);
    default:
        break;
    }
    if (channels.IsAutoReconnect()) {
        CString text;
        text.Format(LangText(kReconnectCountdownText).GetString(), channels.Countdown(kTradeChannel));
        return text;
    }
    if (channels.IsKickedOut()) {
        if (channels.KickKind() == 1)
            return LangText(10702);
        return channels.KickKind() == 2 || channels.KickKind() == 3 ? LangText(8244) : CString();
    }
    return m_popup.GetStatusText();
}

// Both child windows are checked for a handle because a layout can run before they are created.
void CBrasswickerDlg::LayoutSurface()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    m_surface.Layout(dc, &m_spotFont, client.Size(), CurrentSurfaceState());
    if (m_reconnectButton.GetSafeHwnd() != nullptr)
        m_reconnectButton.MoveWindow(&m_surface.ReconnectRect());
    if (m_tradeWnd.GetSafeHwnd() != nullptr)
        m_tradeWnd.MoveWindow(&m_surface.StripRect());
}

void CBrasswickerDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintSurface(dc);
}

void CBrasswickerDlg::PaintSurface(CDC& dc)
{
    LayoutSurface();
    m_surface.Paint(dc, &m_captionFont, &m_spotFont, CurrentSurfaceState());
}

void CBrasswickerDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    LayoutSurface();
    Invalidate();
}

// Answering HTCAPTION lets Windows drag the dialog by that area; client mouse messages, which the
// spots depend on, come just where the answer is HTCLIENT.
LRESULT CBrasswickerDlg::OnNcHitTest(CPoint point)
{
    ScreenToClient(&point);
    return m_surface.IsCaption(point) ? HTCAPTION : HTCLIENT;
}

BOOL CBrasswickerDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The range test relies on the order of the spot constants: one placed between these two gets
    // the hand cursor as well.
    if (m_hoverSpot >= kSpotPanel && m_hoverSpot <= kSpotTopMost) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CBrasswickerDlg::OnMouseMove(UINT, CPoint point)
{
    const int spot = m_surface.HitTest(point);
    if (spot == m_hoverSpot)
        return;
    m_hoverSpot = spot;
    // Windows reports a leave once per request, so tracking is asked for again at each change of
    // spot.
    TrackMouseEvent(TME_LEAVE);
    Invalidate();
}

void CBrasswickerDlg::OnLButtonDown(UINT, CPoint point)
{
    m_pressedSpot = m_surface.HitTest(point);
    Invalidate();
}

void CBrasswickerDlg::OnLButtonUp(UINT, CPoint point)
{
    // The press is cleared before the action runs, so a window the action opens does not leave the
    // spot drawn as pressed.
    const int pressed = std::exchange(m_pressedSpot, kSpotNone);
    Invalidate();
    if (pressed != kSpotNone && pressed == m_surface.HitTest(point))
        OnSurfaceSpot(pressed);
}

void CBrasswickerDlg::OnMouseLeave()
{
    // Leaving also drops the press, so a button released after the pointer comes back triggers
    // nothing.
    m_hoverSpot = kSpotNone;
    m_pressedSpot = kSpotNone;
    Invalidate();
}

void CBrasswickerDlg::OnSurfaceSpot(int spot)
{
    // The panel, reports and account spots need a logged-in trade channel and otherwise do
    // nothing; the window spots work in any state.
    const bool loggedIn = m_channels.State(kTradeChannel) == kChannelLoggedIn;
    switch (spot) {
    case kSpotPanel:
        if (loggedIn)
            ShowIndentPanel();
        break;
    case kSpotReports:
        if (loggedIn)
            m_webPages.OpenWebPage(-2);
        break;
    case kSpotAccount:
        if (loggedIn)
            ShowAccountWindow();
        break;
    case kSpotTopMost:
        SetTopMost(m_topMost != 0 ? 0 : 1);
        break;
    case kSpotMode:
        ToggleWindowMode();
        break;
    case kSpotClose:
        if (m_topMost != 0)
            m_neighbours.shell->CloseMainWindow();
        else
            ShowWindow(SW_HIDE);
        break;
    default:
        break;
    }
}
