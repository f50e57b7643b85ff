#pragma once
// The account services of the broker's web side:
// - "/open?service=open.getAccounts&mobile=&company_id=&platform=PXR9&sign=": the phone's account
//   numbers, signed with MD5(company id + phone + "PXR9" + "open.getAccounts" + signing key);
// - "/open?service=open.isBindBank&company_id=&login=&platform=PXR9&sign=": the account's bank-card
//   binding state, signed the same way over the login;
// - "/invokeApi/invoke" (form loginName, param): the config centre, whose parameter text arrives
//   RSA-encrypted; its "_url" names the call (customer lookup by mobile and password, binding);
// - "/loginApi?apiUser=&param=" (or a POST with them in the body): the login API, trading an encrypted account and
// password for a web
//   session (sid, token, expiry).
// Passwords and tokens are compared and answered, never logged.

#include "sim/lib/WebCentreKeys.h"
#include "sim/lib/WebDirectory.h"
#include "sim/lib/WebServer.h"
#include "sim/lib/WebSessionBook.h"
#include "sim/lib/TradeAccounts.h"

#include <map>
#include <string>

namespace pxr9::sim {

struct WebAccountOptions
{
    std::string signKey;                // the open-API signing key the terminal shares
    std::string appKey;                 // the AES key of most companies' new-demo values
    std::string loginLogicKey;          // the AES key of companies 2, 9 and 13's new-demo values
    int centreCompanyId = 9;            // the company whose customers the config centre answers for
    std::int64_t sessionMs = 3'600'000; // lifetime of a login-API session
    // The open API's bank-binding status of these accounts in place of the broker's own.
    std::map<std::string, std::string> bindBankStatus;
    // The login API answers these accounts with a customer record ("relatedCustomer") filled to
    // about this many bytes, as a broker keeping a large record for the customer does.
    std::map<std::string, std::size_t> customerRecordBytes;
};

class WebAccountRoutes final : public IWebRoutes
{
public:
    // The directory, decryptor, accounts and session book must outlive the routes.
    WebAccountRoutes(WebAccountOptions options, WebDirectory& directory, const CentreDecryptor& decryptor,
                     const TradeAccounts& accounts, WebSessionBook& sessions);

    void Mount(httplib::Server& server) override;

private:
    void AnswerOpen(const httplib::Request& request, httplib::Response& response) const;
    void AnswerInvoke(const httplib::Request& request, httplib::Response& response);
    void AnswerLoginApi(const httplib::Request& request, httplib::Response& response);
    [[nodiscard]] std::string CustomerLookup(const std::multimap<std::string, std::string>& params) const;
    [[nodiscard]] std::string BindCustomer(const std::multimap<std::string, std::string>& params);

    const WebAccountOptions m_options;
    WebDirectory& m_directory;
    const CentreDecryptor& m_decryptor;
    const TradeAccounts& m_accounts;
    WebSessionBook& m_sessions;
};

} // namespace pxr9::sim
