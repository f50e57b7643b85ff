/*
 * Keeps one holder for the process and creates each window under it on demand. SetHost has to come
 * before the getters, which answer null while what they need is not set. Release ends the cycle
 * for good, because its flag stops GetInstance from making another holder.
 */
#include "login/windows/LoginWindows.h"

#include "login/windows/DlgLogin.h"

namespace {

std::unique_ptr<LoginWindows>& Holder()
{
    static std::unique_ptr<LoginWindows> holder;
    return holder;
}

bool g_released = false;

} // namespace

LoginWindows* LoginWindows::GetInstance()
{
    if (g_released)
        return nullptr;
    if (Holder() == nullptr)
        Holder().reset(new LoginWindows());
    return Holder().get();
}

void LoginWindows::Release()
{
    // The windows go while the holder is still in place, so a GetInstance call during their
    // destruction finds it instead of making a second one.
    if (Holder() != nullptr)
        Holder()->DestroyAll();
    Holder().reset();
    g_released = true;
}

LoginWindows::~LoginWindows()
{
    // Defined here, where CDlgLogin is a complete type; the header only declares it, and
    // unique_ptr needs the full type to delete it.
    DestroyAll();
}

void LoginWindows::SetHost(pxr9::login::windows::ILoginWindowHost* host, CWnd* mainWindow)
{
    m_host = host;
    m_mainWindow = mainWindow;
}

CDlgLogin* LoginWindows::GetLoginDlg()
{
    if (m_login == nullptr && m_host != nullptr) {
        auto login = std::make_unique<CDlgLogin>(*m_host, m_mainWindow);
        if (!login->CreateLoginWindow())
            return nullptr;
        // Stored only once the window exists, so a failed creation leaves the member null and the
        // next call tries again.
        m_login = std::move(login);
    }
    return m_login.get();
}

pxr9::login::CDlgLoginSM* LoginWindows::GetDisclaimerDlg(pxr9::login::DisclaimerShell shell)
{
    // A disclaimer that already exists keeps the shell it was made with; the one passed now is
    // dropped.
    if (m_disclaimer == nullptr) {
        auto disclaimer = std::make_unique<pxr9::login::CDlgLoginSM>(std::move(shell));
        if (!disclaimer->CreateModeless(m_mainWindow))
            return nullptr;
        m_disclaimer = std::move(disclaimer);
    }
    return m_disclaimer.get();
}

CDlgNetTip* LoginWindows::GetNetTip()
{
    if (m_netTip == nullptr && m_mainWindow != nullptr && m_mainWindow->GetSafeHwnd() != nullptr) {
        m_netTip = std::make_unique<CDlgNetTip>();
        m_netTip->Create(m_mainWindow);
    }
    return m_netTip.get();
}

void LoginWindows::DestroyAll()
{
    m_disclaimer.reset();
    m_login.reset();
    m_netTip.reset();
}
