#pragma once
// The phone web service's new-demo-account request, "POST /pages/phone": the values come
// AES-128-ECB encrypted (PKCS#7, hexadecimal) and the parameter names tell the company's format:
// "openFrom" (companies 1 and 14), "login" with "mobile" (2, 9 and 13: the login-logic key),
// "mobilePhonePrefix" (16), else "mobileNo" (8); every format but the second uses the application
// key. The uuid must name a customer record and the phone, when sent, must be that record's. The
// answer opens a new demo account (numbers from 85001 on) in the format's own success or error form.
// "GET /pages/add-info" is the live-account page a demo customer without a real account is sent to
// in the desktop browser; it only says what it is (nothing of its query is echoed).

#include "sim/lib/WebDirectory.h"
#include "sim/lib/WebServer.h"

#include <atomic>
#include <optional>
#include <string>

namespace pxr9::sim {

class WebNewDemoRoutes final : public IWebRoutes
{
public:
    // The directory must outlive the routes.
    WebNewDemoRoutes(const WebDirectory& directory, std::string appKey, std::string loginLogicKey)
        : m_directory(directory), m_appKey(std::move(appKey)), m_loginLogicKey(std::move(loginLogicKey))
    {
    }

    void Mount(httplib::Server& server) override;

private:
    enum class Format
    {
        Company1,  // {"code":"OK","account":{...}} / {"code":"FAIL","error":{"webCode","message"}}
        Company2,  // {"code":"OK","account":{...}} / {"code":"FAIL","error":"..."}
        Company8,  // {"code":"OK","context":{"customerNumber":<integer>,...}} / as Company1
        Company16, // {"context":{"PXR9":"...","password":"..."}} / {"error":"...","message","msg"}
    };

    [[nodiscard]] std::string Reply(const httplib::Request& request);
    [[nodiscard]] static std::string Success(Format format, int account, const std::string& password);
    [[nodiscard]] static std::string Refusal(Format format, const std::string& message);

    const WebDirectory& m_directory;
    const std::string m_appKey;
    const std::string m_loginLogicKey;
    std::atomic<int> m_nextAccount{85001};
};

} // namespace pxr9::sim
