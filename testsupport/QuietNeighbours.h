/*
 * Supplies do-nothing implementations of the interfaces a trading session calls, and a way to plug
 * them in. A test keeps one QuietProgramNeighbours, passes it to WithQuietNeighbours together with
 * the neighbours it wants to watch, and gets back a set whose empty places point into that object.
 * The quiet classes hold no state, so their answers stay the same whatever was called before, and
 * no order of calls is needed. The set holds plain pointers, so the QuietProgramNeighbours must
 * live as long as anything that uses them.
 */
#pragma once
// Quiet neighbours for tests whose trading session needs the program's windows, shell and login
// subsystem but checks none of them: no window and no user is there, so every query answers "not
// visible" or empty, nothing is confirmed, nothing is started and every other call does nothing. A
// test's own recorder derives from one and overrides what it watches.

#include "trading/OrderWindows.h"
#include "trading/PositionsPanel.h"
#include "trading/TradeLines.h"
#include "trading/TradeMessageSink.h"
#include "trading/session/EmbeddedTradeWindows.h"
#include "trading/session/LoginWindowLink.h"
#include "trading/session/SessionNeighbours.h"
#include "trading/session/SetWebProxy.h"

#include <optional>
#include <string>
#include <vector>

namespace pxr9::trading::testing {

// One object stands for five interfaces, so a recorder derived from it can note calls to all of
// them in a single sequence. It sees the calls of an interface only if that interface's pointer in
// SessionNeighbours is set to it; giving it as `orders` alone leaves the other four with the quiet
// object.
class QuietTradeWindows : public IOrderWindows,
                          public IPositionsPanel,
                          public ITradeMessageSink,
                          public ITradeLines,
                          public session::IEmbeddedTradeWindows
{
public:
    // IOrderWindows
    [[nodiscard]] bool ShowsProduct(const std::string&, int) const override { return false; }
    // Visibility and existence are separate queries. A recorder that pretends the dialog is open
    // should answer both this and HasOrderDialogWindow, or the session sees a visible dialog
    // without a window.
    [[nodiscard]] bool IsOrderDialogVisible() const override { return false; }
    [[nodiscard]] bool HasOrderDialogWindow() const override { return false; }
    // An empty optional says that no order is waiting, which a default-made WaitingOrder could not
    // say. The flash and close queries below answer the same way.
    [[nodiscard]] std::optional<WaitingOrder> OrderDialogWaitingOrder() const override { return std::nullopt; }
    void OnMarketOrderSuccess(const PXR9_CHICANG_INDENT*, int) override {}
    void OnPendOrderSuccess(const PXR9_DATA_ORDER*, int, int) override {}
    // The copy is dropped, so OrderDialogWaitingOrder still answers nothing afterwards. A test
    // that needs the order back has to keep it in its own override.
    void SetOrderDialogCopy(const PXR9_DATA_ORDER&) override {}
    void UpdateMargin() override {}
    void RefreshOrderQuote(const QuoteRecord&, const CString&) override {}
    [[nodiscard]] std::optional<WaitingOrder> FlashWaitingOrder() const override { return std::nullopt; }
    void ShowDealResult(const PXR9_CHICANG_INDENT*, int) override {}
    void SetFlashCopy(const PXR9_DATA_ORDER&) override {}
    [[nodiscard]] bool IsCloseDialogVisible() const override { return false; }
    [[nodiscard]] std::optional<WaitingOrder> CloseWaitingOrder() const override { return std::nullopt; }
    // Stays empty even after SetCloseDialogPosition, which stores nothing.
    [[nodiscard]] std::optional<_st_Data2_Pos> CloseDialogPosition() const override { return std::nullopt; }
    void SetCloseDialogPosition(const _st_Data2_Pos&) override {}
    void SetCloseDialogCopy(const PXR9_DATA_ORDER&) override {}
    void ShowCloseDeal(const PXR9_DATA_DEAL&) override {}
    void OnCloseSuccess(const _st_Data2_Pos*, int) override {}
    void RefreshClosePositions(const QuoteRecord&, const CString&) override {}
    [[nodiscard]] bool IsStopDialogVisible() const override { return false; }
    [[nodiscard]] CString StopDialogPositionText() const override { return {}; }
    void HideStopDialog() override {}
    void OnSetSuccess(const _st_Data2_Pos*, int) override {}
    void RefreshStopQuote(const QuoteRecord&, const CString&) override {}
    void UpdateAccount() override {}

    // IPositionsPanel
    [[nodiscard]] bool HasPanelWindow() const override { return false; }
    void InsertChiCangList(const PXR9_CHICANG_INDENT&) override {}
    void UpdateChiCangList(const PXR9_CHICANG_INDENT&) override {}
    // No row was ever kept, so there is none to remove and the answer is false even for a position
    // that InsertChiCangList was just given.
    bool RemoveChiCangList(const CString&) override { return false; }
    void RefreshChiCangList(const QuoteRecord&, int, const CString&) override {}
    void InsertOrderList(const PXR9_DATA_ORDER&) override {}
    void UpdateOrderList(const std::string&, int) override {}
    void RemoveOrderList(const PXR9_DATA_ORDER&) override {}
    void UpdateOrderRow(const PXR9_DATA_ORDER&) override {}
    void UpdateAccountInfo() override {}
    void RefreshAllProductNames() override {}
    void AddTodayDealRow(const PXR9_DATA_DEAL&) override {}
    void AddTodayWinRow(const PXR9_DATA_DEAL&) override {}
    void ClearSettlementGrids() override {}
    void RefreshLayout() override {}
    // Empty for whatever grid and column is asked, also after rows were inserted, because the
    // insert calls above keep nothing.
    [[nodiscard]] CString GetFirstRowCell(PanelGrid, int) const override { return {}; }
    void InsertRealInfo(const TradeMsgInfo&) override {}

    // ITradeMessageSink
    void AddResponseMsg(int, int) override {}
    // The message calls return nothing and leave no trace here; a test that checks which messages
    // a reply causes overrides those it expects.
    void AddDealMsg(const PXR9_DATA_DEAL&) override {}
    void AddPendingOrderMsg(const PXR9_DATA_ORDER&) override {}
    void AddOrderModifyMsg(const PXR9_DATA_ORDER&, const PXR9_DATA_ORDER*) override {}
    void AddOrderStatusMsg(const PXR9_DATA_ORDER&, int, bool) override {}
    void AddPositionStopsMsg(const PXR9_CHICANG_INDENT&, const _st_Data2_Pos&, bool) override {}
    void AddPositionStopsClearedMsg(const PXR9_CHICANG_INDENT&, const _st_Data2_Pos&) override {}

    // ITradeLines
    void UpdateTradeLines(int, std::uint32_t, int, int) override {}
    void ReloadAllTradeLines() override {}

    // IEmbeddedTradeWindows
    void CreateAll(HWND) override {}
    // CreateAll makes no window, so this has nothing to release and may be called without it, or
    // more than once.
    void DestroyAll() override {}
    void ResetAccountWindows() override {}
    void ShowContractTerms(const std::string&) override {}
    void CloseAll() override {}
    void ClearPanel() override {}
    void CloseUnsentOrders() override {}
    // Agrees with HasPanelWindow, which belongs to another interface but is answered by the same
    // object. An override of one should come with an override of the other.
    [[nodiscard]] HWND PanelWindow() const override { return nullptr; }
    [[nodiscard]] bool IsPanelVisible() const override { return false; }
    [[nodiscard]] bool IsInterestVisible() const override { return false; }
    void ShowPanelCentred() override {}
    void ShowInterestCentred() override {}
    void ShowAccount() override {}
    void HideWaiting() override {}
    void ShowWaiting() override {}
    // Still false after OpenOrder or OpenOrderForPending, as neither opens anything; the stop and
    // close queries behave likewise after their own open calls. A recorder that wants the session
    // to find a dialog open has to override the query too.
    [[nodiscard]] bool IsOrderOpen() const override { return false; }
    [[nodiscard]] bool IsStopOpen() const override { return false; }
    [[nodiscard]] bool IsCloseOpen() const override { return false; }
    void RaiseOrder() override {}
    void RaiseStop() override {}
    void RaiseClose() override {}
    void OpenOrder(const session::OrderWndParam&) override {}
    // The order goes nowhere: 0 is returned for whatever order is given, and FlashWaitingOrder
    // reports none waiting afterwards.
    int SubmitFlashOrder(const PXR9_DATA_ORDER&) override { return 0; }
    void ApplyLanguage() override {}
    void ApplySkin() override {}
    void RefreshAll() override {}
    void ApplyTradeSettings() override {}
    void ClearOrderProducts() override {}
    void RefreshNames() override {}
    void ApplyTimeZone() override {}
    void SelectPanelTab(session::PanelTab) override {}
    void CentrePanel() override {}
    void ShowPanel() override {}
    void BringPanelToTop() override {}
    void RestorePanelFloatSize() override {}
    void SetTopMost(bool) override {}
    void OpenOrderForPending(const PXR9_DATA_ORDER&, int) override {}
    void OpenStopForPosition(const PXR9_CHICANG_INDENT&, int) override {}
    void OpenCloseForPosition(const PXR9_CHICANG_INDENT&) override {}
};

// The login window: rewrites no host and never logs in by phone.
class QuietLoginWindow final : public session::ILoginWindowLink
{
public:
    // Nothing is sent back to the session from here, so a test that relies on a login following
    // this call has to bring it about itself.
    void StartTradeLogin() override {}
    void TradeServersUnreachable() override {}
    [[nodiscard]] CString RewriteTradeHost(const CString& host) const override { return host; }
    [[nodiscard]] bool IsPhoneLogin() const override { return false; }
    // Goes with IsPhoneLogin being false: there is no number to log in with.
    [[nodiscard]] CString GetPhoneNumber() const override { return {}; }
    void SetTradeCompanyId(int) override {}
};

// The shell of a program without a main frame: no user answers its message dialogs, so nothing is
// confirmed, and there is no trade pane to dock the panel in.
class QuietShell : public session::IShellLink
{
public:
    void RequestReLogin(const CString&) override {}
    // 0 is none of the Windows button results: IDOK is 1, IDCANCEL 2, IDYES 6 and IDNO 7. A caller
    // that compares with IDOK or IDYES therefore takes the question as not confirmed, and one that
    // looks for IDCANCEL or IDNO does not find a refusal either. A test that needs an answer
    // overrides the dialog call and returns the button.
    int ShowMessageDlg(const CString&) override { return 0; }
    int AskMessageDlg(const CString&) override { return 0; }
    int ShowMessageDlgEx(const CString&, const CString&, UINT) override { return 0; }
    // The window handed over is neither shown nor given a new parent, and DockMode answers 0
    // afterwards as before.
    void ShowTradePane(int, HWND) override {}
    void ClearStatusTradeTexts() override {}
    void RepaintStatusBar() override {}
    void ShowTradeMessage(const TradeMsgInfo&) override {}
    void ReloadLogo(const CString&) override {}
    void RebuildToolbar() override {}
    void RefreshToolbarAfterLogin() override {}
    void ReloadUserModes() override {}
    void RefreshAfterAccountSwitch() override {}
    void SaveUserSession() override {}
    void LoadUserPages() override {}
    void EndWebSession() override {}
    void OpenWebSession() override {}
    void NotifyMiniMode(int, bool) override {}
    void RefreshMiniModeSkin() override {}
    void RefreshViews() override {}
    void NotifyPanesConfigChanged() override {}
    void ShowSymbolInViews(int, int) override {}
    [[nodiscard]] int DockMode() const override { return 0; }
    // A derived shell that answers true here still has calls that do nothing, so it should
    // override those whose effect its test relies on.
    [[nodiscard]] bool HasMainFrame() const override { return false; }
    void ApplyTopMost(bool) override {}
    void SetSpeedTestDemo(bool) override {}
    void CloseMainWindow() override {}
};

// The push notices without the web content: messages are dropped and no pop-up is held, so a close
// request is refused.
class QuietPushNotices final : public session::IPushNoticeSink
{
public:
    void Attach(HWND) override {}
    void OnLiveList(LPARAM) override {}
    void OnPushMessage(int, const std::string&) override {}
    // False for whatever window is asked, since OnPushMessage and OnLiveList create no pop-up that
    // could be closed.
    bool ClosePopup(HWND) override { return false; }
    void OnLiveReminder() override {}
    void DestroyAllPopups() override {}
};

// The login logic without a login subsystem: it holds no key, no phone and no stored login, starts
// no web request and confirms no password.
class QuietRealDemoLogic final : public session::IRealDemoLogic
{
public:
    void InstallResultCallbacks(HWND) override {}
    [[nodiscard]] std::string GetFixedKey(int) const override { return {}; }
    [[nodiscard]] CString BuildConfigCenterUrl(const CString&, const CString&, bool) override { return {}; }
    // No request goes out and no message reaches the window given, so a caller that waits for the
    // result waits in vain. The other calls here that take a window are silent in the same way.
    void StartConfigCenterLogin(const CString&, HWND, UINT, int) override {}
    void QueryBindAccount(const CString&, const CString&, int, HWND) override {}
    void NewDemoAccount(const CString&, const CString&, const CString&) override {}
    void StartBindCustomer(const CString&, const CString&, bool, HWND) override {}
    void SetOfferAfterBind(int) override {}
    // Empty even right after SetOfferAfterBind, which does not keep its number.
    [[nodiscard]] std::optional<int> TakeOfferAfterBind() override { return std::nullopt; }
    void ClearPendingBind(bool) override {}
    [[nodiscard]] CString GetPhoneNo() const override { return {}; }
    void SetLoginInfo(const CString&, const CString&, const CString&, bool) override {}
    void SetLoginWindowCredentials(const CString&, const CString&) override {}
    // Hands the reply back unchanged and ignores the second text, so a test can compare what is
    // shown with what the server sent.
    [[nodiscard]] CString FormatReplyError(const CString& reply, const CString&) const override { return reply; }
    // Joins the two without a space: code "105" and message "Refused" give "Refused(105)", and an
    // empty message gives "(105)". Both parts stay visible to a test that looks for either.
    [[nodiscard]] CString FormatErrorCode(const CString& code, const CString& message) const override
    {
        return message + L"(" + code + L")";
    }
    [[nodiscard]] CString BuildAddInfoQuery(int, const CString&, const CString&, const CString&) const override
    {
        return {};
    }
    // Returns at once with 0 and leaves the confirmation it was given unused.
    int ConfirmPassword(const CString&, const CString&, const CString&, int, session::BindConfirmation) override
    {
        return 0;
    }
    void ShowBindDemoAccounts(const std::vector<session::PhoneAccountRecord>&, const CString&, int) override {}
    void ShowBindRealAccount(const CString&, const CString&, const std::vector<session::PhoneAccountRecord>&,
                             const CString&, int) override
    {
    }
};

// The system's diagnostics kept out of a test: an empty MAC text and zero figures, with which the
// login still goes out.
class QuietDiagnostics final : public session::IConnectionDiagnostics
{
public:
    // The caller's text is emptied rather than left alone, so nothing it held before can pass for
    // an address.
    int GetMacAddress(CString& address) override
    {
        address.Empty();
        return 0;
    }
    // The figure is set although the answer is false, so a caller that ignores the result still
    // reads 0 and not an uninitialised number.
    bool GetProcessCpuUsage(double& percent) override
    {
        percent = 0;
        return false;
    }
    [[nodiscard]] MemoryStatus GetMemoryStatus() override { return {}; }
};

// The program's own neighbours of a trading session, each quiet; the proxy is the real reader of
// the test's program folder (no proxy unless the test writes one).
struct QuietProgramNeighbours
{
    // Serves five of the pointers that WithQuietNeighbours fills. QuietDiagnostics has no place in
    // this struct, so a test that wants it makes its own.
    QuietTradeWindows windows;
    QuietShell shell;
    QuietLoginWindow loginWindow;
    session::SetWebProxySettings proxy;
    QuietPushNotices push;
    QuietRealDemoLogic realDemo;
};

// The neighbours given, with each of the program's own that was not given taken from `quiet`.
[[nodiscard]] inline session::SessionNeighbours WithQuietNeighbours(QuietProgramNeighbours& quiet,
                                                                    session::SessionNeighbours given = {})
{
    // Generic because the pointers have different types: the assignment converts the quiet object
    // to the interface that the pointer names. The pointer is taken by reference so that `given`
    // itself changes, and one that is already set is left alone.
    const auto fill = [](auto*& neighbour, auto& own) {
        if (neighbour == nullptr)
            neighbour = &own;
    };
    // Each place is decided on its own. With only `orders` given, that one stays the test's, while
    // the panel, messages, lines and windows go to the quiet object.
    fill(given.orders, quiet.windows);
    fill(given.panel, quiet.windows);
    fill(given.messages, quiet.windows);
    fill(given.lines, quiet.windows);
    fill(given.windows, quiet.windows);
    fill(given.shell, quiet.shell);
    fill(given.loginWindow, quiet.loginWindow);
    fill(given.proxy, quiet.proxy);
    fill(given.push, quiet.push);
    fill(given.realDemo, quiet.realDemo);
    // Whatever else the caller set in `given` passes through untouched.
    return given;
}

} // namespace pxr9::trading::testing
