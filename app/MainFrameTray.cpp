// The main frame's tray icon: its notifications, its menu and the way back from the tray.

#include "app/MainFrame.h"

#include "app/AppMessages.h"

#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/SysSetting.h"
#include "login/windows/DlgLoginSM.h"
#include "login/windows/LoginWindows.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Cursor.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"
#include "ui/PngImage.h"

#include <span>

namespace pxr9::app {
namespace {

constexpr int kTrayItemWidth = 120;
constexpr int kTrayItemHeight = 36;

// One item of the tray menu: its command, text, icon in the brand's image folder, and whether a
// demo environment shows it.
struct TrayMenuItem
{
    UINT command;
    UINT textId;
    const wchar_t* iconFile;
    bool inDemo;
};
constexpr TrayMenuItem kTrayMenuItems[] = {
    {ID_TRAY_RESTORE, 26984, L"main_icon.png", true},
    {ID_TRAY_CUSTOMER_CENTRE, 10759, L"contact_icon.png", false},
    {ID_TRAY_DEPOSIT, 7096, L"deposit_icon.png", false},
    {ID_TRAY_EXIT, 16404, L"exit_icon.png", true},
};

// Environments 1 and 3 are demo ones: no customer centre and no deposit there.
bool IsDemoEnvironment(int environment)
{
    return environment == 1 || environment == 3;
}

bool IsTrayCommand(UINT command)
{
    return command >= ID_TRAY_RESTORE && command <= ID_TRAY_EXIT;
}

bool IsLoginDisclaimerVisible()
{
    const LoginWindows* windows = LoginWindows::GetInstance();
    const pxr9::login::CDlgLoginSM* disclaimer = windows != nullptr ? windows->FindDisclaimerDlg() : nullptr;
    return disclaimer != nullptr && disclaimer->GetSafeHwnd() != nullptr && disclaimer->IsWindowVisible();
}

bool IsTradeDialogVisible()
{
    const CBrasswickerDlg* dialog = GetTradeDialog();
    return dialog != nullptr && dialog->GetSafeHwnd() != nullptr && dialog->IsWindowVisible();
}

} // namespace

void CMainFrame::OnTrayNotify(WPARAM id, LPARAM mouseMessage)
{
    if (id != kTrayIconId)
        return;
    if (mouseMessage == WM_LBUTTONUP)
        RestoreFromTray();
    else if (mouseMessage == WM_RBUTTONUP)
        ShowTrayMenu();
}

void CMainFrame::BuildTrayMenu()
{
    // Built again for another environment, and for another language (its texts would stay in the
    // language it was built in).
    const int environment = CConfig::GetInstance()->m_byEnvironment;
    const int language = CLangPublic::CurrentLanguage();
    if (m_menuTray.GetSafeHmenu() != nullptr &&
        (environment != m_nTrayMenuEnvironment || language != m_nTrayMenuLanguage))
        m_menuTray.DestroyMenu();
    m_nTrayMenuEnvironment = environment;
    m_nTrayMenuLanguage = language;
    if (m_menuTray.GetSafeHmenu() != nullptr)
        return;
    m_menuTray.CreatePopupMenu();
    const CString imageFolder = GetCompanyDir() + L"img/";
    CTextRes* texts = CTextRes::GetInstance();
    UINT position = 0;
    for (const TrayMenuItem& item : kTrayMenuItems) {
        if (IsDemoEnvironment(environment) && !item.inDemo)
            continue;
        if (!m_menuTray.AddItem(position, MF_BYPOSITION | MF_STRING, item.command, texts->LoadStringW(item.textId)))
            continue;
        // A missing icon file leaves the item without an icon.
        LoadImageFromFile(imageFolder + item.iconFile, m_menuTray.GetItem(static_cast<int>(position))->pImage);
        ++position;
    }
    m_menuTray.m_pFirstItem = m_menuTray.GetItem(0);
    m_menuTray.m_pLastItem = m_menuTray.GetItem(m_menuTray.GetItemCount() - 1);
}

void CMainFrame::ShowTrayMenu()
{
    BuildTrayMenu();
    CPoint cursor;
    GetCursorPos(&cursor);
    SetForegroundWindow();
    m_menuTray.TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

void CMainFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType == ODT_MENU && IsTrayCommand(lpMeasureItemStruct->itemID)) {
        lpMeasureItemStruct->itemWidth = kTrayItemWidth;
        lpMeasureItemStruct->itemHeight = kTrayItemHeight;
    }
    CWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CMainFrame::ExitFromTray()
{
    m_menuTray.DestroyMenu();
    m_bExitApp = 1;
    PostMessage(WM_CLOSE);
}

void CMainFrame::HideToTray()
{
    ShowWindow(SW_HIDE);
    if (pxr9::trading::session::IMiniModeWindow* miniMode = GetMiniModeWindow(); miniMode != nullptr)
        miniMode->ShowWithoutHandOver(false);
    CState::GetInstance()->m_nMainWindowShown = 0;
}

void CMainFrame::RestoreFromTray()
{
    if (m_bTrayRestoreBlocked != 0)
        return;
    // Before the frame was shown after a login the tray brings the login window back.
    if (!m_host.IsMainShown()) {
        if (!IsLoginDisclaimerVisible())
            m_host.RestoreLoginWindowAsLeft();
        return;
    }
    const bool miniMode = CState::GetInstance()->m_nMiniMode != 0;
    pxr9::trading::session::IMiniModeWindow* miniWindow = GetMiniModeWindow();
    if (IsIconic()) {
        if (miniMode && miniWindow != nullptr) {
            miniWindow->ShowMiniWindow(1);
            return;
        }
        ShowWindow(SW_SHOWNOACTIVATE);
        SetForegroundWindow();
        BringWindowToTop();
        return;
    }
    if (IsWindowVisible() || (miniMode && IsTradeDialogVisible()))
        return;
    // Hidden to the tray: back in the mode it left.
    if (!IsSysAutoTray())
        return;
    if (miniMode && miniWindow != nullptr)
        miniWindow->ShowMiniWindow(1);
    else
        ShowWindow(SW_SHOW);
}

} // namespace pxr9::app
