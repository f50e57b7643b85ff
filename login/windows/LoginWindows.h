#pragma once
// LoginWindows: the process-wide holder of the login-side windows. Every part of the program that
// needs the login window asks the holder, which creates it on first use (hidden, under the main
// window, with the host the program set); the main window's close destroys them all together and
// releases the holder, which is not made again afterwards. It also holds the network tip that
// the status bar shows while a connection is down. The program shows the login disclaimer
// through the host (ILoginWindowHost::ShowDisclaimer), which takes it from here. UI thread only.

#include "login/windows/DlgLoginSM.h"
#include "login/windows/DlgNetTip.h"
#include "login/windows/LoginWindowHost.h"

#include <memory>

class CDlgLogin;
class CWnd;

class LoginWindows final
{
public:
    // The holder; made on first call; null once it has been released.
    [[nodiscard]] static LoginWindows* GetInstance();
    // Destroys every window and the holder; GetInstance answers null from then on.
    static void Release();

    // The program's host of the login window (must outlive the windows); before GetLoginDlg.
    void SetHost(pxr9::login::windows::ILoginWindowHost* host, CWnd* mainWindow);
    // The login window, created on first call; null without a host or when creation failed.
    [[nodiscard]] CDlgLogin* GetLoginDlg();
    // The login disclaimer, created hidden under the main window on first call with what agreeing
    // and disagreeing ask of the shell; null when creation failed.
    [[nodiscard]] pxr9::login::CDlgLoginSM* GetDisclaimerDlg(pxr9::login::DisclaimerShell shell);
    // The login disclaimer when it exists, without creating it.
    [[nodiscard]] pxr9::login::CDlgLoginSM* FindDisclaimerDlg() const { return m_disclaimer.get(); }
    // The login window when it exists, without creating it.
    [[nodiscard]] CDlgLogin* FindLoginDlg() const { return m_login.get(); }
    // The network tip, created hidden under the main window on first call; null while there is no
    // main window. A tip whose window could not be made is still returned (it shows nothing).
    [[nodiscard]] CDlgNetTip* GetNetTip();
    // The network tip when it exists, without creating it.
    [[nodiscard]] CDlgNetTip* FindNetTip() const { return m_netTip.get(); }
    void DestroyAll();

    ~LoginWindows();

private:
    LoginWindows() = default;

    pxr9::login::windows::ILoginWindowHost* m_host = nullptr;
    CWnd* m_mainWindow = nullptr;
    std::unique_ptr<pxr9::login::CDlgLoginSM> m_disclaimer;
    std::unique_ptr<CDlgLogin> m_login;
    std::unique_ptr<CDlgNetTip> m_netTip;
};
