#pragma once
// CQKStatusBar: the main frame's status bar, painted by itself. From left to right: the latest
// trade message (icon, time, text), the client settings' tip with the disclaimer link, the network
// icon, the quote server's clock in the display time zone and the list that chooses that zone. It
// also keeps the current page's name for the windows that ask for it.
//
// Its own timers repaint the clock (every second) and the network icon (every two seconds); the
// stores it registers with tell it of theme, language, time-zone and connection changes by
// WM_DATA_NOTIFY. There is one status bar in the process, reached through the static operations.
// It owns the speed-order window (made with the program's maker, TradeWindowHooks.h, on its first
// showing) and shows it on its speed-order command, which a click on the trade-message area sends;
// while the trade side is logged out the command offers the login window instead. UI thread only.

#include "app/StatusBarLayout.h"
#include "app/TradeWindowHooks.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"
#include "trading/TradeMsgInfo.h"
#include "workspace/WorkspaceMessages.h" // WM_STATUS_PAGENAME

#include <functional>
#include <memory>

// To the status bar from the main frame on trade notices 172 and 173: accepted, nothing changes.
inline constexpr UINT WM_STATUS_CLEARNOTICE = WM_USER + 198;

namespace pxr9::app {

class CQKStatusBar final : public CWnd
{
public:
    static constexpr int kHeight = 30;
    static constexpr UINT kTimeZoneListId = 3103;
    static constexpr UINT_PTR kTimerClock = 1;
    static constexpr UINT_PTR kTimerNetwork = 3;
    static constexpr UINT_PTR kTimerSkin = 5;
    static constexpr int kTimeZoneCount = 25;
    // The speed-order command: a click on the trade-message area sends it to the main frame, which
    // routes it back to the bar.
    static constexpr UINT kSpeedOrderCommand = 33791;
    // The text the login window shows when the speed-order command finds the trade side logged out.
    static constexpr UINT kTradeLoggedOutText = 10697;

    CQKStatusBar();
    ~CQKStatusBar() override;

    // Creates the bar as a child band of the frame; FALSE when it cannot be made.
    BOOL Init(CWnd* parent);

    // The one status bar, null while there is none.
    [[nodiscard]] static CQKStatusBar* GetInstance();
    // Selects the display time zone's entry and applies it when the selection changes.
    static void UpdateTimeZone();
    // The user's saved display time zone taken for the displayed times, the formulas' time values
    // and the list's entry (each login and account switch: the zone is the account's own).
    static void ApplyUserTimeZone();
    // Shows a trade message (null does nothing); a symbol name in the other language at its start
    // is given in the interface's.
    static void ShowTradeMessage(const TradeMsgInfo* message);
    // The shown message's leading symbol name again for the current language (the trading session
    // calls it when it refreshes its price-dependent views).
    static void RelocalizeTradeMessage();
    void ClearTradeMessage();
    // The speed-order command: makes the window on first use, then shows it; nothing without a
    // maker. While the trading dialog's trade channel is not logged in, the trader must log in again:
    // the login window is offered instead (through the frame's offer, SetReLoginOffer).
    void ShowSpeedOrders();
    // How the bar asks the frame to offer a new login with a text.
    void SetReLoginOffer(std::function<void(const CString& text)> offer) { m_reLoginOffer = std::move(offer); }
    [[nodiscard]] ISpeedOrderHost* SpeedOrders() const { return m_speedOrders.get(); }

    [[nodiscard]] const CString& PageName() const { return m_strPageName; }
    [[nodiscard]] const CString& MessageTime() const { return m_strMessageTime; }
    [[nodiscard]] const CString& MessageText() const { return m_strMessageText; }
    [[nodiscard]] const StatusBarLayout& Layout() const { return m_layout; }
    // The command a click at the point sends to the main frame: the network icon's server speed
    // test, the trade-message area's speed-order window; 0 where a click sends none.
    [[nodiscard]] UINT ClickCommand(CPoint point) const;
    [[nodiscard]] CString ClockText() const;
    // The connection as the network icon shows it.
    [[nodiscard]] bool IsNetworkShownConnected() const;
    [[nodiscard]] CComboBox& TimeZoneList() { return m_timeZoneList; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    // The network icon opens the server speed test, the disclaimer link the disclaimer viewer and
    // the trade-message area the speed-order window.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnDataNotify(WPARAM kind);
    // Swaps the symbol name at the start of the message text for the current language; true when
    // it changed the text.
    bool LocalizeMessageSymbol();
    void FillTimeZones();
    // The time-zone pane's width for the list's widest entry (list and corner grip).
    [[nodiscard]] int TimeZonePaneWidth() const;
    void LayOut(int cx, int cy);
    void ApplyListSkin();
    void DrawAll(CDC& dc, const CRect& client);
    // The theme's background picture stretched into the area.
    static void DrawBackground(CDC& dc, const CRect& area);
    void DrawClock(CDC& dc);
    void DrawNetworkIcon(CDC& dc);
    void DrawTradeMessage(CDC& dc);
    // The corner grip's dots at the bar's bottom-right corner, right of the time-zone list.
    void DrawCornerGrip(CDC& dc);
    void RepaintPart(void (CQKStatusBar::*draw)(CDC&), const CRect& part);
    [[nodiscard]] NetworkStates CurrentNetworkStates() const;
    // The login windows' network tip, shown while the mouse rests on the network icon with a link
    // down. It stays when the mouse leaves: its close button, every link back for five seconds or
    // the main window hidden take it away.
    void ShowNetworkTip();

    StatusBarLayout m_layout;
    int m_clockWidth = 130;
    int m_timeZoneWidth = pxr9::app::StatusBarLayout::kTimeZonePaneWidth; // fits the widest entry
    CString m_strPageName;
    CString m_strMessageTime;
    CString m_strMessageText;
    std::string m_messageSymbol;
    int m_bLinkHover = 0;
    int m_bMessageHover = 0; // the mouse is over the trade-message area, the speed-order entry
    int m_bTracking = 0;
    int m_nListSkin = -1;
    CFont m_linkFont;
    CFont m_statusFont;
    CFont m_messageFont;
    std::unique_ptr<CBitmap> m_linkIcon;
    std::unique_ptr<CBitmap> m_messageIcon[2];     // dark, light
    std::unique_ptr<CBitmap> m_networkIcons[2][2]; // [light][connected]
    CBitmap m_cornerGrip;                          // one picture for both themes, on the key colour
    CComboBox m_timeZoneList;
    std::unique_ptr<ISpeedOrderHost> m_speedOrders;
    std::function<void(const CString& text)> m_reLoginOffer;
};

} // namespace pxr9::app
