/*
 * Keeps the one login popup, trading dialog and optional mini-mode window of the process in a
 * single function-local record, and offers free functions that act on them. A start either
 * restarts the existing windows in place or builds the popup, the dialog and the mini mode in that
 * order, then names the environment and, if asked, posts the connect message. The session
 * functions then work through the dialog's channels and relay the outcome to the popup. Most entry
 * points fetch the dialog first and return quietly without it; some need only the object, others
 * also its window.
 */
#include "trading/session/TradeModule.h"

#include "foundation/AppMessenger.h"
#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/CodePage.h"
#include "trading/TradeData.h"
#include "trading/TradeNameTranslation.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeTexts.h"

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

using namespace pxr9::trading::session;

namespace {

// The callers' direction (0 buy, 1 sell) as the order windows take it.
pxr9::qkconnect::TradeDirection OrderDirection(int direction)
{
    using pxr9::qkconnect::TradeDirection;
    // Anything but 0 or 1 becomes kNone, so -1 or 2 is neither buy nor sell.
    return direction == 0 ? TradeDirection::kBuy : direction == 1 ? TradeDirection::kSell : TradeDirection::kNone;
}

bool IsDictionaryCode(int codeId)
{
    // The lookup needs a record to fill, but only its success counts here.
    CodeInfo info;
    return CData::GetInstance()->GetDict().GetCodeInfo(codeId, info);
}

// The trade name (empty when the store knows none) of a dictionary code the order functions may
// go on with; none for an unknown code or a refused reference code (the dialog shows why).
std::optional<CString> OrderableTradeName(CBrasswickerDlg& dialog, int codeId)
{
    // The dictionary check comes first, so an unknown code ends here without the dialog being
    // asked.
    if (!IsDictionaryCode(codeId))
        return std::nullopt;
    std::string tradeName;
    GetTradeNameByCode(codeId, tradeName);
    // The dialog is told whether a trade name was found. A code it lets through without one goes
    // on with an empty string, which callers must tell apart from nullopt.
    if (dialog.RefuseReferenceCode(codeId, !tradeName.empty()))
        return std::nullopt;
    return CString(tradeName.c_str());
}

// Member order matters: the dialog holds a reference to the popup, and members are destroyed in
// reverse, so the mini mode goes first, then the dialog, then the popup.
struct TradeModule
{
    std::unique_ptr<CLoginDlg> popup;
    std::unique_ptr<CBrasswickerDlg> dialog;
    pxr9::trading::session::MiniModeMaker miniModeMaker;
    std::unique_ptr<pxr9::trading::session::IMiniModeWindow> miniMode;
    CWnd* host = nullptr;
    bool hosted = false;
    int urlMode = CClientConfig::kUrlModeSimplified;
};

// The record is made on first use, so the setters work before the module has started.
TradeModule& Module()
{
    static TradeModule module;
    return module;
}

// Atomic, so a reader gets a whole 64-bit value, never half of an update. It stays 0 until the
// first time is set and does not advance by itself between updates.
std::atomic<std::int64_t> g_tradeServerTimeMs{0};

// An unlisted language falls back to the simplified pages: 1 gives traditional, 2 English, and 0
// or 7 simplified.
int UrlModeForLanguage(int language)
{
    switch (language) {
    case 1:
        return CClientConfig::kUrlModeTraditional;
    case 2:
        return CClientConfig::kUrlModeEnglish;
    default:
        return CClientConfig::kUrlModeSimplified;
    }
}

// The dialog when it has its window.
CBrasswickerDlg* LiveDialog()
{
    CBrasswickerDlg* dialog = GetTradeDialog();
    return dialog != nullptr && dialog->GetSafeHwnd() != nullptr ? dialog : nullptr;
}

} // namespace

std::int64_t GetTradeServerTimeMs()
{
    return g_tradeServerTimeMs;
}

void SetTradeServerTimeMs(std::int64_t ms)
{
    g_tradeServerTimeMs = ms;
}

void SetMiniModeMaker(pxr9::trading::session::MiniModeMaker maker)
{
    Module().miniModeMaker = std::move(maker);
}

pxr9::trading::session::IMiniModeWindow* GetMiniModeWindow()
{
    return Module().miniMode.get();
}

void DestroyMiniModeWindow()
{
    Module().miniMode.reset();
}

CBrasswickerDlg* GetTradeDialog()
{
    return Module().dialog.get();
}

CLoginDlg* GetTradeLoginPopup()
{
    return Module().popup.get();
}

int GetTradeUrlMode()
{
    return Module().urlMode;
}

// The text library receives the language number as it stands, while the URL mode is kept twice,
// here for GetTradeUrlMode and in the client configuration, so both must change together.
void SetTradeLanguage(int language)
{
    TradeModule& module = Module();
    CTextRes::GetInstance()->SetLangType(language);
    module.urlMode = UrlModeForLanguage(language);
    CClientConfig::GetInstance()->SetUrlMode(module.urlMode);
}

// The language is set before any window is made. The environment is set on both paths before the
// connect message is posted, so the connection never starts under the previous environment.
HWND StartTradeModule(CWnd* host, const CString& account, const CString& password, int language, bool connectNow,
                      const CString& environment, const SessionNeighbours& neighbours)
{
    TradeModule& module = Module();
    module.hosted = true;
    module.host = host;
    SetTradeLanguage(language);

    // Restart in place: popup and dialog were created together, so a dialog with a window implies
    // a popup. The windows, and the neighbours given at creation, are kept; only the session state
    // is cleared.
    if (module.dialog && module.dialog->GetSafeHwnd() != nullptr) {
        module.popup->StopCountdown();
        module.popup->SetStatusText(CString(), 0);
        module.dialog->Reset();
        module.dialog->KillTimer(kTimerReconnectCountdown);
        // The flag is the inverse of connectNow: 0 when the module connects by itself, 1 when the
        // user is to log in by hand.
        CTradeData::GetInstance()->SetManualLoginFlag(connectNow ? 0 : 1);
    } else {
        module.popup = std::make_unique<CLoginDlg>();
        // The popup must exist first, because the dialog is constructed on a reference to it.
        module.dialog = std::make_unique<CBrasswickerDlg>(*module.popup, neighbours);
        CTradeData::GetInstance()->SetManualLoginFlag(connectNow ? 0 : 1);
        module.popup->Create(CLoginDlg::kTemplateId, host);
        module.dialog->CreateHidden(host);
        // An empty maker would throw when called, so the test is what lets the module run without
        // a mini mode.
        if (module.miniModeMaker)
            module.miniMode = module.miniModeMaker(host);
        // The popup can be given the dialog's handle only now, after both windows have been
        // created.
        module.popup->SetTradeDialog(module.dialog->GetSafeHwnd());
        module.popup->FocusFirstInput();
        module.dialog->ChangeLanguage();
    }
    // Every start names its environment: a real/demo switch, or a login with an account of the
    // other environment, takes that environment's server lists for both channels.
    module.dialog->SetEnvironment(environment);
    // Without connectNow the account and password arguments are ignored and the popup keeps its
    // fields.
    if (connectNow) {
        module.popup->SetAccount(account);
        module.popup->SetPassword(password);
        // Posted rather than sent, so connecting begins from the message queue and not inside this
        // call.
        module.dialog->PostMessage(WM_TRADE_CONNECT, 0, 0);
    }
    return module.dialog->GetSafeHwnd();
}

// Goes through the ordinary start with no host, empty credentials and connectNow false, so the
// manual-login flag becomes 1 and nothing is posted; the popup is then shown for input.
HWND StartTradeModuleWithoutLoginWindow(int language, const CString& environment, const SessionNeighbours& neighbours)
{
    const HWND dialog = StartTradeModule(nullptr, CString(), CString(), language, false, environment, neighbours);
    TradeModule& module = Module();
    module.hosted = false;
    module.popup->CenterWindow();
    module.popup->ShowWindow(SW_SHOW);
    module.popup->FocusFirstInput();
    return dialog;
}

HWND Brasswick::start(HWND loginWindow, int, const CString& account, const CString& password, HWND parent,
                      bool connectNow, const SessionNeighbours& neighbours)
{
    CAppMessenger* messenger = GetAppMessenger();
    // The messenger is armed before the start, so it already has its login window when the module
    // begins to work.
    messenger->Arm(loginWindow, account);
    // The shell hands its main window in; without one the module's windows have no owner.
    CWnd* host = parent != nullptr ? CWnd::FromHandle(parent) : nullptr;
    return StartTradeModule(host, account, password, CTextRes::GetInstance()->GetLangType(), connectNow,
                            messenger->m_strEnv, neighbours);
}

// The mini mode goes first and the popup outlives the dialog that refers to it; the text library
// goes last, after the windows. The mini-mode maker and the URL mode are kept for a later start.
void DestroyTradeModule()
{
    TradeModule& module = Module();
    module.miniMode.reset();
    module.dialog.reset();
    module.popup.reset();
    module.host = nullptr;
    CTextRes::DestroyInstance();
}

// The relay code is read after the reset, so the popup relays the state the channels are left in,
// not the one before logout.
void TradeModuleLogout()
{
    CBrasswickerDlg* dialog = LiveDialog();
    if (dialog == nullptr)
        return;
    CLoginDlg& popup = *GetTradeLoginPopup();
    popup.StopCountdown();
    popup.SetStatusText(CString(), 0);
    // The next login is the login window's own, never the login of a switch still waiting.
    dialog->CancelAccountSwitch();
    dialog->Reset();
    dialog->KillTimer(kTimerReconnectCountdown);
    popup.RelayLoginState(dialog->Channels().RelayCode());
}

// The old session is closed under its own environment; only then is the messenger's environment
// set and the session opened.
void ReopenTradeSession()
{
    CBrasswickerDlg* dialog = LiveDialog();
    if (dialog == nullptr)
        return;
    TradeModuleLogout();
    dialog->SetEnvironment(GetAppMessenger()->m_strEnv);
    dialog->OpenSession();
}

// Relays a fixed idle state instead of the channels' code, and unlike a logout does not itself
// stop the countdown or cancel a waiting account switch.
void ResetTradeModule()
{
    CBrasswickerDlg* dialog = LiveDialog();
    if (dialog == nullptr)
        return;
    dialog->Reset();
    CLoginDlg& popup = *GetTradeLoginPopup();
    popup.RelayLoginState(kLoginStateIdle);
    popup.SetStatusText(LangText(kTradeServerUnreachableText), 0);
}

// Does nothing while no server is chosen (0). The lists are loaded before the chosen host and port
// are preferred, and the connect request comes last so that it uses that preference.
void ReconnectToChosenServer()
{
    CBrasswickerDlg* dialog = LiveDialog();
    if (dialog == nullptr || CConfig::GetInstance()->m_nServerChosen == 0)
        return;
    dialog->Reset();
    GetTradeLoginPopup()->RelayLoginState(dialog->Channels().RelayCode());
    dialog->Channels().LoadServerLists();
    const CConfig* config = CConfig::GetInstance();
    dialog->Channels().PreferTradeServer({config->GetLastTradeHost(), config->m_nTradeServerPort});
    dialog->Channels().OnConnectRequest(kTradeChannel);
}

// A 0 does not prove a login: it is also the answer when the dialog or its window is absent.
int IsTradeLoggedOut()
{
    CBrasswickerDlg* dialog = LiveDialog();
    return dialog != nullptr && dialog->Channels().State(kTradeChannel) != kChannelLoggedIn ? 1 : 0;
}

void RequestAllIndentList()
{
    CBrasswickerDlg* dialog = LiveDialog();
    // Only a logged-in trade channel is reloaded, and through its own drop handling: the drop
    // closes the channel (auto-reconnect arms the countdown) before anything connects again, so no
    // second connection is opened beside the first.
    if (dialog == nullptr || dialog->Channels().State(kTradeChannel) != kChannelLoggedIn)
        return;
    dialog->Channels().OnDisconnect(kTradeChannel);
    // If the drop handling left the channel in a state other than idle, it has its own way back
    // and no request is made here.
    if (dialog->Channels().State(kTradeChannel) == kChannelIdle)
        dialog->Channels().OnConnectRequest(kTradeChannel);
    dialog->Invalidate();
    WriteRunLog(1, L"Request all indent list.");
}

// The name mode is switched even without a dialog, so views built later start from the new mode.
void ToggleSymbolNames()
{
    CConfig::GetInstance()->ToggleNameMode();
    if (CBrasswickerDlg* dialog = LiveDialog())
        dialog->RefreshTradeViews();
}

// Needs only the dialog object, not its window.
void OpenOrderWindow(int codeId, int direction, int orderKind)
{
    CBrasswickerDlg* dialog = GetTradeDialog();
    if (dialog == nullptr)
        return;
    if (const std::optional<CString> tradeName = OrderableTradeName(*dialog, codeId))
        dialog->OpenOrderDialog(codeId, OrderDirection(direction), orderKind, *tradeName);
}

std::uint8_t QuickMarketOrder(int codeId, int direction, std::uint16_t slippage, double volume)
{
    CBrasswickerDlg* dialog = GetTradeDialog();
    // The tests run left to right: dialog, code, then login, so a refused code never reaches the
    // login check. Only the presence of the name is tested; an empty one passes.
    if (dialog == nullptr || !OrderableTradeName(*dialog, codeId) || dialog->CheckLogin() == 0)
        return 0;
    return dialog->FlashMarketOrder(codeId, OrderDirection(direction), slippage, volume) ? 1 : 0;
}

void ShowNoticePage(int pageId)
{
    if (CBrasswickerDlg* dialog = GetTradeDialog())
        dialog->WebPages().ShowNoticePage(pageId);
}

void ShowSymbolInViews(int codeId, int value)
{
    if (CBrasswickerDlg* dialog = LiveDialog())
        dialog->ShowSymbolInViews(codeId, value);
}

namespace {

TradePanelRecogniser& PanelRecogniser()
{
    static TradePanelRecogniser recogniser;
    return recogniser;
}

} // namespace

void SetTradePanelRecogniser(TradePanelRecogniser recogniser)
{
    PanelRecogniser() = std::move(recogniser);
}

// The dialog test comes first, so the recogniser is asked only about other windows. With no
// recogniser set these answer 0, since calling an empty function would throw.
int IsTradeWindowClass(const CWnd* window)
{
    if (window == nullptr)
        return 0;
    if (dynamic_cast<const CDialog*>(window) != nullptr)
        return 1;
    return PanelRecogniser() && PanelRecogniser()(*window) ? 1 : 0;
}
