/*
 * Opens demo accounts for known customers over HTTP. Reply picks the format from the parameter
 * names, decrypts the uuid with that format's key, finds the customer, compares the phone and only
 * then takes the next number; Success and Refusal write the outcome in the same format. A refusal
 * is told in the JSON body, as the handler sets no HTTP status. The directory is only read, so the
 * customer's record stays as it was.
 */
#include "sim/lib/WebNewDemoRoutes.h"

#include "sim/lib/AesEcbHex.h"
#include "sim/lib/SimLog.h"
#include "sim/lib/WebJson.h"

namespace pxr9::sim {

void WebNewDemoRoutes::Mount(httplib::Server& server)
{
    server.Post("/pages/phone", [this](const httplib::Request& request, httplib::Response& response) {
        response.set_content(Reply(request), "application/json");
    });
    server.Get("/pages/add-info", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><head><meta charset=\"utf-8\"><title>PXR9 live account</title></head>"
                             "<body><h1>Open a live account</h1><p>The local broker opens live accounts by hand."
                             "</p></body></html>",
                             "text/html; charset=utf-8");
    });
}

std::string WebNewDemoRoutes::Reply(const httplib::Request& request)
{
    // The order of the tests decides when names overlap: a request with both "openFrom" and
    // "mobilePhonePrefix" is read as Company1.
    Format format = Format::Company8;
    if (request.has_param("openFrom"))
        format = Format::Company1;
    else if (request.has_param("login") && request.has_param("mobile"))
        format = Format::Company2;
    else if (request.has_param("mobilePhonePrefix"))
        format = Format::Company16;
    const std::string& key = format == Format::Company2 ? m_loginLogicKey : m_appKey;
    const std::optional<std::string> uuid = AesEcbDecryptHex(key, request.get_param_value("uuid"));
    if (!uuid)
        return Refusal(format, "cannot decrypt the values");
    const std::optional<WebCustomer> customer = m_directory.FindByUuid(*uuid);
    if (!customer)
        return Refusal(format, "no such customer");
    const char* phoneName = format == Format::Company2    ? "mobile"
                            : format == Format::Company16 ? "mobilePhone"
                                                          : "mobileNo";
    // A request without the phone goes by its uuid alone; one whose phone cannot be decrypted is
    // refused like a wrong phone.
    if (request.has_param(phoneName)) {
        const std::optional<std::string> phone = AesEcbDecryptHex(key, request.get_param_value(phoneName));
        if (!phone || *phone != customer->phone) {
            SimLog("web: new demo account refused for " + customer->phone + ": the phone is not the customer's");
            return Refusal(format, "the phone is not the customer's");
        }
    }
    // Requests may run on several threads, so the atomic increment gives each its own number;
    // refused requests have returned by now and use none up.
    const int account = m_nextAccount++;
    SimLog("web: new demo account " + std::to_string(account) + " opened for " + customer->phone);
    // The password takes the number's last three digits without leading zeros: 85001 gives demo1
    // and 85123 gives demo123.
    return Success(format, account, "demo" + std::to_string(account % 1000));
}

std::string WebNewDemoRoutes::Success(Format format, int account, const std::string& password)
{
    Json::Value reply;
    switch (format) {
    case Format::Company1:
    case Format::Company2:
        reply["code"] = "OK";
        reply["account"]["customerNumber"] = std::to_string(account);
        reply["account"]["password"] = password;
        break;
    case Format::Company8:
        reply["code"] = "OK";
        reply["context"]["customerNumber"] = account;
        reply["context"]["password"] = password;
        break;
    case Format::Company16:
        reply["context"]["PXR9"] = std::to_string(account);
        reply["context"]["password"] = password;
        break;
    }
    return CompactJson(reply);
}

std::string WebNewDemoRoutes::Refusal(Format format, const std::string& message)
{
    Json::Value reply;
    // The switch has no default: a Format added without a case here and in Success would answer
    // the text null.
    switch (format) {
    case Format::Company1:
    case Format::Company8:
        reply["code"] = "FAIL";
        reply["error"]["webCode"] = "E404";
        reply["error"]["message"] = message;
        break;
    case Format::Company2:
        reply["code"] = "FAIL";
        reply["error"] = message;
        break;
    case Format::Company16:
        reply["error"] = "NOT_FOUND";
        reply["message"] = "E404";
        reply["msg"] = message;
        break;
    }
    return CompactJson(reply);
}

} // namespace pxr9::sim
