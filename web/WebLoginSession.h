#pragma once
// WebLoginSession: the program's web session, owner of the login-API client and the portfolio
// client. After each trade login (an accepted account switch's too) it asks for a fresh session of
// the logged-in account (the previous account's session and lists are dropped, and its replies
// still on the way with them) and reads the portfolio back; the selection loader and the
// watch-list chooser ask it to upload the default watch-list block, which it writes under the
// session while the session is valid and otherwise asks for a new one first. An upload owed when
// the account goes is written under that account, on a worker of its own that nothing cancels (it
// is joined when the next one starts and when the session goes). The credentials are those of the
// account logged in when each session is asked for. The clients' replies
// come back through the domain service's hidden window (login::CDlgDomainUpdateMgr), whose handlers
// call in here. UI thread only; the clients' workers are joined when the session goes.

#include "login/WebSessionLink.h"
#include "web/LoginApiClient.h"
#include "web/PortfolioCatalogue.h"
#include "web/SelectInfoSync.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace pxr9::web {

struct WebSessionSettings
{
    std::string loginApiBase;  // the login API's host: the [NEWS] redirect with the reachable domain
    std::string portfolioBase; // the portfolio store's host (the same service)
    std::string apiUser;       // the company's API user ([PhoneAccount] LoginName)
    std::string keyFile;       // its public key (<company folder>/<API user>.pem)
    int companyId = 0;         // the company whose products are written and read back
    std::chrono::milliseconds timeout{15000};
    LoginApiCredentials credentials; // the account, password, language and environment of the login

    // The current login's, from the configuration, the domain service, the login logic and the
    // trade store.
    [[nodiscard]] static WebSessionSettings FromConfig();
};

// Keeps the web sign-on's token with its time (seconds since 1970) in the configuration, where the
// customer-centre pages take it.
void StoreWebToken(const CString& token, std::int64_t seconds);

class WebLoginSession final : public login::IWebSession
{
public:
    using SettingsSource = std::function<WebSessionSettings()>;

    // The settings are read at each trade login; the catalogue must outlive the session.
    WebLoginSession(SettingsSource settings, const IPortfolioCatalogue& catalogue);
    ~WebLoginSession();
    WebLoginSession(const WebLoginSession&) = delete;
    WebLoginSession& operator=(const WebLoginSession&) = delete;

    // foundation::ISelectInfoLink
    [[nodiscard]] std::vector<UINT> GetDefaultCodes() const override { return Codes(m_portfolio); }
    // The second list once one arrived (or the first was copied in), else the block's codes.
    [[nodiscard]] std::vector<UINT> GetSelectedCodes() const override;
    [[nodiscard]] bool IsKnownProduct(UINT codeId) const override { return m_catalogue.IsKnownProduct(codeId); }
    void CopyDefaultIntoSelected() override { m_selected = m_portfolio; }
    [[nodiscard]] bool HasLoginToken() const override { return m_loginApi.IsLoggedIn(); }
    [[nodiscard]] std::int64_t GetTokenRemainingMs() const override { return m_loginApi.RemainingMs(); }
    [[nodiscard]] HWND GetLoginApiWindow() const override { return m_window; }
    void StartLoginApi() override;

    // login::IWebSession
    void SetReplyWindow(HWND window) override;
    void OpenSessionAfterLogin() override;
    void OnLoginApiReply(int kind, const std::string& reply) override;
    void StartPortfolioRead() override;
    void OnUploadScheduled() override;
    std::optional<int> PutSelectInfo() override;
    void OnPortfolioSaved(bool stored) override;
    void EndSession() override;

    // Forgets the session (a refused one, or another account's): the next use asks again.
    void DropSession() { m_loginApi.Reset(); }
    void ReplaceProductList(ProductList which, login::SelectProductList list) override;

    [[nodiscard]] const LoginApiResult& Session() const { return m_loginApi.Result(); }
    [[nodiscard]] bool IsPortfolioLoaded() const { return m_portfolioLoaded; }

private:
    [[nodiscard]] static std::vector<UINT> Codes(const login::SelectProductList& list);
    // The login API's address for the current login, or empty (no account, no usable key).
    [[nodiscard]] std::string LoginUrl() const;
    void AskSession(int kind);
    // The default block's products, as the store keeps them.
    [[nodiscard]] std::vector<PortfolioProduct> DescribeWatchList() const;
    // Writes the upload owed under the account logged in, on the departing worker.
    void SendOwedUpload();
    // Stops the requests in flight, drops the replies still queued, and forgets session and lists.
    void CloseSession();

    const SettingsSource m_source;
    const IPortfolioCatalogue& m_catalogue;
    WebSessionSettings m_settings; // of the current login
    HWND m_window = nullptr;
    CLoginApiClient m_loginApi;
    std::unique_ptr<CSelectInfoSync> m_sync;            // for the current login's store and company
    login::SelectProductList m_portfolio;               // the first list: read back from the store
    std::optional<login::SelectProductList> m_selected; // the second list, once one arrived
    bool m_portfolioLoaded = false;
    bool m_uploadOwed = false; // an upload was asked for and the store has not kept it yet
    std::jthread m_departing;  // the upload owed by the account that went
};

} // namespace pxr9::web
