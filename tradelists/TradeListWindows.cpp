// The hosted trade windows as one object: creation and destruction, and the calls that reach
// every window (language, theme, time zone, names, topmost, the reset). Each kind of window's own
// calls live in TradeListWindows<Kind>.cpp.

#include "tradelists/TradeListWindows.h"

#include "quotes/DlgSpecifications.h"
#include "trading/session/TradeModule.h"

#include <initializer_list>

namespace pxr9::tradelists {

// Delegates to the constructor below with the module's own dialog session; a caller with another
// ITradeDialogSession passes it there and hands over its ownership.
TradeListWindows::TradeListWindows() : TradeListWindows(std::make_unique<pxr9::orders::ModuleTradeDialogSession>()) {}

TradeListWindows::TradeListWindows(std::unique_ptr<pxr9::orders::ITradeDialogSession> session)
    : m_session(std::move(session)), m_messages(&GetTradeServerTimeMs)
{
    // A close mode saved in the trade settings shows on the panel at once, as the panel's own
    // close-mode button shows it.
    m_tradeSetting.SetSavedHandler([this] {
        // Settings can be saved while the panel has no window, hence the test. The handler
        // captures `this`, so it must not be called once this object is gone.
        if (HasPanel())
            m_panel.UpdateCloseModeButtons();
    });
}

void TradeListWindows::CreateAll(HWND host)
{
    CWnd* parent = CWnd::FromHandle(host);
    // Set before the panel's window is created, so that the order entry is already there during
    // creation. It is set on each call, even when the panel exists.
    m_panel.SetOrderEntry(this);
    // Each window is created only if it has no handle, so a repeated call leaves existing windows
    // alone and fills in those that are missing, for instance after DestroyAll.
    if (m_panel.GetSafeHwnd() == nullptr)
        m_panel.CreatePanel(parent);
    if (m_close.GetSafeHwnd() == nullptr)
        m_close.CreateHidden(parent);
    if (m_stop.GetSafeHwnd() == nullptr)
        m_stop.CreateHidden(parent);
    if (m_order.GetSafeHwnd() == nullptr)
        m_order.CreateHidden(parent);
    if (m_flash.GetSafeHwnd() == nullptr)
        m_flash.CreateHidden(parent);
    if (m_waiting.GetSafeHwnd() == nullptr)
        m_waiting.CreateHidden(parent);
    if (m_tradeSetting.GetSafeHwnd() == nullptr)
        m_tradeSetting.CreateHidden(parent);
    if (m_account.GetSafeHwnd() == nullptr)
        m_account.CreateHidden(parent);
    if (m_interest.GetSafeHwnd() == nullptr)
        m_interest.CreateHidden(parent);
}

void TradeListWindows::DestroyAll()
{
    // Only the window handles go; the C++ objects remain as members, and CreateAll can give them
    // windows again. The panel goes last, after the dialogs.
    for (CWnd* window : std::initializer_list<CWnd*>{&m_flash, &m_waiting, &m_tradeSetting, &m_order, &m_stop, &m_close,
                                                     &m_account, &m_interest, &m_panel})
        if (window->GetSafeHwnd() != nullptr)
            window->DestroyWindow();
}

void TradeListWindows::CloseAll()
{
    // The session's windows leave the screen with it: nothing of the account before stays in view.
    // An order still out keeps what routes its answer, hidden.
    HideStopDialog();
    if (m_order.GetSafeHwnd() != nullptr)
        m_order.HideAndReset();
    m_close.HideOnSessionEnd();
    m_flash.EndWaitOnReset();
    for (CWnd* window : std::initializer_list<CWnd*>{&m_account, &m_interest})
        if (window->GetSafeHwnd() != nullptr)
            window->ShowWindow(SW_HIDE);
}

void TradeListWindows::RefreshAll()
{
    if (HasPanel()) {
        m_panel.UpdateAccountInfo();
        m_panel.RefreshLayout();
        m_panel.Invalidate(TRUE);
    }
    m_account.UpdateAccount();
    // These windows are only marked for repainting, which happens when they next handle a paint
    // message; no data is loaded for them here.
    for (CWnd* window : std::initializer_list<CWnd*>{&m_order, &m_close, &m_stop, &m_flash, &m_tradeSetting})
        if (window->GetSafeHwnd() != nullptr)
            window->Invalidate(FALSE);
}

void TradeListWindows::ShowContractTerms(const std::string& table)
{
    // DoModal returns only when the dialog is closed, so the dialog can live on the stack, and the
    // table has to be set before that call.
    CDlgSpecifications dialog(m_panel.GetParent());
    dialog.SetSpecificationJson(table);
    dialog.DoModal();
}

void TradeListWindows::ApplyLanguage()
{
    if (HasPanel()) {
        m_panel.TitleStrip().Invalidate(TRUE);
        m_panel.ChangeLanguage();
    }
    // This call and the others without a test run whether or not the window exists, so those
    // methods have to cope with a missing handle. The panel, close and stop windows are reached
    // only behind their checks; ApplySkin follows the same split.
    m_order.UpdateCaption();
    m_flash.ApplyLanguage();
    m_tradeSetting.ApplyLanguage();
    m_account.ApplyLanguage();
    m_interest.ApplyLanguage();
    if (HasClose())
        m_close.ReloadTexts();
    if (HasStopDialog())
        m_stop.UpdateTexts();
}

void TradeListWindows::ApplySkin()
{
    if (HasPanel())
        m_panel.ApplyTheme();
    m_order.ApplyTheme();
    m_flash.ApplySkin();
    m_tradeSetting.ApplySkin();
    m_account.ApplySkin();
    m_interest.ApplySkin();
    if (HasClose())
        m_close.ApplyTheme();
    if (HasStopDialog())
        m_stop.UpdateThemeImages();
}

void TradeListWindows::ApplyTimeZone()
{
    // The panel gets a call of its own to renew its times, whereas the windows below are just
    // repainted and pick up the new zone only in what they work out while drawing.
    if (HasPanel())
        m_panel.RefreshTimes();
    for (CWnd* window : std::initializer_list<CWnd*>{&m_order, &m_close, &m_stop, &m_flash})
        if (window->GetSafeHwnd() != nullptr)
            window->Invalidate(FALSE);
}

void TradeListWindows::RefreshNames()
{
    if (HasPanel())
        m_panel.RefreshAllProductNames();
    m_order.UpdateCaption();
}

void TradeListWindows::ApplyTradeSettings()
{
    // The saved handler set in the constructor covers just the close-mode buttons after a save;
    // this call brings the whole panel and the settings window in line with the settings.
    if (HasPanel()) {
        m_panel.ApplyCloseMode();
        m_panel.LoadExpandState();
        m_panel.ApplyDepositButton();
    }
    if (m_tradeSetting.GetSafeHwnd() != nullptr)
        m_tradeSetting.ShowStoredValues();
}

void TradeListWindows::SetTopMost(bool on)
{
    for (CWnd* window : std::initializer_list<CWnd*>{&m_order, &m_panel, &m_close, &m_account, &m_interest, &m_stop})
        if (window->GetSafeHwnd() != nullptr)
            window->SetWindowPos(on ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace pxr9::tradelists
