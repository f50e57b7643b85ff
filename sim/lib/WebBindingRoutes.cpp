/*
 * Checks an encrypted real-account login, draws a QR code for it and serves that picture under a
 * numbered address. The POST handler stores the picture in m_pictures before it answers with the
 * address, so a client that follows the address finds it. Both handlers share the map under
 * m_mutex, and entries are not removed, so an address works as long as the routes live.
 */
#include "sim/lib/WebBindingRoutes.h"

#include "sim/lib/AesEcbHex.h"
#include "sim/lib/SimLog.h"
#include "sim/lib/WebJson.h"
#include "sim/lib/WebQrRoutes.h"

#include <httplib.h>
#include <json/json.h>

namespace pxr9::sim {
namespace {

// The picture's modules are this many pixels wide: the terminal scales it to 100 x 100.
constexpr int kModulePixels = 4;

// Merges the query with the body, so a value is found in either; a missing one gives an empty
// string.
std::string FormValue(const httplib::Request& request, const std::string& name)
{
    httplib::Params values = request.params;
    httplib::detail::parse_query_text(request.body, values);
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

// The code must not be 0, which marks success.
void Refuse(httplib::Response& response, int code, const std::string& reason)
{
    Json::Value reply;
    reply["code"] = code;
    reply["msg"] = reason;
    response.set_content(CompactJson(reply), "application/json");
}

} // namespace

WebBindingRoutes::WebBindingRoutes(const TradeAccounts& accounts, std::string bindingKey)
    : m_accounts(accounts), m_key(std::move(bindingKey))
{
}

void WebBindingRoutes::Mount(httplib::Server& server)
{
    server.Post("/wx/bind", [this](const httplib::Request& request, httplib::Response& response) {
        if (FormValue(request, "type") != "3" || FormValue(request, "accountType") != "real") {
            Refuse(response, 1, "unknown binding kind");
            return;
        }
        // A value that cannot be decrypted gives an empty optional, which is refused below like a
        // wrong password.
        const std::optional<std::string> login = AesEcbDecryptHex(m_key, FormValue(request, "account"));
        const std::optional<std::string> password = AesEcbDecryptHex(m_key, FormValue(request, "password"));
        const TradeAccount* account = login ? m_accounts.FindByLogin(*login) : nullptr;
        // The null check must come first, as the later terms read the account. All causes share
        // one answer.
        if (account == nullptr || account->demo || !account->enabled || !password || account->password != *password) {
            SimLog("binding picture: refused");
            Refuse(response, 2, "account or password wrong");
            return;
        }
        std::string id;
        {
            // The lock covers both the counter and the map, so two requests cannot get the same
            // id. Ids run 1, 2, 3 and so on.
            const std::lock_guard lock(m_mutex);
            id = std::to_string(m_next++);
            m_pictures[id] = {account->login, EncodeBmp(QrCodePicture(BindingText(account->login), kModulePixels))};
        }
        Json::Value reply;
        reply["code"] = 0;
        // Uses the Host header, so the address leads back to the host name and port the client
        // used.
        reply["url"] = "https://" + request.get_header_value("Host") + "/wx/qr/" + id + ".bmp";
        response.set_content(CompactJson(reply), "application/json");
    });
    server.Get(R"(/wx/qr/(\d+)\.bmp)", [this](const httplib::Request& request, httplib::Response& response) {
        // Held until the bytes are handed to the response, because found points into the shared
        // map.
        const std::lock_guard lock(m_mutex);
        const auto found = m_pictures.find(request.matches[1].str());
        if (found == m_pictures.end()) {
            response.status = 404;
            return;
        }
        response.set_content(found->second.bmp, "image/bmp");
        SimLog("binding picture: sent for account " + found->second.login);
    });
}

} // namespace pxr9::sim
