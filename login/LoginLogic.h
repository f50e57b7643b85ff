#pragma once
// CLoginLogic: the process-wide object behind every login that does not go straight to the trading
// gateway. It asks the web services which accounts belong to a phone number, looks the customer up
// at the config centre and decides which account a phone login uses, binds accounts, and keeps the
// facts of the current login for the rest of the terminal.
//
// Threads: each request kind has one worker slot; starting a request cancels (stop token) and joins
// the previous request of its kind, so one request of a kind is in flight at a time, and the
// destructor cancels and joins them all. Every request has the settings' time-out. Workers touch
// the object's shared members only under its lock and reach windows only by PostMessage with an
// owned payload (LoginMessages.h). Passwords are kept in memory and never logged.

#include "foundation/DomainServiceLink.h"
#include "login/AccountReplies.h"
#include "login/CentreRequest.h"
#include "login/LoginByPhone.h"
#include "login/LoginMessages.h"
#include "login/NewDemoAccount.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace pxr9::login {

struct LoginLogicSettings
{
    std::string queryUrl;    // the phone-account service ([accounttype] queryurl)
    std::string signKey;     // its signing key (keys.ini "open-sign-key")
    std::string phoneWebUrl; // the phone web service of new demo accounts ([PhoneAccount] WebUrl)
    CentreRequest centre;    // the config centre ([PhoneAccount] CenterUrl, LoginName, key file)
    // Rewrites the centre's and the phone web service's addresses to the reachable domain at each
    // request; none: the addresses as configured.
    const foundation::IDomainServiceLink* domain = nullptr;
    std::chrono::milliseconds timeout{15000};

    // From the configuration: company settings, the company's client ini and keys.ini.
    [[nodiscard]] static LoginLogicSettings FromConfig();
};

// A customer lookup of the real/demo switch, as posted with WM_CUSTOMER_LOOKUP_RESULT.
struct CustomerLookupReply
{
    int mode = 0;
    int result = 0;    // 0, the transfer's failure code, or the parser's result
    int transport = 0; // the transfer's failure code (kCentreEncryptFailed, libcurl's, an HTTP status); 0 when
                       // the centre answered
    CustomerLookup lookup;
    int combination = 0;
};

// The config centre's answer to a sign-on of the real/demo switch, as posted by
// StartConfigCenterLogin.
struct ConfigCenterReply
{
    int status = 0;   // 200 when the transfer succeeded, with or without an answer, else 0
    std::string body; // the answer (UTF-8 JSON); empty after a failure
};

class CLoginLogic final
{
public:
    // The process's object, made from the configuration on first use (UI thread).
    static CLoginLogic* GetInstance();

    explicit CLoginLogic(LoginLogicSettings settings);
    ~CLoginLogic();
    CLoginLogic(const CLoginLogic&) = delete;
    CLoginLogic& operator=(const CLoginLogic&) = delete;

    [[nodiscard]] const LoginLogicSettings& Settings() const { return m_settings; }

    // Cancels every request in flight and waits for the workers (the program's shutdown, before the
    // run log and the message system go).
    void CancelRequests();

    // The login window, which receives WM_PHONE_ACCOUNTS.
    void SetLoginWindow(HWND window);

    [[nodiscard]] static bool IsMobile(const CString& text);
    [[nodiscard]] static bool MatchAccountPattern(int companyId, const CString& account)
    {
        return login::MatchAccountPattern(companyId, account);
    }

    // Asks for the phone's account numbers; nothing for an empty phone.
    void StartQueryMultiAccountByPhone(const CString& phone, int companyId);
    // The last account text stored for the phone ("a|b|"; empty when none or not asked).
    [[nodiscard]] std::string GetPhoneAccounts(const CString& phone) const;
    [[nodiscard]] CString GetQueryPhone() const;

    // Looks the customer up and posts WM_LOGIN_RESULT to the window; nothing for a text that is not a
    // mobile number.
    void LoginByPhone(const CString& phone, const CString& password, HWND window);
    // Looks the customer up for the real/demo switch (mode 1 real to demo, 2 demo to real, 3 and 4
    // the customer list) and posts WM_CUSTOMER_LOOKUP_RESULT to the window.
    void StartGetCustomerByMobile(const CString& phone, const CString& password, int mode, HWND window);
    // GETs the switch's sign-on address (ConfigCenterLoginUrl) and posts `message` (wParam `kind`)
    // with a ConfigCenterReply to the window.
    void StartConfigCenterLogin(const std::string& url, HWND window, UINT message, WPARAM kind);
    // Opens a new demo account for the customer record (uuid) at the company's phone web service and
    // posts `message` (wParam 0) with a NewDemoResult to the window (the trading session's switch
    // names its own message). The values go out encrypted under the company's AES key; the logged-in
    // phone (SetLoginInfo) is sent where the company's format asks for it.
    void StartNewDemoAccount(const CString& uuid, const CString& login, const CString& mobile, int companyId,
                             HWND window, UINT message);
    // Binds the account to the customer and posts WM_BIND_REAL_RESULT or WM_BIND_DEMO_RESULT.
    void StartBindCustomer(const CString& account, const CString& password, bool real, HWND window);

    // The current login (written by the login flow); environment 1 real, 0 demo.
    void SetLoginInfo(const CString& phone, const CString& account, const CString& password, int environment,
                      int loginByPhone);
    [[nodiscard]] int GetEnvironment() const;
    [[nodiscard]] CString GetPhoneNo() const;
    [[nodiscard]] CString GetAccount() const;
    [[nodiscard]] CString GetPassword() const;

private:
    // A configured address with the reachable domain.
    [[nodiscard]] std::string Rewritten(const std::string& url) const;
    // The centre request with its address rewritten and the logic's time-out.
    [[nodiscard]] CentreRequest CentreAt() const;
    [[nodiscard]] std::string LookupParam(const std::string& phone, const std::string& password) const;
    // Also keeps the customer's phone of a good reply as the login's phone.
    [[nodiscard]] CustomerLookupReply Lookup(const std::string& phone, const std::string& password, int mode,
                                             std::stop_token stop);

    const LoginLogicSettings m_settings;

    mutable std::mutex m_mutex;
    HWND m_loginWindow = nullptr;
    CString m_queryPhone;
    std::map<CString, std::string> m_phoneAccounts; // phone -> "a|b|"
    CString m_phone;
    CString m_account;
    CString m_password;
    int m_environment = 0;
    int m_loginByPhone = 0;

    // One slot per request kind; assigning a new worker stops and joins the previous one.
    std::jthread m_queryWorker;
    std::jthread m_lookupWorker;
    std::jthread m_bindWorker;
    std::jthread m_signOnWorker;
    std::jthread m_newDemoWorker;
};

} // namespace pxr9::login
