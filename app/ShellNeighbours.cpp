/*
 * Forwards requests of the trading session and the formula library to the shell windows that exist
 * at the moment of the call. The frame and the web session are pointers set from outside; the main
 * view, status bar, dock site and mini-mode window are looked up anew on each call, and a request
 * whose window is absent does nothing there. Dialog results are reduced to whether they equal
 * IDOK. Some requests run before the call returns, while others are posted and take effect only
 * when the window handles the message.
 */
#include "app/ShellNeighbours.h"

#include "app/AppMessages.h"
#include "app/DlgMessage.h"
#include "workspace/MainView.h"
#include "formulaui/DlgFormularFugai.h"
#include "app/MainFrame.h"
#include "app/QKStatusBar.h"

#include "foundation/ConfigLogin.h"
#include "foundation/PeriodList.h"
#include "foundation/StashbookBlob.h"
#include "login/WebSessionLink.h"
#include "outside/stashbook/StashbookTypes.h"
#include "foundation/RunLog.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/State.h"
#include "platform/gui/DialogTypes.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"

namespace pxr9::app {

void ShellNeighbours::RequestReLogin(const CString& text)
{
    CState::GetInstance()->m_nMainWindowShown = 0; // the mini mode, when on, comes back after the login
    if (m_frame != nullptr)
        m_frame->ShowReLoginDlg(text);
}

int ShellNeighbours::ShowMessageDlg(const CString& text)
{
    // The qualified name reaches the free function; a plain ShowMessageDlg would find this
    // one-argument member instead and not compile.
    return pxr9::app::ShowMessageDlg(text, 0, nullptr) == IDOK ? 1 : 0;
}

int ShellNeighbours::AskMessageDlg(const CString& text)
{
    // Any result but IDOK answers 0, so cancelling counts as a refusal.
    return pxr9::app::ShowMessageDlg(text, MB_OKCANCEL, nullptr) == IDOK ? 1 : 0;
}

int ShellNeighbours::ShowMessageDlgEx(const CString& text, const CString& caption, UINT flags)
{
    // The first button answers 1 under every flag, also under MB_YESNO.
    return pxr9::app::ShowMessageDlgEx(text, caption, flags) == IDOK ? 1 : 0;
}

void ShellNeighbours::ClearStatusTradeTexts()
{
    if (CQKStatusBar* bar = CQKStatusBar::GetInstance(); bar != nullptr)
        bar->ClearTradeMessage();
}

void ShellNeighbours::RepaintStatusBar()
{
    if (CQKStatusBar* bar = CQKStatusBar::GetInstance(); bar != nullptr && bar->GetSafeHwnd() != nullptr)
        bar->Invalidate(FALSE);
}

void ShellNeighbours::ShowTradeMessage(const TradeMsgInfo& message)
{
    CQKStatusBar::ShowTradeMessage(&message);
}

void ShellNeighbours::RebuildToolbar()
{
    if (m_frame != nullptr)
        m_frame->Toolbar().RebuildButtons();
}

void ShellNeighbours::RefreshToolbarAfterLogin()
{
    RebuildToolbar();
}

void ShellNeighbours::ShowSymbolInViews(int codeId, int value)
{
    // The view object can exist while it has no window, so both the pointer and the handle are
    // tested.
    if (CMainView* view = CMainView::GetMainView(); view != nullptr && view->GetSafeHwnd() != nullptr)
        view->SyncSymbol(codeId, value);
}

void ShellNeighbours::RefreshViews()
{
    if (CMainView* view = CMainView::GetMainView(); view != nullptr && view->GetSafeHwnd() != nullptr)
        view->RefreshTradePanes();
    // The status bar's trade message names its symbol in the language now in use.
    CQKStatusBar::RelocalizeTradeMessage();
}

void ShellNeighbours::ShowTradePane(int command, HWND panel)
{
    // Posted, so this returns before the dock site acts; the panel handle must still be valid when
    // the message is handled.
    if (CPaneManager* dockSite = CPaneManager::GetInstance(); dockSite != nullptr && dockSite->GetSafeHwnd() != nullptr)
        dockSite->PostMessage(WM_TRADEWND_SHOW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(panel));
}

int ShellNeighbours::DockMode() const
{
    const CPaneManager* dockSite = CPaneManager::GetInstance();
    // A missing dock site answers 0, which a caller cannot tell from a GetState() of 0.
    return dockSite != nullptr && dockSite->GetSafeHwnd() != nullptr ? dockSite->GetState() : 0;
}

void ShellNeighbours::RefreshAfterAccountSwitch()
{
    // The frame names the new account's world as after a language change.
    if (m_frame != nullptr && m_frame->GetSafeHwnd() != nullptr)
        m_frame->PostMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    // The frame's notification above is only posted, so the view and the status bar are normally
    // updated before the frame handles it.
    if (CMainView* view = CMainView::GetMainView(); view != nullptr && view->GetSafeHwnd() != nullptr) {
        // The page menus list the new account's pages.
        view->RecalcFrameLayout();
        view->RefreshAfterAccountSwitch();
    }
    // Stands outside both window checks, so the time zone is applied even without a frame or a
    // main view.
    CQKStatusBar::ApplyUserTimeZone();
}

void ShellNeighbours::SaveUserSession()
{
    if (m_frame != nullptr)
        m_frame->SaveSession();
}

void ShellNeighbours::LoadUserPages()
{
    // As every login: the account's page list, and the page it left last.
    if (CMainView* view = CMainView::GetMainView(); view != nullptr && view->GetSafeHwnd() != nullptr) {
        view->LoadPageList();
        view->LoadLatestPage();
    }
}

void ShellNeighbours::EndWebSession()
{
    if (m_webSession != nullptr)
        m_webSession->EndSession();
}

void ShellNeighbours::OpenWebSession()
{
    if (m_webSession != nullptr)
        m_webSession->OpenSessionAfterLogin();
}

void ShellNeighbours::ReloadLogo(const CString& /*companyId*/)
{
    if (m_frame == nullptr)
        return;
    m_frame->TitleBar().Logo().ReloadImages();
    // The login may have changed the environment: the switch names the one now in use, and the
    // banner is that environment's.
    m_frame->TitleBar().TopLogo().UpdateSwitchText();
    m_frame->TitleBar().TopLogo().LoadBanner();
}

void ShellNeighbours::ReloadUserModes()
{
    // The habit holds the new user's own modes by now (the session read them first).
    if (m_frame == nullptr)
        return;
    m_frame->ApplyTheme();
    m_frame->ApplyChartModeWhenShown();
    m_frame->TitleBar().TopLogo().UpdateSwitchText();
}

void ShellNeighbours::NotifyPanesConfigChanged()
{
    if (CMainView* view = CMainView::GetMainView(); view != nullptr && view->GetSafeHwnd() != nullptr)
        view->NotifyPanesConfigChanged();
}

void ShellNeighbours::NotifyMiniMode(int kind, bool switched)
{
    if (trading::session::IMiniModeWindow* miniMode = GetMiniModeWindow(); miniMode != nullptr) {
        // The data update goes first for any kind, and the account switch follows only on request:
        // kind 3 with switched false gives OnDataUpdate(3, 0) alone.
        miniMode->OnDataUpdate(kind, 0);
        if (switched)
            miniMode->NotifySwitchAccount();
    }
}

void ShellNeighbours::RefreshMiniModeSkin()
{
    if (trading::session::IMiniModeWindow* miniMode = GetMiniModeWindow(); miniMode != nullptr)
        miniMode->ApplyStyle();
}

// Trades the main frame against the mini-mode window. With on true the frame is hidden,
// WM_FRAME_POPUPS is posted with 0 and the mini-mode window receives true; with on false the frame
// is shown, 1 is posted and the window receives false. The two halves are independent, each
// depending only on its own window.
void ShellNeighbours::ApplyTopMost(bool on)
{
    if (m_frame != nullptr) {
        m_frame->ShowWindow(on ? SW_HIDE : SW_SHOW);
        m_frame->PostMessage(WM_FRAME_POPUPS, on ? 0 : 1, 0);
    }
    if (trading::session::IMiniModeWindow* miniMode = GetMiniModeWindow(); miniMode != nullptr)
        miniMode->ShowWithoutHandOver(on);
}

void ShellNeighbours::CloseMainWindow()
{
    // Posting lets the caller finish its own work before the frame starts to close.
    if (m_frame != nullptr)
        m_frame->PostMessage(WM_CLOSE);
}

CString ShellNeighbours::GetUserName()
{
    return pxr9::foundation::CurrentLogin().GetUserName();
}

int ShellNeighbours::GetLanguageId()
{
    return CLangPublic::CurrentLanguage();
}

void ShellNeighbours::ShowMessage(const CString& text)
{
    pxr9::app::ShowMessageDlg(text, 0, nullptr);
}

bool ShellNeighbours::ConfirmReplace(const CString& question)
{
    // Agreement is tested as IDOK although the buttons are yes and no, because the dialog's first
    // button answers IDOK, not the IDYES of a system message box.
    return pxr9::app::ShowMessageDlg(question, MB_YESNO | MB_ICONQUESTION, nullptr) == IDOK;
}

pxr9::formula::OverwriteChoice ShellNeighbours::AskOverwrite(const CString& formulaName)
{
    return pxr9::formulaui::AskFormulaOverwrite(CWnd::GetActiveWindow(), formulaName);
}

void ShellNeighbours::WriteDebugText(const CString& text)
{
    // The text goes in as an argument, not as the format, so a percent sign in it, as in "50%d",
    // is logged literally.
    WriteRunLog(4, L"%s", text.GetString());
}

std::vector<int> ShellNeighbours::StoredPeriodOrder()
{
    std::vector<KLinePeriodEntry> periods;
    // Without a stored blob an empty byte sequence is passed, so LoadPeriodList decides what list
    // a user with nothing saved gets.
    pxr9::foundation::LoadPeriodList(
        periods, pxr9::foundation::LoadUserBlob(DB_CONFIG_PERIODS).value_or(pxr9::foundation::BlobBytes()));
    // Keeps the sequence of the loaded list and filters nothing: entries with nPeriod 5, 1 and 60
    // give {5, 1, 60}.
    std::vector<int> order;
    for (const KLinePeriodEntry& entry : periods)
        order.push_back(entry.nPeriod);
    return order;
}

} // namespace pxr9::app
