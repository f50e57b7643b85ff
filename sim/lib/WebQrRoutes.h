#pragma once
// The QR-code login of the broker's web side, with the mobile app's part played by test calls:
// - "/getQrcode?from=PXTC": a new code: {"qrCodeImg": "data:image/png;base64,<PNG>", "uuid": id};
//   the picture is a QR code (libqrencode) of the text "pxr9-qr:<id>";
// - "/checkQrcode?uuid=<id>": {"valid": "<state>", "token": "<hex>"}: state 0 issued, 1 scanned,
//   2 confirmed (then the token is the hex text of the AES-128 (ECB) encryption, under the QR-login
//   key, of {"loginName": ..., "password": ...} padded with zero bytes), 3 expired or unknown;
// - "/appQrcode/scan?uuid=<id>" and "/appQrcode/confirm?uuid=<id>&loginName=&password=": what the
//   app sends; a confirmation is accepted only for an enabled account with its own password.
// Codes live in memory under the routes' lock; credentials are never logged.

#include "sim/lib/TradeAccounts.h"
#include "sim/lib/WebAdRoutes.h"
#include "sim/lib/WebServer.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace pxr9::sim {

class WebQrRoutes final : public IWebRoutes
{
public:
    // The accounts must outlive the routes; the key is 16 characters.
    WebQrRoutes(const TradeAccounts& accounts, std::string qrLoginKey);

    void Mount(httplib::Server& server) override;

    // The state of a code as the terminal's poll reads it (3 for an unknown code).
    [[nodiscard]] int State(const std::string& codeId) const;

private:
    struct Code
    {
        int state = 0;
        std::string token;
    };
    [[nodiscard]] std::string NewCode();
    [[nodiscard]] std::string EncryptToken(const std::string& login, const std::string& password) const;

    const TradeAccounts& m_accounts;
    const std::string m_key;
    mutable std::mutex m_mutex;
    std::map<std::string, Code> m_codes;
    std::uint64_t m_next = 1;
};

// A QR code of the text, black on white, `scale` pixels a module with a quiet zone of four modules;
// no pixels when the text cannot be encoded.
[[nodiscard]] BannerPicture QrCodePicture(const std::string& text, int scale);
// The same picture as an 8-bit grey PNG; empty when the text cannot be encoded.
[[nodiscard]] std::string QrCodePng(const std::string& text, int scale);

} // namespace pxr9::sim
