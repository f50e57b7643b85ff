/*
 * Sends the login's requests to the account services, each kind on its own jthread, and keeps the
 * login values that the windows share. A start method captures copies of its arguments; the worker
 * makes the blocking call, parses the reply into a new object and posts that object to a window,
 * which takes it over. A worker that was asked to stop posts nothing once it sees the request. The
 * login window, phone, account texts and login values are read and written under m_mutex, because
 * workers and callers on other threads both use them.
 */
#include "login/LoginLogic.h"
#include "platform/core/Clock.h"

#include "foundation/Config.h"
#include "foundation/IniValue.h"
#include "foundation/KeySettings.h"
#include "foundation/Md5.h"
#include "foundation/RunLog.h"
#include "foundation/WebCall.h"
#include "login/DomainService.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"

#include <algorithm>
#include <memory>

namespace pxr9::login {
namespace {

// %2F is a slash already encoded: these paths go into the `_url` value as they stand, while phone,
// account and password pass through CentreValue.
constexpr const char* kLookupCall = "%2Frelated_account%2FgetCustomerByMobileNoAndPassword";
constexpr const char* kBindCall = "%2Frelated_account%2FbindCustomer";
// The reason a company without a new-demo-account service gives for the demo account not opened.
constexpr UINT kTextNoNewDemoService = 97300;

std::string Narrow(const CString& text)
{
    return text.ToUtf8();
}

std::string Timestamp()
{
    // The clock value is made a whole number and given three zeros, so 1700000000 becomes
    // 1700000000000; the last three digits carry no time.
    return std::to_string(static_cast<long long>(core::WallNow())) + "000";
}

// Gives the MD5 digest of the whole text as hex. The caller puts the key into the text itself.
std::string Sign(const std::string& text)
{
    unsigned char digest[kMd5DigestSize];
    Md5Digest(text.data(), text.size(), digest);
    return Md5DigestToHex(digest);
}

} // namespace

LoginLogicSettings LoginLogicSettings::FromConfig()
{
    CConfig* config = CConfig::GetInstance();
    const CString clientIni = config->GetCompanyConfigDir() + L"/qkclt.ini";
    const CString loginName = foundation::ReadIniString(clientIni, L"PhoneAccount", L"LoginName");
    LoginLogicSettings settings;
    settings.queryUrl = Narrow(config->GetQueryUrl());
    settings.signKey = foundation::KeySettings::Read(L"open-sign-key");
    settings.phoneWebUrl = Narrow(foundation::ReadIniString(clientIni, L"PhoneAccount", L"WebUrl"));
    settings.centre.centreUrl = Narrow(foundation::ReadIniString(clientIni, L"PhoneAccount", L"CenterUrl"));
    settings.centre.loginName = Narrow(loginName);
    // The key file is named by the login name, "public.pem" without one; a name that is not a plain
    // file name gives none.
    const CString keyName = loginName.IsEmpty() ? CString(L"public.pem") : loginName + L".pem";
    if (core::IsSafePathComponent(keyName))
        settings.centre.keyFile = Narrow(core::JoinPath(config->GetCompanyPath(), keyName));
    // This builds the domain service before the CLoginLogic instance is constructed. Function
    // statics are destroyed in reverse order, so the service is still there while that instance's
    // workers are stopped and joined at program exit.
    settings.domain = &DomainService::GetInstance();
    return settings;
}

CLoginLogic* CLoginLogic::GetInstance()
{
    static CLoginLogic instance(LoginLogicSettings::FromConfig());
    return &instance;
}

CLoginLogic::CLoginLogic(LoginLogicSettings settings) : m_settings(std::move(settings)) {}

// Without a domain service the address is used as configured.
std::string CLoginLogic::Rewritten(const std::string& url) const
{
    return m_settings.domain != nullptr ? m_settings.domain->RewriteUrl(CString(url.c_str())).ToUtf8() : url;
}

// Each request gets its own copy, so the shared settings stay unchanged. The rewriting is done
// anew each time, so a domain selected after start-up is used by the next request.
CentreRequest CLoginLogic::CentreAt() const
{
    CentreRequest request = m_settings.centre;
    request.centreUrl = Rewritten(request.centreUrl);
    request.timeout = m_settings.timeout;
    return request;
}

CLoginLogic::~CLoginLogic() = default; // the jthreads stop their requests and join

void CLoginLogic::CancelRequests()
{
    // Assigning an empty jthread asks the worker to stop and joins it, one worker after the other,
    // so the call can block until the requests return. A message posted before the stop may still
    // be waiting in the window's queue.
    for (std::jthread* worker : {&m_queryWorker, &m_lookupWorker, &m_bindWorker, &m_signOnWorker, &m_newDemoWorker})
        *worker = std::jthread();
}

// The account query reads this window when its reply is in, not when it starts, so a window set in
// between still receives the accounts.
void CLoginLogic::SetLoginWindow(HWND window)
{
    const std::lock_guard lock(m_mutex);
    m_loginWindow = window;
}

bool CLoginLogic::IsMobile(const CString& text)
{
    return IsMobileNumber(text);
}

void CLoginLogic::StartQueryMultiAccountByPhone(const CString& phone, int companyId)
{
    // An empty phone returns before the worker is replaced, so a query already running goes on.
    if (phone.IsEmpty())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_queryPhone = phone;
        // Creates the phone's entry or empties an old one, so GetPhoneAccounts returns an empty
        // text until a worker stores an answer.
        m_phoneAccounts[phone].clear();
    }
    const std::string mobile = Narrow(phone);
    const std::string company = std::to_string(companyId);
    // The signature covers the plain values without separators, in the order company, mobile,
    // platform, service, key, while the address carries the mobile through CentreValue. Company 12
    // and mobile 138 sign a text that begins "12138PXR9open.getAccounts". A changed platform or
    // service name must be changed in both places.
    const std::string url =
        m_settings.queryUrl + "?service=open.getAccounts&mobile=" + CentreValue(mobile) + "&company_id=" + company +
        "&platform=PXR9&sign=" + Sign(company + mobile + "PXR9" + "open.getAccounts" + m_settings.signKey);
    m_queryWorker = std::jthread([this, phone, url](std::stop_token stop) {
        foundation::WebCallOptions options;
        options.timeout = m_settings.timeout;
        options.stop = stop;
        const foundation::WebCallResult call = foundation::WebCall(url, options);
        // A failed transfer counts as an empty account text and is stored and posted like an
        // answer, so the window also learns that such a query has ended.
        std::string accounts = call.Ok() ? ParsePhoneAccountReply(call.body) : std::string();
        WriteRunLog(1, L"[loginlogic]: queryMultiAccountByPhone result=%d, accounts=%d", call.FailureCode(),
                    static_cast<int>(std::count(accounts.begin(), accounts.end(), '|')));
        if (stop.stop_requested())
            return;
        HWND window = nullptr;
        {
            const std::lock_guard lock(m_mutex);
            // The map takes a copy because the text itself is moved into the message below. The
            // window is read under the same lock, but the posting is done after the lock is
            // released.
            m_phoneAccounts[phone] = accounts;
            window = m_loginWindow;
        }
        if (window && IsWindow(window))
            core::PostPayload(window, WM_PHONE_ACCOUNTS, 0, std::make_unique<std::string>(std::move(accounts)));
    });
}

std::string CLoginLogic::GetPhoneAccounts(const CString& phone) const
{
    const std::lock_guard lock(m_mutex);
    // Uses find, so asking about an unknown phone adds no entry; that case and a query still
    // running both give an empty text.
    const auto found = m_phoneAccounts.find(phone);
    return found == m_phoneAccounts.end() ? std::string() : found->second;
}

CString CLoginLogic::GetQueryPhone() const
{
    const std::lock_guard lock(m_mutex);
    return m_queryPhone;
}

std::string CLoginLogic::LookupParam(const std::string& phone, const std::string& password) const
{
    return "mobileNo=" + CentreValue(phone) + "&mobilePrefix=86&password=" + CentreValue(password) +
           "&_url=" + kLookupCall + "&_timestamp=" + Timestamp();
}

// Blocks until the centre answers, so both callers run it on the lookup worker.
CustomerLookupReply CLoginLogic::Lookup(const std::string& phone, const std::string& password, int mode,
                                        std::stop_token stop)
{
    CustomerLookupReply reply;
    reply.mode = mode;
    WriteRunLog(1, L"[realdemo] logic::getcustomerbymobile phone=%S, mode=%d", phone.c_str(), mode);
    CentreRequest request = CentreAt();
    const CentreReply centre = PostCentreParam(request, LookupParam(phone, password), std::move(stop));
    reply.transport = centre.result;
    // The body is parsed only after a completed transfer; otherwise result repeats the transfer's
    // code and the lookup stays empty. transport keeps that code apart, so a caller can tell a
    // failed transfer from a reply that did not parse.
    reply.result = centre.result == 0 ? ParsePhoneAccountJson(centre.body, reply.lookup) : centre.result;
    reply.combination = ClassifyPhoneAccounts(reply.lookup);
    // The customer's phone becomes the login's phone: a login by account number has none, and the
    // new demo account of a real/demo switch is opened for it.
    if (reply.result == 0 && !reply.lookup.mobilePhone.empty()) {
        const std::lock_guard lock(m_mutex);
        m_phone = CString(reply.lookup.mobilePhone);
    }
    WriteRunLog(1, L"[realdemo] logic::getcustomerbymobile  ret=[%d]", reply.result);
    return reply;
}

void CLoginLogic::LoginByPhone(const CString& phone, const CString& password, HWND window)
{
    // A text that is not a mobile number starts nothing and posts nothing, so the caller gets no
    // WM_LOGIN_RESULT for it.
    if (!IsMobile(phone))
        return;
    // StartGetCustomerByMobile uses the same worker, so starting either one stops a lookup begun
    // by the other. Phone and password are converted before the thread starts, which gives the
    // worker its own strings.
    m_lookupWorker =
        std::jthread([this, phone = Narrow(phone), password = Narrow(password), window](std::stop_token stop) {
            const CustomerLookupReply reply = Lookup(phone, password, 0, stop);
            if (stop.stop_requested())
                return;
            auto result = std::make_unique<LoginByPhoneResult>(DecideLoginByPhone(reply.lookup, reply.result));
            // The decision is made from the lookup alone, so the typed password is added here. The
            // error text below is set for a failed transfer; a reply that does not parse shows up
            // in lookupResult instead.
            result->password = password;
            if (reply.transport != 0)
                result->transportErrorText = FormatPostError(reply.transport).ToUtf8();
            WriteRunLog(1, L"[realdemo] logic::loginbyphone envreal=%d,status=%d,acc=%S,errcode=%S",
                        result->environment, result->status, result->account.c_str(), result->errorCode.c_str());
            core::PostPayload(window, WM_LOGIN_RESULT, 0, std::move(result));
        });
}

void CLoginLogic::StartGetCustomerByMobile(const CString& phone, const CString& password, int mode, HWND window)
{
    // The mode does not change the request: it comes back in the reply and as wParam, so the
    // receiver can tell what the lookup was for. Unlike LoginByPhone, this neither checks the
    // phone nor decides the login; the window gets the whole lookup.
    m_lookupWorker =
        std::jthread([this, phone = Narrow(phone), password = Narrow(password), mode, window](std::stop_token stop) {
            auto reply = std::make_unique<CustomerLookupReply>(Lookup(phone, password, mode, stop));
            if (!stop.stop_requested())
                core::PostPayload(window, WM_CUSTOMER_LOOKUP_RESULT, static_cast<WPARAM>(mode), std::move(reply));
        });
}

void CLoginLogic::StartConfigCenterLogin(const std::string& url, HWND window, UINT message, WPARAM kind)
{
    // Message and kind are handed back as given, so different callers can use this one path; a
    // second call stops the first request. The address is used without rewriting, so the caller
    // passes the final one.
    m_signOnWorker = std::jthread([this, url, window, message, kind](std::stop_token stop) {
        foundation::WebCallOptions options;
        options.timeout = m_settings.timeout;
        options.stop = stop;
        const foundation::WebCallResult answer = foundation::WebCall(url, options);
        auto reply = std::make_unique<ConfigCenterReply>();
        // A completed transfer is a success even when the centre answered nothing; the switch then
        // finds no account in the empty answer.
        if (answer.Ok()) {
            reply->status = 200;
            reply->body = answer.body;
        }
        // The address carries the encrypted password: only the outcome is logged.
        WriteRunLog(1, L"[realdemo] logic::loginconfigcenter kind=%d, result=%d", static_cast<int>(kind),
                    answer.FailureCode());
        if (!stop.stop_requested())
            core::PostPayload(window, message, kind, std::move(reply));
    });
}

void CLoginLogic::StartBindCustomer(const CString& account, const CString& password, bool real, HWND window)
{
    m_bindWorker = std::jthread(
        [this, account = Narrow(account), password = Narrow(password), real, window](std::stop_token stop) {
            // Built on the worker, so the timestamp is taken when the request is about to be sent.
            const std::string param =
                "customerNumber=" + CentreValue(account) + "&tradeEnvironment=" + (real ? "REAL" : "DEMO") +
                "&password=" + CentreValue(password) + "&_url=" + kBindCall + "&_timestamp=" + Timestamp();
            CentreRequest request = CentreAt();
            const CentreReply centre = PostCentreParam(request, param, stop);
            auto result = std::make_unique<BindCustomerResult>();
            // The parser runs even after a failed transfer, because its code is the wParam of the
            // message. The status is then forced to -1, so nothing the parser left there can pass
            // for the outcome of a bind.
            const int parsed = ParseBindReply(centre.body, *result);
            if (centre.result != 0)
                result->status = -1;
            // The request's account, password and kind, whatever the reply named.
            result->customerNumber = account;
            result->password = password;
            result->real = real;
            WriteRunLog(1, L"[realdemo] logic::BindCustomer result=%d, parsed=%d", centre.result, parsed);
            if (!stop.stop_requested())
                core::PostPayload(window, real ? WM_BIND_REAL_RESULT : WM_BIND_DEMO_RESULT, static_cast<WPARAM>(parsed),
                                  std::move(result));
        });
}

void CLoginLogic::StartNewDemoAccount(const CString& uuid, const CString& login, const CString& mobile, int companyId,
                                      HWND window, UINT message)
{
    // Built on the calling thread, so the request uses the login's phone as it is now, even if a
    // lookup changes it later. GetPhoneNo takes m_mutex itself, so no lock is held here.
    const std::string param = NewDemoParam(companyId, Narrow(login), Narrow(mobile), Narrow(GetPhoneNo()), Narrow(uuid),
                                           GetAesKey(companyId));
    m_newDemoWorker = std::jthread([this, param, companyId, window, message](std::stop_token stop) {
        foundation::WebCallOptions options;
        options.post = true;
        options.body = param;
        options.timeout = m_settings.timeout;
        options.stop = stop;
        // Nothing is sent for a company without a new-demo service; its reply then fails to parse.
        const foundation::WebCallResult call = param.empty()
                                                   ? foundation::WebCallResult{}
                                                   : foundation::WebCall(Rewritten(m_settings.phoneWebUrl), options);
        // A fresh record per request, so no field of an earlier answer is carried over.
        auto result = std::make_unique<NewDemoResult>();
        // A failed transfer reaches the parser as an empty body. The text about the missing
        // service replaces errorMessage only when the parser returns false.
        if (!ParseNewDemoReply(companyId, call.Ok() ? call.body : std::string(), *result))
            result->errorMessage = CTextRes::GetInstance()->LoadStringW(kTextNoNewDemoService).ToUtf8();
        // The values and the reply carry the uuid and the new password: only the outcome is logged.
        WriteRunLog(1, L"[realdemo] logic::newdemoaccount result: status=%d,demoacc=%S,errcode=%S,transfer=%d",
                    result->status, result->demoAccount.c_str(), result->errorCode.c_str(), call.FailureCode());
        if (!stop.stop_requested())
            core::PostPayload(window, message, 0, std::move(result));
    });
}

void CLoginLogic::SetLoginInfo(const CString& phone, const CString& account, const CString& password, int environment,
                               int loginByPhone)
{
    // The five values change under one lock, so no getter sees one half written. Each getter locks
    // on its own, however, so two calls in a row may return values from before and after an
    // update.
    const std::lock_guard lock(m_mutex);
    m_phone = phone;
    m_account = account;
    m_password = password;
    m_environment = environment;
    m_loginByPhone = loginByPhone;
}

int CLoginLogic::GetEnvironment() const
{
    const std::lock_guard lock(m_mutex);
    return m_environment;
}

// Gives the phone written last, either by SetLoginInfo or by a successful lookup whose reply named
// the customer's phone.
CString CLoginLogic::GetPhoneNo() const
{
    const std::lock_guard lock(m_mutex);
    return m_phone;
}

// Returns a copy made under the lock, which stays as it is when SetLoginInfo later replaces the
// stored value.
CString CLoginLogic::GetAccount() const
{
    const std::lock_guard lock(m_mutex);
    return m_account;
}

CString CLoginLogic::GetPassword() const
{
    const std::lock_guard lock(m_mutex);
    return m_password;
}

} // namespace pxr9::login
