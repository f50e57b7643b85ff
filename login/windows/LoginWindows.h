#pragma once
// LoginWindows: the process-wide holder of the login-side windows. Every part of the program that
// needs the login window asks the holder, which creates it on first use (hidden, under the main
// window, with the host the program set); the main window's close destroys them all together and
// releases the holder, which is not made again afterwards. The login disclaimer is reached through
// the host (ILoginWindowHost::ShowDisclaimer). UI thread only.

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
    // The login window when it exists, without creating it.
    [[nodiscard]] CDlgLogin* FindLoginDlg() const { return m_login.get(); }
    void DestroyAll();

    ~LoginWindows();

private:
    LoginWindows() = default;

    pxr9::login::windows::ILoginWindowHost* m_host = nullptr;
    CWnd* m_mainWindow = nullptr;
    std::unique_ptr<CDlgLogin> m_login;
};
