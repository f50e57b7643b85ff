#pragma once
// CDlgDomainUpdateMgr: the domain service's hidden window, the UI-thread end of the domain list and
// of the version check. It is never shown, so it is a windowless message target. At start it asks
// for the offered version and runs the first domain list; every 5 minutes it runs the list again
// while the list asks for more. The first version answer it can judge decides: a newer version
// (or, when the answer failed, a newer update entry of the domain list) writes the update notes
// page, asks the user (a forced update only tells), starts the updater with its argument list and
// ends the terminal in order. A failed query is retried once after 10 seconds.
//
// With the program's web session (SetWebSession) it is also the UI-thread end of the login API and
// the portfolio sync: a session of kind 1 reads the portfolio back, a session of kind 2 uploads the
// default watch-list block two seconds later (timer 8578), and a refused upload is tried again
// after a minute under a new session. UI thread only.

#include "login/DomainService.h"
#include "login/VersionCheck.h"
#include "login/WebSessionLink.h"
#include "platform/core/Messages.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::login {

// What the update window asks of the program around it (UI thread).
class IUpdateHost
{
public:
    // Asks (forced: tells, with OK only); true when the user agreed.
    virtual bool AskToUpdate(const CString& text, const CString& caption, bool forced) = 0;
    // Starts the updater with the arguments as a list (no shell); false when it could not start.
    virtual bool StartUpdater(const CString& program, const std::vector<std::string>& arguments) = 0;
    // Ends the terminal in order, leaving the installation to the updater.
    virtual void EndTerminal() = 0;
    // The interface language (0 simplified, 1 traditional Chinese, 2 English) and theme (0 dark,
    // 1 light) the updater's wizard takes over.
    [[nodiscard]] virtual int LanguageId() const = 0;
    [[nodiscard]] virtual int Theme() const = 0;

protected:
    ~IUpdateHost() = default;
};

struct UpdateWindowSettings
{
    CString newsUrl;   // the environment's message-service address ([NEWS] redirect)
    CString companyId; // its company id
    long long installedVersion = 0;
    CString mainTitle;   // the brand's title, in front of the question
    CString ownFileName; // the terminal's file name, for the updater's restart
    CString programFolder;
};

class CDlgDomainUpdateMgr final : private core::IMessageTarget
{
public:
    static constexpr UINT_PTR kListTimer = 8577;
    static constexpr UINT kListPeriodMs = 300000;
    static constexpr UINT_PTR kRetryTimer = 7795;
    static constexpr UINT kRetryDelayMs = 10000;
    static constexpr const wchar_t* kUpdaterName = L"Update";
    static constexpr UINT_PTR kUploadTimer = 8578;
    static constexpr UINT kUploadDelayMs = 2000;
    static constexpr UINT kUploadRetryMs = 60000;

    // Both must outlive the window.
    CDlgDomainUpdateMgr(DomainService& domain, IUpdateHost& host, UpdateWindowSettings settings);
    ~CDlgDomainUpdateMgr();
    CDlgDomainUpdateMgr(const CDlgDomainUpdateMgr&) = delete;
    CDlgDomainUpdateMgr& operator=(const CDlgDomainUpdateMgr&) = delete;

    [[nodiscard]] HWND GetSafeHwnd() const { return m_hWnd; }
    // The version query, the first list run when the list asks for one, and the list timer.
    void Start();
    void StartVersionCheck();
    // The web session whose replies this window takes (null: none); it must outlive the window or
    // be taken back with null first.
    void SetWebSession(IWebSession* session);
    // True once a version answer was judged (later answers are ignored).
    [[nodiscard]] bool IsVersionHandled() const { return m_handled; }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnVersionIniDownFinish(const std::optional<std::string>& answer);
    void OnTimer(UINT_PTR id);
    void OfferUpdate(const UpdateDecision& decision);
    void OnGetTokenDo(int kind, bool ok);
    void PutSelectInfo();
    void OnProductList(IWebSession::ProductList which, std::unique_ptr<SelectProductList> list);

    DomainService& m_domain;
    IUpdateHost& m_host;
    IWebSession* m_web = nullptr;
    const UpdateWindowSettings m_settings;
    HWND m_hWnd = nullptr;
    bool m_handled = false;
    bool m_retryLeft = true;
};

} // namespace pxr9::login
