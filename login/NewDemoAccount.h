#pragma once
// The new-demo-account request of the real/demo switch: the customer record's uuid, the login and
// the phone go to the broker's phone web service AES-encrypted (AES-128-ECB, PKCS#7, upper-case hex)
// under the company's key, in the parameter names of the company's service, and the answer comes
// back in one of four formats (companies 1/14, 2/9/13, 8 and 16). The keys are settings
// (config/keys.ini): "login-logic-key" for companies 2, 9 and 13, "app-key" for every other one.

#include <string>
#include <string_view>

namespace pxr9::login {

// The outcome of a new-demo-account request; texts UTF-8.
struct NewDemoResult
{
    int status = -1; // 0 success; -1 not JSON; -2 code; -3 account or error; -4 account number
    std::string demoAccount;
    std::string password;
    std::string errorCode;
    std::string errorMessage;
};

// The AES key of a company's encrypted values ("login-logic-key" for 2, 9 and 13, else "app-key").
[[nodiscard]] std::string GetAesKey(int companyId);
// The 16-digit initialisation vector the binding picture shares ("login-logic-iv").
[[nodiscard]] std::string GetAesIv();

// The encrypted query of the real-account page ("?..." by company; empty for a company without
// one): login, mobile and uuid encrypted under `key`, "86" as the company's format needs it.
[[nodiscard]] std::string BuildNewDemoQuery(int companyId, const std::string& login, const std::string& mobile,
                                            const std::string& uuid, const std::string& key);
// The POST body of the new-demo-account request by company; empty for a company without one.
// `phone` is the logged-in phone number, `mobile` the number the switch gave.
[[nodiscard]] std::string NewDemoParam(int companyId, const std::string& login, const std::string& mobile,
                                       const std::string& phone, const std::string& uuid, const std::string& key);
// Reads the answer in the company's format; false for a company without one (result untouched).
bool ParseNewDemoReply(int companyId, std::string_view reply, NewDemoResult& result);

} // namespace pxr9::login
