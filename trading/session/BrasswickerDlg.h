#pragma once
// CBrasswickerDlg: the main trading dialog. It owns the gateway session and its two channels
// (ChannelController), turns every session event into a window message (SessionEventPoster) and
// handles them on the UI thread, drains the trade store's command queue through the command
// dispatch, loads each login's lists and hands the main window over once they are in, and hosts
// the trade windows (through the neighbours' interfaces). The module runs hosted: the dialog
// stays hidden and reports to the login window through CAppMessenger; it works the same with or
// without a visible surface.
//
// The dialog's own compact surface (shown by WM_COPYDATA 1) is laid out and painted by
// SessionSurface; its hot spots open the panel, the reports and the account window and switch the
// topmost and compact modes.

#include "platform/gui/Dialog.h"
#include "outside/plinthkit/SkinButton.h"
#include "outside/qkconnect/OrderRecords.h"
#include "outside/plinthkit/XInfoTip.h"
#include "outside/widgetry/BrasswickWnd.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "trading/TradeCommandDispatcher.h"
#include "trading/TradeSessionHost.h"
#include "trading/session/AccountSwitcher.h"
#include "trading/session/ChannelController.h"
#include "trading/session/GatewayLink.h"
#include "trading/session/RealDemoSwitch.h"
#include "trading/session/SessionEventPoster.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/SessionSurface.h"
#include "trading/session/WebPageActions.h"
#include "trading/session/SessionNeighbours.h"

#include <functional>
#include <memory>

class CLoginDlg;

class CBrasswickerDlg final : public CDialog,
                              private pxr9::trading::session::IChannelOwner,
                              private pxr9::trading::session::IAccountSwitchHost,
                              public pxr9::trading::ITradeSessionHost
{
public:
    static constexpr UINT kTemplateId = 1402;
    // Opens the gateway session whose events go to the handler.
    using LinkFactory =
        std::function<std::unique_ptr<pxr9::trading::session::IGatewayLink>(IQkConSessionHandler& handler)>;

    CBrasswickerDlg(CLoginDlg& popup, const pxr9::trading::session::SessionNeighbours& neighbours);
    ~CBrasswickerDlg() override;

    // Tests open a recording link instead of a real session; set before the window is created.
    void SetLinkFactory(LinkFactory factory) { m_linkFactory = std::move(factory); }
    // Creates the hidden dialog owned by the host window (may be null).
    BOOL CreateHidden(CWnd* owner);

    // The environment name ("Real", "Demo") of the server lists; empty: from the configuration.
    void SetEnvironment(const CString& environment) { m_channels.SetEnvironment(environment); }
    // Opens (or reopens) the gateway session and reads the server lists.
    void OpenSession();

    // Session life cycle.
    void Reset() override;
    void CloseTradeWindows();
    void ReinitTradeState();
    void CancelConnect(bool relay) override;
    void LogoutAndClose();
    void ChangeLanguage();
    // Ends every open message box of the UI thread as cancelled (before order actions).
    static void EndMessageBoxes();

    // ITradeSessionHost
    void StartAfterLogin(int result, const PXR9_USERLOGININFO* info) override;
    void ShowMainWindow() override;
    void OnKickOut(int code) override;
    void ReattachPanel() override;
    void OnOrderAdded(const PXR9_DATA_ORDER& order) override;
    void OnOrderChanged(const PXR9_DATA_ORDER& order) override;
    void OnOrderCancelled(std::uint32_t orderId, const PXR9_DATA_ORDER* order, bool madeHere) override;
    void RefreshQuotes() override;
    void InitDataHub() override;
    void NotifyPanesConfigChanged() override;
    void ReportUsageEvent(const std::string& category, const std::string& action, const std::string& value) override;
    [[nodiscard]] CString GetStatusText() const override { return m_statusText; }
    void SetStatusText(const CString& text) override { m_statusText = text; }

    // Order actions.
    [[nodiscard]] bool IsTradeDialogFree() const;
    bool BringTradeDialogToFront();
    // The checks and the order window of a new order (code id, direction 1 buy / 2 sell / 0 none,
    // order kind 0 market / 1 pending).
    void OpenOrderDialog(int codeId, pxr9::qkconnect::TradeDirection direction, int orderKind,
                         const CString& tradeName);
    // The one-click market order: true when it was sent.
    bool FlashMarketOrder(int codeId, pxr9::qkconnect::TradeDirection direction, std::uint16_t slippage, double volume);
    // 1 when the quote server is connected; else posts the refusal text and returns 0.
    int CheckLogin();
    // A reference code (an option) of a known product while the client's reference switch is on:
    // shows the refusal and answers true.
    bool RefuseReferenceCode(int codeId, bool knownProduct);

    // Moves the terminal to another account (real or demo) without a restart.
    void SwitchLoginEx(bool real, const CString& account, const CString& password)
    {
        m_switcher.SwitchLoginEx(real, account, password);
    }
    [[nodiscard]] pxr9::trading::session::RealDemoSwitch& RealDemo() { return m_realDemo; }
    // The web pages, web index and customer-centre pages.
    [[nodiscard]] pxr9::trading::session::WebPageActions& WebPages() { return m_webPages; }

    // Services for other windows.
    // Shows the positions panel as the trade frame's dock mode wants it.
    void ShowIndentPanel();
    // The swap report, centred and raised.
    void ShowSwapReport();
    // Shows the account pane centred (the account spot and the account command).
    void ShowAccountWindow();
    // Selects a tab of the positions panel and shows the panel when it is hidden (see the .cpp).
    void ShowPanelTab(pxr9::trading::session::PanelTab tab);
    // The positions panel's close-range switch, copied here for the close dialog: while it is off
    // a quick close goes out without slippage.
    void SetCloseRange(bool on) { m_closeRange = on; }
    [[nodiscard]] bool IsCloseRangeOn() const { return m_closeRange; }
    // The trade windows float above other windows (refused while a message box is open).
    void SetTopMost(int on);
    [[nodiscard]] int IsTopMost() const { return m_topMost; }
    // Flips between the full (501 x 164) and the compact (501 x 90) surface.
    void ToggleWindowMode();
    [[nodiscard]] int WindowMode() const { return m_windowMode; }
    // The contract terms of the code, shown modally when the code is a known product.
    void ShowSymbolSpecifications(int codeId);
    // The main view shows the code in its quote list and chart panes.
    void ShowSymbolInViews(int codeId, int value);
    // Product names changed: the trade windows, the mini mode and the shell's views refresh.
    void RefreshTradeViews();
    // The colour theme changed: every trade window and the mini mode reload their skin images.
    void RefreshTradeSkins();
    // Empties the first report window, the web-message files and the message centre's notices.
    void ClearWebMessages();
    // Closes the waiting window (the main window is restored: a switch that never connected must
    // not leave it over the frame).
    void CloseWaitingWindow() { m_neighbours.windows->HideWaiting(); }
    // Deletes the message service's reply files (config/webmsg.txt, config/webmsgD.txt).
    static void DeleteWebMessageFiles();
    // Chart-line actions of the K-line chart (line kinds: 4 to 6 pending order price, stop-loss,
    // take-profit; 1 and 2 a position's stop-loss and take-profit; 0 the position itself).
    void EditLineFromChart(int codeId, std::uint32_t id, std::uint16_t kind, double value);
    void OpenLineFromChart(int codeId, std::uint32_t id, std::uint16_t kind);
    void LineActionFromChart(int codeId, std::uint32_t id, std::uint16_t kind);
    [[nodiscard]] bool IsAccountSwitchPending() const { return m_switcher.IsSwitchPending(); }
    // The session ends without the account switch waiting for its login (see AccountSwitcher).
    void CancelAccountSwitch() { m_switcher.CancelSwitch(); }

    [[nodiscard]] pxr9::trading::session::ChannelController& Channels() override { return m_channels; }
    [[nodiscard]] pxr9::trading::TradeCommandDispatcher* Dispatcher() { return m_dispatcher.get(); }
    [[nodiscard]] pxr9::trading::session::IGatewayLink* Link() override { return m_link.get(); }
    [[nodiscard]] HWND Window() const override { return m_hWnd; }
    [[nodiscard]] bool IsMainWindowShown() const { return m_mainWindowShown; }
    [[nodiscard]] const CString& SessionToken() const { return m_sessionToken; }
    [[nodiscard]] bool IsReconnectButtonShown() const;
    // The language text the reconnect button shows; 0 while it is hidden.
    [[nodiscard]] UINT ReconnectButtonText() const { return m_reconnectTextId; }
    [[nodiscard]] const CSkinButton& ReconnectButton() const { return m_reconnectButton; }
    [[nodiscard]] std::uint32_t LoginAccountId() const { return m_accountId; }

    BOOL OnInitDialog() override;

    // The surface as it is now (state and layout), and a hot spot's action.
    [[nodiscard]] pxr9::trading::session::SurfaceState CurrentSurfaceState() const;
    [[nodiscard]] const pxr9::trading::session::SessionSurface& Surface() const { return m_surface; }
    [[nodiscard]] CBrasswickWnd& TradeStrip() { return m_tradeWnd; }
    [[nodiscard]] CXInfoTip& InfoTip() { return m_infoTip; }
    // Lays the surface out and paints it into the DC (the dialog's paint and offscreen images).
    void PaintSurface(CDC& dc);
    void OnSurfaceSpot(int spot);

protected:
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnNcHitTest(CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnClose() override;
    // Enter and Esc do nothing.
    void OnOK() override {}
    void OnCancel() override {}

private:
    // IChannelOwner
    void ShowReconnectButton(UINT textId) override;
    void HideReconnectButton() override;
    void Repaint() override;
    void ClearListPaging() override;
    // A refused login of a switched account: the terminal stays with the previous account's store
    // and settings, and the refusal is told.
    void OnTradeLoginRefused(int result) override;
    // The login or the lists of a switched account failed: before its store opened back to the
    // previous account, after that the new account stays and its hand-over waits for the
    // reconnect; the switch's first failure is told. True while a switch waits.
    bool ReturnFromRefusedSwitch(int result);
    // The login record of a login that started under a phone number names the account: the user
    // folder, the local store and the default servers become the account's.
    void OpenStoreOfPhoneLogin(std::uint32_t accountId);

    void MapSessionMessages();
    void OnDataNotify(int kind, LPARAM lParam);
    void OnServerClockTick();
    // The quote dictionary changed: products, the group profit product, first ticks and names.
    void OnDictionaryChanged();
    void LayoutSurface();
    [[nodiscard]] CString SurfaceStatusText() const;
    // A product of the trade window asks for the order window.
    void OnTradeWindowOrder(const pxr9::trading::session::TradeWindowItem* item);
    // Posts the "not logged in" notice and answers true while channel 0 is not logged in.
    bool TellIfTradeLoggedOut();
    // The checks of a new order or a chart line before a trade window opens; false when refused.
    bool CheckOrderActionAllowed(int codeId);
    // Opens the pending order or the position of a chart line (edited with the value when given).
    void OpenChartLine(std::uint32_t id, std::uint16_t kind, const double* value);
    LRESULT OnCopyData(WPARAM sender, const COPYDATASTRUCT* data);
    void OnShowText(LPARAM lParam);
    void OnTradeLoginMessage(LPARAM lParam);
    void OnPushMessage(WPARAM kind, LPARAM lParam);
    // The speed test finished a test of the kind; trade-server results become the configuration's
    // measured servers.
    void OnSpeedTestResult(int kind);
    // A trade message of the message centre: the positions panel, the status bar and the run log.
    void OnTradeMessage(const TradeMsgInfo* message);
    // Where the positions panel is when the user's place is applied: closed after a login, or where
    // the previous account left it after an account switch.
    enum class PanelStart
    {
        Closed,
        AsPreviousAccountLeftIt,
    };
    // The main window is shown after a login, or a switched account is handed over: the positions
    // panel floats or docks as the user left it; a panel the user closed stays closed.
    void PlacePanel(PanelStart start);
    void ClearTradeState();
    void StartBindingPicture();
    // IAccountSwitchHost: the dialog's steps of an account change.
    void ReadSwitchedUserSettings() override;
    void ShowSwitchedAccount() override;
    // One tile in the trade strip for every enabled product of the login.
    void FillTradeStrip();
    void PostShowText(const CString& text);

    CLoginDlg& m_popup;
    CWnd* m_host = nullptr; // the login window that started the module, parent of the trade windows
    pxr9::trading::session::DefaultNeighbours m_defaults;
    pxr9::trading::session::SessionNeighbours m_neighbours;
    pxr9::trading::session::SessionEventPoster m_poster;
    pxr9::trading::session::ChannelController m_channels;
    pxr9::trading::session::AccountSwitcher m_switcher;
    pxr9::trading::session::RealDemoSwitch m_realDemo;
    pxr9::trading::session::WebPageActions m_webPages;
    LinkFactory m_linkFactory;
    std::unique_ptr<pxr9::trading::session::IGatewayLink> m_link;
    std::unique_ptr<pxr9::trading::TradeCommandDispatcher> m_dispatcher;

    CString m_sessionToken;
    CString m_statusText;
    std::uint32_t m_groupId = 0;
    std::uint32_t m_accountId = 0;
    bool m_mainWindowShown = false;
    int m_topMost = 0;
    bool m_closeRange = true;
    int m_windowMode = 1; // 1 full, 0 compact
    pxr9::trading::session::SessionSurface m_surface;
    CFont m_captionFont; // 13 px bold
    CFont m_spotFont;    // 12 px underlined
    int m_hoverSpot = pxr9::trading::session::kSpotNone;
    int m_pressedSpot = pxr9::trading::session::kSpotNone;
    CBitmap m_reconnectSkin;
    CSkinButton m_reconnectButton;
    UINT m_reconnectTextId = 0; // the reconnect button's text; 0 while it is hidden
    CBrasswickWnd m_tradeWnd;   // the trade window strip under the caption
    CXInfoTip m_infoTip;
};
