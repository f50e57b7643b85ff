#include "web/WebLoginSession.h"

#include "foundation/Config.h"
#include "foundation/DomainServiceLink.h"
#include "foundation/RunLog.h"
#include "login/LoginLogic.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Clock.h"
#include "trading/TradeData.h"

#include <cwchar>
#include <ctime>

namespace pxr9::web {

WebSessionSettings WebSessionSettings::FromConfig()
{
    CConfig* config = CConfig::GetInstance();
    WebSessionSettings settings;
    CString redirect;
    CString newsCompany;
    config->SetEnvironment(redirect, newsCompany);
    const foundation::IDomainServiceLink* domain = config->GetLinks().domainService;
    settings.loginApiBase = (domain != nullptr ? domain->RewriteUrl(redirect) : redirect).ToUtf8();
    settings.portfolioBase = settings.loginApiBase;
    login::CLoginLogic* logic = login::CLoginLogic::GetInstance();
    settings.apiUser = logic->Settings().centre.loginName;
    settings.keyFile = logic->Settings().centre.keyFile;
    settings.companyId = static_cast<int>(std::wcstol(config->GetCompanyId().GetString(), nullptr, 10));

    // The account and password the login logic kept, else the trade store's.
    const CTradeData* trade = CTradeData::GetInstance();
    const CString account = logic->GetAccount().IsEmpty() ? trade->GetLoginAccount() : logic->GetAccount();
    const CString password = logic->GetPassword().IsEmpty() ? trade->GetPassword() : logic->GetPassword();
    settings.credentials = {account.ToUtf8(), password.ToUtf8(), CTextRes::GetInstance()->GetLangType(),
                            config->IsDemo(), config->GetCompanyId().ToUtf8()};
    return settings;
}

void StoreWebToken(const CString& token, std::int64_t seconds)
{
    CConfig::GetInstance()->SetWebToken(token, static_cast<int>(seconds & 0xFFFFFFFF), static_cast<int>(seconds >> 32));
}

WebLoginSession::WebLoginSession(SettingsSource settings, const IPortfolioCatalogue& catalogue)
    : m_source(std::move(settings)), m_catalogue(catalogue)
{
}

WebLoginSession::~WebLoginSession()
{
    // The upload of the account that went is finished, not cancelled.
    if (m_departing.joinable())
        m_departing.join();
}

std::vector<UINT> WebLoginSession::Codes(const login::SelectProductList& list)
{
    std::vector<UINT> codes;
    codes.reserve(list.size());
    for (const login::SelectProductItem& item : list)
        codes.push_back(item.proId);
    return codes;
}

std::vector<UINT> WebLoginSession::GetSelectedCodes() const
{
    if (m_selected)
        return Codes(*m_selected);
    std::vector<UINT> codes;
    for (const int code : m_catalogue.WatchListCodes())
        codes.push_back(static_cast<UINT>(code));
    return codes;
}

void WebLoginSession::SetReplyWindow(HWND window)
{
    m_window = window;
    m_loginApi.SetWindow(window);
}

void WebLoginSession::OpenSessionAfterLogin()
{
    // Another account may have logged in: nothing of the previous session is used for it. (An
    // account that goes ends its session first, which sends what it still owed.)
    CloseSession();
    m_settings = m_source();
    m_loginApi.SetTimeout(m_settings.timeout);
    m_sync = std::make_unique<CSelectInfoSync>(m_settings.portfolioBase, m_settings.companyId, m_settings.timeout);
    AskSession(kKindReadPortfolio);
}

void WebLoginSession::EndSession()
{
    SendOwedUpload();
    CloseSession();
}

void WebLoginSession::SendOwedUpload()
{
    if (!m_sync || !m_uploadOwed)
        return;
    m_uploadOwed = false;
    // The block still holds the account's codes, and its session (or its credentials) is at hand.
    const std::vector<PortfolioProduct> products = DescribeWatchList();
    const std::string document = BuildPortfolioDocument(products, m_settings.companyId);
    if (document.empty())
        return;
    std::string sid;
    std::string loginUrl;
    if (m_loginApi.IsSessionValid()) {
        sid = m_loginApi.Result().sid;
    } else {
        m_settings.credentials = m_source().credentials;
        loginUrl = LoginUrl();
    }
    WriteRunLog(1, L"PutSelectInfo lsZixuan=%d (the account leaving)", static_cast<int>(products.size()));
    if (m_departing.joinable())
        m_departing.join();
    m_departing = std::jthread([base = m_settings.portfolioBase, sid, loginUrl, document,
                                timeout = m_settings.timeout](const std::stop_token& stop) {
        const std::string session = sid.empty() ? RequestSessionId(loginUrl, timeout, stop) : sid;
        if (session.empty() || !WritePortfolio(base, session, document, timeout, stop))
            WriteRunLog(1, L"PutSelectInfo: the watch list of the account that went was not stored.");
    });
}

void WebLoginSession::CloseSession()
{
    // The workers are joined first, so that no reply of the account is posted after the queued
    // ones are dropped.
    m_loginApi.Cancel();
    m_sync.reset();
    if (m_window != nullptr) {
        core::RemovePendingMessages(m_window, WM_LOGINAPI_REPLY, WM_LOGINAPI_RESULT);
        core::RemovePendingMessages(m_window, WM_PORTFOLIO_LOADED, WM_SELECTED_LIST_LOADED);
    }
    m_loginApi.Reset();
    m_portfolio.clear();
    m_selected.reset();
    m_portfolioLoaded = false;
    m_uploadOwed = false;
}

std::string WebLoginSession::LoginUrl() const
{
    if (m_settings.credentials.userId.empty() || m_settings.loginApiBase.empty())
        return {};
    const std::string param = LoginApiParam(m_settings.credentials, static_cast<std::int64_t>(core::WallNow()));
    return LoginApiUrl(m_settings.loginApiBase, m_settings.apiUser, m_settings.keyFile, param);
}

void WebLoginSession::AskSession(int kind)
{
    // Only for an account logged in: from the end of a session (a switch, a relogin prompt) to the
    // next login's, nothing is asked, neither with the account left nor with one not yet accepted.
    if (!m_sync) {
        WriteRunLog(1, L"LoginApi: no account logged in, no web session asked for");
        return;
    }
    // The credentials of the account logged in now: a session is never asked for with those of
    // an account that has gone since the last login.
    m_settings.credentials = m_source().credentials;
    const std::string url = LoginUrl();
    if (url.empty()) {
        WriteRunLog(1, L"LoginApi: no login or no usable key, no web session asked for");
        return;
    }
    m_loginApi.LoginApi(url, kind);
}

void WebLoginSession::StartLoginApi()
{
    if (m_sync)
        m_uploadOwed = true;
    AskSession(kKindUploadWatchList);
}

void WebLoginSession::OnUploadScheduled()
{
    if (m_sync)
        m_uploadOwed = true;
}

void WebLoginSession::OnPortfolioSaved(bool stored)
{
    if (stored)
        m_uploadOwed = false;
    else
        DropSession();
}

void WebLoginSession::OnLoginApiReply(int kind, const std::string& reply)
{
    m_loginApi.OnLoginApiReply(kind, reply);
    // The customer-centre pages sign on with the session's token.
    if (m_loginApi.IsLoggedIn())
        StoreWebToken(CString(m_loginApi.Result().token), core::WallNow());
}

void WebLoginSession::StartPortfolioRead()
{
    if (m_sync && m_loginApi.IsLoggedIn())
        m_sync->GetSelectInfo(m_loginApi.Result().sid, m_window);
}

std::optional<int> WebLoginSession::PutSelectInfo()
{
    if (!m_sync || !m_uploadOwed)
        return std::nullopt;
    // An expired or refused session is renewed first; its result uploads.
    if (!m_loginApi.IsSessionValid()) {
        AskSession(kKindUploadWatchList);
        return std::nullopt;
    }
    const std::vector<PortfolioProduct> products = DescribeWatchList();
    m_sync->PutSelectInfo(products, m_loginApi.Result().sid, m_window);
    return static_cast<int>(products.size());
}

std::vector<PortfolioProduct> WebLoginSession::DescribeWatchList() const
{
    const std::vector<int> codes = m_catalogue.WatchListCodes();
    std::vector<PortfolioProduct> products;
    products.reserve(codes.size());
    for (const int code : codes)
        products.push_back(m_catalogue.Describe(static_cast<std::uint32_t>(code)));
    return products;
}

void WebLoginSession::ReplaceProductList(ProductList which, login::SelectProductList list)
{
    if (which == ProductList::Portfolio) {
        m_portfolio = std::move(list);
        m_portfolioLoaded = true;
    } else {
        m_selected = std::move(list);
    }
}

} // namespace pxr9::web
