#include "trading/session/BrasswickerDlg.h"

#include "foundation/AppMessenger.h"
#include "foundation/BehaviorStats.h"
#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/DataBase.h"
#include "foundation/RunLog.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/ServerClock.h"
#include "marketdata/State.h"
#include "outside/qkconnect/GroupListAckCmd.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/gui/SysCommand.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/MessageBox.h"
#include "ui/ShellServices.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/InterfaceSymbol.h"
#include "trading/TradeData.h"
#include "trading/TradeMsgCenter.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/QkGatewayLink.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"
#include "ui/LangPublic.h"
#include "ui/TradeSkin.h"

#include <string>

using namespace pxr9::trading::session;

namespace {

// Character set 136 (traditional Chinese) of the surface's fonts.
constexpr BYTE kChineseBig5Charset = 136;
// The reconnect button: its id and skin, whose left and right edges keep their width.
constexpr UINT kReconnectButtonId = 1521;
constexpr UINT kTradeStripId = 1361;
constexpr UINT kInfoTipIconId = 1598;
constexpr UINT kReconnectSkinId = 33527;
constexpr int kReconnectSkinLeftEdge = 35;
constexpr int kReconnectSkinRightEdge = 34;
constexpr int kDockModeDocked = 2; // the dock site's state while the panel is docked

} // namespace

CBrasswickerDlg::CBrasswickerDlg(CLoginDlg& popup, const SessionNeighbours& neighbours)
    : CDialog(kTemplateId), m_popup(popup), m_neighbours(m_defaults.Complete(neighbours)),
      m_channels(ChannelPeers{*this, popup, *m_neighbours.loginWindow, *m_neighbours.proxy, *m_neighbours.diagnostics,
                              *m_neighbours.shell}),
      m_switcher(AccountSwitchPeers{*this, popup, *m_neighbours.loginWindow, *m_neighbours.realDemo,
                                    *m_neighbours.windows, *m_neighbours.shell}),
      m_realDemo(RealDemoPeers{*this, m_switcher, popup, *m_neighbours.realDemo, *m_neighbours.windows,
                               *m_neighbours.shell, *m_neighbours.web}),
      m_webPages(
          *m_neighbours.web,
          [](const std::string& category, const std::string& action, const std::string& value,
             const std::string& label) { CBehaviorStats::GetInstance().ReportEvent(category, action, value, label); }),
      m_linkFactory([](IQkConSessionHandler& handler) { return std::make_unique<QkGatewayLink>(handler); })
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = CSize(501, 164);
    dialogTemplate.style = WS_POPUP;
    dialogTemplate.exStyle = WS_EX_TOOLWINDOW;
    SetDialogTemplate(dialogTemplate);
    MapSessionMessages();
}

CBrasswickerDlg::~CBrasswickerDlg()
{
    if (GetSafeHwnd() != nullptr)
        OnClose();
}

BOOL CBrasswickerDlg::CreateHidden(CWnd* owner)
{
    m_host = owner;
    if (!Create(kTemplateId, nullptr))
        return FALSE;
    if (owner != nullptr)
        SetOwner(owner);
    return TRUE;
}

void CBrasswickerDlg::MapSessionMessages()
{
    MapMessage(WM_TRADE_CONNECT, [this](WPARAM w, LPARAM) {
        m_channels.OnConnectRequest(w);
        return LRESULT{0};
    });
    MapMessage(WM_TRADE_RECONNECT, [this](WPARAM, LPARAM) {
        m_poster.StartAttempt();
        m_channels.OnReconnectButton();
        return LRESULT{0};
    });
    for (UINT message : {WM_TRADE_ONCONNECT, WM_MARKET_ONCONNECT})
        MapMessage(message, [this](WPARAM w, LPARAM l) {
            m_channels.OnConnect(static_cast<int>(w), static_cast<int>(l));
            return LRESULT{0};
        });
    for (UINT message : {WM_TRADE_ONDISCONNECT, WM_MARKET_ONDISCONNECT})
        MapMessage(message, [this](WPARAM w, LPARAM) {
            m_channels.OnDisconnect(static_cast<int>(w));
            return LRESULT{0};
        });
    MapMessage(WM_TRADE_ONLOGIN, [this](WPARAM, LPARAM l) {
        OnTradeLoginMessage(l);
        return LRESULT{0};
    });
    MapMessage(WM_MARKET_ONLOGIN, [this](WPARAM, LPARAM l) {
        m_channels.OnMarketLogin(l);
        return LRESULT{0};
    });
    MapMessage(WM_TRADE_KICKOUT, [this](WPARAM, LPARAM l) {
        OnKickOut(static_cast<int>(l));
        return LRESULT{0};
    });
    MapMessage(WM_TRADE_RECEIVED, [this](WPARAM w, LPARAM) {
        m_channels.OnReceived(static_cast<int>(w));
        return LRESULT{0};
    });
    MapMessage(WM_TRADE_COMMAND,
               [this](WPARAM, LPARAM) { return m_dispatcher ? m_dispatcher->OnPXR9Cmd() : LRESULT{0}; });
    MapMessage(WM_TRADE_SHOWTEXT, [this](WPARAM, LPARAM l) {
        OnShowText(l);
        return LRESULT{0};
    });
    MapMessage(WM_TRADE_SHOWMAIN, [](WPARAM, LPARAM) { return LRESULT{0}; });
    MapMessage(WM_LIVE_LIST, [this](WPARAM, LPARAM l) {
        m_neighbours.push->OnLiveList(l);
        return LRESULT{0};
    });
    MapMessage(WM_TRADE_PUSHMSG, [this](WPARAM w, LPARAM l) {
        OnPushMessage(w, l);
        return LRESULT{0};
    });
    MapMessage(WM_SPEEDTEST_RESULT, [this](WPARAM, LPARAM l) {
        OnSpeedTestResult(static_cast<int>(l));
        return LRESULT{0};
    });
    MapMessage(WM_TRADE_OPENORDER, [this](WPARAM, LPARAM l) {
        OnTradeWindowOrder(reinterpret_cast<const TradeWindowItem*>(l));
        return LRESULT{0};
    });
    MapMessage(WM_DATA_NOTIFY, [this](WPARAM w, LPARAM l) {
        OnDataNotify(static_cast<int>(w & 0xff), l);
        return LRESULT{0};
    });
}

BOOL CBrasswickerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!pxr9::ui::SetProgramIcon(*this))
        WriteRunLog(1, L"CBrasswickerDlg cannot read the application icon img/main.ico");
    m_reconnectSkin.LoadBitmap(kReconnectSkinId);
    m_reconnectButton.Create(L"", CRect(CPoint(0, 0), SessionSurface::kReconnectSize), this, kReconnectButtonId,
                             WM_TRADE_RECONNECT);
    m_reconnectButton.SetBkBmp(&m_reconnectSkin, kReconnectSkinLeftEdge, kReconnectSkinRightEdge, FALSE);
    m_reconnectButton.m_crText = RGB(128, 128, 128);
    m_reconnectButton.ShowWindow(SW_HIDE);
    // The surface's fonts: 13 px bold for the caption, 12 px underlined for the hot spots.
    m_captionFont.CreateFont(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, kChineseBig5Charset, 0, 0, 0, 0,
                             L"\u5B8B\u4F53");
    m_spotFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, kChineseBig5Charset, 0, 0, 0, 0,
                          L"\u5B8B\u4F53");
    m_surface.LoadImages();
    LayoutSurface();
    // The skin every trade window draws with.
    LoadTradeSkinResources();
    SetTradeServerTimeMs(static_cast<std::int64_t>(pxr9::core::WallNow()) * 1000);
    CTradeData::GetInstance()->Reset();
    OpenSession();
    SetWindowText(LangText(kTradingCaptionText));
    if (m_infoTip.Create(this))
        m_infoTip.SetIcon(kInfoTipIconId);
    // The trade window strip, hidden until the first login's lists are in.
    m_tradeWnd.Create(LangText(kTradeStripCaptionText), m_surface.StripRect(), this, kTradeStripId);
    // The hosted trade windows, hidden under the host; the main frame takes the panel back.
    m_neighbours.windows->CreateAll(m_host != nullptr ? m_host->GetSafeHwnd() : nullptr);
    m_neighbours.shell->RebuildToolbar();
    m_neighbours.shell->ShowTradePane(3, m_neighbours.windows->PanelWindow());
    SetTimer(kTimerOwnerVisible, 1000, nullptr);
    CData::GetInstance()->AddWnd(m_hWnd);
    CData::GetInstance()->GetDict().AddWnd(m_hWnd);
    CData::GetInstance()->GetMarketData().AddWnd(m_hWnd);
    CState::GetInstance()->AddWnd(m_hWnd);
    CTradeMsgCenter::GetInstance()->AddWnd(m_hWnd);
    m_neighbours.speedTest->Init();
    m_neighbours.speedTest->SetResultTarget(m_hWnd, WM_SPEEDTEST_RESULT);
    m_neighbours.speedTest->SetDemo(CConfig::GetInstance()->IsDemo());
    m_neighbours.realDemo->InstallResultCallbacks(m_hWnd);
    m_neighbours.push->Attach(m_hWnd);
    return TRUE;
}

void CBrasswickerDlg::OpenSession()
{
    // A login the trader starts in the login window (a relogin prompt's) replaces a switch still
    // waiting: its refusal is that login's own, never the switch's.
    m_switcher.CancelSwitch();
    if (m_link)
        m_link->Close();
    m_dispatcher.reset();
    m_poster.SetWindow(m_hWnd);
    m_poster.StartAttempt();
    m_link = m_linkFactory(m_poster);
    CTradeData* store = CTradeData::GetInstance();
    m_link->SetTradeData(store);
    m_channels.Attach(m_hWnd, m_link.get());
    m_channels.SetRelayCode(kLoginStateIdle);
    m_channels.SetAutoReconnect(false);
    m_channels.ClearKickOut();
    const pxr9::trading::TradeDispatchPeers peers{
        m_link->ListRequests(), *this, *m_neighbours.orders, *m_neighbours.panel, *m_neighbours.messages,
        *m_neighbours.lines,    m_hWnd};
    m_dispatcher = std::make_unique<pxr9::trading::TradeCommandDispatcher>(*store, peers, GetAppDir());

    // The trusted certificate file of TLS servers: [TPC_D] TPC_D of the client settings, beside
    // the program.
    const CString clientIni = pxr9::foundation::AppConfigFile(L"qkclt.ini");
    CString certificate = pxr9::core::ReadProfileString(clientIni, L"TPC_D", L"TPC_D");
    if (certificate.IsEmpty())
        certificate = L"TPC_D";
    for (int channel = 0; channel < 2; ++channel)
        m_link->SetSSL(channel, false, GetAppDir() + certificate);
    m_channels.LoadServerLists();
}

// --- Window procedure ----------------------------------------------------------------------------

LRESULT CBrasswickerDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PUSH_CLOSE:
        // wParam is the closing pop-up's window handle itself; the registry destroys only pop-ups
        // it holds, so an unknown or stale handle changes nothing.
        m_neighbours.push->ClosePopup(reinterpret_cast<HWND>(wParam));
        WriteRunLog(2, L"CBrasswickerDlg::WindowProc WM_PUSH_CLOSE");
        return 0;
    case WM_CLOSE:
        // Posted by the popup's Esc and by the shell; its wParam carries nothing.
        OnClose();
        return 0;
    case WM_COPYDATA:
        return OnCopyData(wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_TRADE_MSG:
        OnTradeMessage(reinterpret_cast<const TradeMsgInfo*>(wParam));
        return CDialog::WindowProc(message, wParam, lParam);
    case WM_TRADE_PLACE_PANEL:
        PlacePanel(PanelStart::Closed);
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // A press on the caption or the border activates the dialog first, as a click would.
        SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0);
        return CDialog::WindowProc(message, wParam, lParam);
    default:
        if (m_realDemo.OnMessage(message, wParam, lParam))
            return 0;
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CBrasswickerDlg::OnSpeedTestResult(int kind)
{
    // The measured trade servers replace the configuration's list whole.
    if (kind != kPingbenchTradeServers)
        return;
    const std::list<SpeedTestResult> results = m_neighbours.speedTest->Results(kind);
    if (results.empty())
        return;
    std::vector<MeasuredServer> measured;
    for (const SpeedTestResult& result : results)
        measured.push_back({result.host,
                            result.port,
                            {static_cast<int>(result.delay), static_cast<int>(result.countA),
                             static_cast<int>(result.countB), result.current}});
    CConfig::GetInstance()->m_vecMeasuredServers = std::move(measured);
}

void CBrasswickerDlg::OnTradeMessage(const TradeMsgInfo* message)
{
    if (message == nullptr)
        return;
    m_neighbours.panel->InsertRealInfo(*message);
    m_neighbours.shell->ShowTradeMessage(*message);
    WriteRunLog(3, L"add log:time=%lld,logtype=%d,type=%s,content=%s", static_cast<long long>(message->time),
                static_cast<int>(message->logtype), message->type.GetString(), message->content.GetString());
}

void CBrasswickerDlg::PlacePanel(PanelStart start)
{
    const HWND panel = m_neighbours.windows->PanelWindow();
    if (!m_neighbours.shell->HasMainFrame() || !::IsWindow(panel))
        return;
    // The user's last choice: a closed pane stays closed, else it floats or docks as it did.
    CUserUsageHabit* habit = CUserUsageHabit::GetInstance();
    habit->SetPaneClosed(ReadUserSettingInt(L"IndentInfo", L"ClosePane", 0) != 0);
    if (habit->IsPaneClosed()) {
        // After a switch the panel is still where the previous account had it.
        if (start == PanelStart::AsPreviousAccountLeftIt)
            m_neighbours.shell->ShowTradePane(3, panel);
        return;
    }
    habit->SetPaneFloating(ReadUserSettingInt(L"IndentInfo", L"FloatPane", 0) != 0);
    // After a switch the panel may still be docked where the previous account had it: pulled out
    // of the dock it would float at the docked size and keep that as the new account's. It leaves
    // the dock first, and floats from there at the new account's own size.
    if (start == PanelStart::AsPreviousAccountLeftIt && habit->IsPaneFloating() &&
        m_neighbours.shell->DockMode() == kDockModeDocked)
        m_neighbours.shell->ShowTradePane(3, panel);
    m_neighbours.shell->ShowTradePane(habit->IsPaneFloating() ? 1 : 2, panel);
}

void CBrasswickerDlg::EndMessageBoxes()
{
    // The program's own dialogs (the popup, this dialog, the trade windows) are not message boxes.
    pxr9::gui::EndOpenMessageBoxes(IDCANCEL);
}

LRESULT CBrasswickerDlg::OnCopyData(WPARAM sender, const COPYDATASTRUCT* data)
{
    // Commands are taken only from windows of this process: the sender's handle must be one of
    // ours. Nothing outside the process reaches the message system.
    if (data == nullptr || sender == 0 || !::IsWindow(reinterpret_cast<HWND>(sender))) {
        WriteRunLog(2, L"CBrasswickerDlg::OnCopyData refused a command without a known sender.");
        return FALSE;
    }
    switch (data->dwData) {
    case 0:
        OnClose();
        break;
    case 1:
        if (!IsWindowVisible()) {
            CRect window;
            GetWindowRect(&window);
            const int desktopRight = GetSystemMetrics(SM_CXSCREEN);
            SetWindowPos(nullptr, desktopRight - window.Width(), 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            ShowWindow(SW_SHOW);
            BringWindowToTop();
        }
        break;
    case 3:
        TellIfTradeLoggedOut();
        break;
    case 4:
        if (!m_neighbours.windows->IsPanelVisible())
            m_neighbours.windows->ShowPanelCentred();
        break;
    case 5:
        if (!m_neighbours.windows->IsInterestVisible())
            m_neighbours.windows->ShowInterestCentred();
        break;
    default:
        break;
    }
    return TRUE;
}

void CBrasswickerDlg::PostShowText(const CString& text)
{
    pxr9::core::PostPayload(m_hWnd, WM_TRADE_SHOWTEXT, 0, std::make_unique<CString>(text));
}

void CBrasswickerDlg::OnShowText(LPARAM lParam)
{
    const std::unique_ptr<CString> text = pxr9::core::TakePayload<CString>(lParam);
    if (text)
        m_neighbours.shell->ShowMessageDlg(*text);
}

void CBrasswickerDlg::OnTradeLoginMessage(LPARAM lParam)
{
    const std::unique_ptr<PXR9_USERLOGININFO> info = pxr9::core::TakePayload<PXR9_USERLOGININFO>(lParam);
    if (info)
        m_channels.OnTradeLogin(*info);
}

void CBrasswickerDlg::OnPushMessage(WPARAM kind, LPARAM lParam)
{
    const std::unique_ptr<std::string> json = pxr9::core::TakePayload<std::string>(lParam);
    if (json)
        m_neighbours.push->OnPushMessage(static_cast<int>(kind), *json);
}

// --- Timers --------------------------------------------------------------------------------------

void CBrasswickerDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (m_channels.OnTimer(nIDEvent))
        return;
    switch (nIDEvent) {
    case kTimerServerClock:
        OnServerClockTick();
        break;
    case kTimerServerTimeRequest:
        if (m_link)
            m_link->GetServerTime();
        break;
    case kTimerTradeServerTime:
        SetTradeServerTimeMs(GetTradeServerTime() * 1000);
        break;
    case 300:
        m_neighbours.push->OnLiveReminder();
        break;
    case kTimerOwnerVisible:
        if (GetOwner() == nullptr || GetOwner()->IsWindowVisible())
            KillTimer(kTimerOwnerVisible);
        break;
    case kTimerPositionRequest:
        KillTimer(kTimerPositionRequest);
        if (m_link)
            m_link->ListRequests().GetPositionList(m_accountId, 0);
        break;
    default:
        CDialog::OnTimer(nIDEvent);
        break;
    }
}

// --- Reset and close -------------------------------------------------------------------------------

void CBrasswickerDlg::Reset()
{
    WriteRunLog(1, L"Reset.");
    CloseTradeWindows();
    m_channels.StopChannels();
    ReinitTradeState();
}

void CBrasswickerDlg::CloseTradeWindows()
{
    EndMessageBoxes();
    m_neighbours.windows->CloseAll();
    if (m_tradeWnd.GetSafeHwnd() != nullptr)
        m_tradeWnd.ShowWindow(SW_HIDE);
    m_tradeWnd.RemoveAllTradeWnd();
    // Nothing of the ended session stays in the panel; the panel keeps the place the trader gave
    // it (docked, floating or closed), which the next login reads back.
    m_neighbours.windows->ClearPanel();
    m_neighbours.web->CloseSessionWindows();
}

void CBrasswickerDlg::ReinitTradeState()
{
    CTradeMsgCenter::GetInstance()->ClearMsgList();
    CTradeData* store = CTradeData::GetInstance();
    store->Reset();
    m_neighbours.shell->RepaintStatusBar();
    m_neighbours.windows->ResetAccountWindows();
    m_channels.OnReceived(kTradeChannel);
    m_channels.OnReceived(kMarketChannel);
    CInterfaceSymbol::GetInstance()->Clear();
    store->ClearAll();
    if (m_dispatcher) {
        m_dispatcher->LoadState().ResetListPaging();
        m_dispatcher->LoadState().ResetLoadFlags();
    }
    m_mainWindowShown = false;
    CInterfaceLockSymbol::GetInstance()->Clear();
}

void CBrasswickerDlg::CancelConnect(bool relay)
{
    m_popup.StopCountdown();
    m_popup.SetStatusText(CString(), 0);
    Reset();
    KillTimer(kTimerReconnectCountdown);
    if (relay)
        m_popup.RelayLoginState(m_channels.RelayCode());
}

void CBrasswickerDlg::LogoutAndClose()
{
    if (m_link)
        m_link->LogOut2(ChannelController::LogoutAccountId(), CTradeData::GetInstance()->GetCompanyId());
    OnClose();
}

void CBrasswickerDlg::OnClose()
{
    if (GetSafeHwnd() == nullptr)
        return;
    if (m_popup.GetSafeHwnd() != nullptr)
        m_popup.DestroyWindow();
    DestroyMiniModeWindow();
    m_neighbours.windows->DestroyAll();
    // The web report windows and the live room belong to the web content, which outlives the
    // dialog: they leave the screen with the trade side.
    m_neighbours.web->CloseSessionWindows();
    if (m_infoTip.GetSafeHwnd() != nullptr)
        m_infoTip.DestroyWindow();
    m_neighbours.push->DestroyAllPopups();
    m_surface.ReleaseImages();
    ReleaseTradeSkinResources();
    for (UINT_PTR id :
         {UINT_PTR{kTimerServerClock}, UINT_PTR{kTimerTradeServerTime}, UINT_PTR{kTimerServerTimeRequest}})
        KillTimer(id);
    m_channels.DestroySocket(kTradeChannel);
    m_channels.DestroySocket(kMarketChannel);
    if (m_link)
        m_link->Close();
    m_dispatcher.reset();
    m_channels.Attach(m_hWnd, nullptr);
    m_link.reset();
    ClearTradeState();
    m_neighbours.speedTest->Stop();
    m_poster.SetWindow(nullptr);
    DestroyWindow();
    pxr9::CGroupSymbolListAckCmd::ResetBuf();
    pxr9::CGroupTradeTimeListAckCmd::ResetBuf();
}

void CBrasswickerDlg::ClearTradeState()
{
    m_tradeWnd.RemoveAllTradeWnd();
    // The hand record is saved empty: the terminal keeps no hand figures of its own.
    CStashbook::GetInstance()->SaveUserHandInfo(CString(), 0, 0.0F);
    CTradeData::GetInstance()->ClearAll();
    CInterfaceSymbol::GetInstance()->Clear();
    CInterfaceSymbol::DestroyInstance();
    CTradeData::DestroyInstance();
}

void CBrasswickerDlg::ChangeLanguage()
{
    // The terminal's language, once it has read one.
    const int language = CLangPublic::CurrentLanguage();
    if (language >= 0 && language <= 2)
        SetTradeLanguage(language);
    SetWindowText(LangText(kTradingCaptionText));
    m_tradeWnd.ChangeLange(LangText(kTradeStripCaptionText));
    if (m_reconnectTextId != 0)
        ShowReconnectButton(m_reconnectTextId);
    m_neighbours.windows->ApplyLanguage();
    m_neighbours.web->RefreshLanguage();
    Invalidate();
}

// --- IChannelOwner -----------------------------------------------------------------------------------

void CBrasswickerDlg::OnTradeLoginRefused(int result)
{
    static_cast<void>(ReturnFromRefusedSwitch(result));
}

bool CBrasswickerDlg::ReturnFromRefusedSwitch(int result)
{
    if (!m_switcher.IsSwitchPending())
        return false;
    // Before the switched account's store opened the previous account comes back; once it is open
    // the new account is in, and its hand-over waits for the reconnect. The trader is told the
    // switch's first failure.
    if (m_switcher.OnSwitchFailed())
        m_neighbours.shell->ShowMessageDlg(GetErrorText(result));
    return true;
}

void CBrasswickerDlg::ShowReconnectButton(UINT textId)
{
    m_reconnectTextId = textId;
    if (m_reconnectButton.GetSafeHwnd() == nullptr)
        return;
    m_reconnectButton.SetWindowText(LangText(textId));
    m_reconnectButton.ShowWindow(SW_SHOW);
}

void CBrasswickerDlg::HideReconnectButton()
{
    m_reconnectTextId = 0;
    if (m_reconnectButton.GetSafeHwnd() != nullptr)
        m_reconnectButton.ShowWindow(SW_HIDE);
}

bool CBrasswickerDlg::IsReconnectButtonShown() const
{
    return m_reconnectButton.GetSafeHwnd() != nullptr && (m_reconnectButton.GetStyle() & WS_VISIBLE) != 0;
}

void CBrasswickerDlg::Repaint()
{
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CBrasswickerDlg::ClearListPaging()
{
    if (m_dispatcher)
        m_dispatcher->LoadState().ResetListPaging();
}
