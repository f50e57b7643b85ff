#pragma once
// The account-binding service of the broker's web side, which binds a real account to the broker's
// mobile messaging channel:
// - POST "/wx/bind" with the form values account, password (each the hex text of its AES-128-ECB
//   encryption under the shared binding key), type=3, platform=PXR9 and accountType=real: for an
//   enabled real account with its own password {"code": 0, "url": "<address of its picture>"};
//   otherwise {"code": <non-zero>, "msg": <reason>} and no address;
// - GET "/wx/qr/<id>.bmp": the picture named in an answer, a 24-bit BMP of a QR code of the text
//   "pxr9-bind:<account>"; 404 for any other name.
// Pictures live in memory under the routes' lock; credentials are never logged.

#include "sim/lib/TradeAccounts.h"
#include "sim/lib/WebServer.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace pxr9::sim {

class WebBindingRoutes final : public IWebRoutes
{
public:
    // The accounts must outlive the routes; the key is 16 characters.
    WebBindingRoutes(const TradeAccounts& accounts, std::string bindingKey);

    void Mount(httplib::Server& server) override;

    // The text the picture of a bound account encodes.
    [[nodiscard]] static std::string BindingText(const std::string& login) { return "pxr9-bind:" + login; }

private:
    const TradeAccounts& m_accounts;
    const std::string m_key;
    mutable std::mutex m_mutex;
    struct Picture
    {
        std::string login;
        std::string bmp;
    };
    std::map<std::string, Picture> m_pictures; // by id
    std::uint64_t m_next = 1;
};

} // namespace pxr9::sim
