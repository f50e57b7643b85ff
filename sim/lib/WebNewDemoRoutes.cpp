#include "sim/lib/WebNewDemoRoutes.h"

#include "sim/lib/WebJson.h"

#include <openssl/evp.h>

#include <memory>

namespace pxr9::sim {
namespace {

std::optional<std::string> HexBytes(const std::string& hex)
{
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const std::string pair = hex.substr(i, 2);
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        bytes.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
    }
    return bytes;
}

} // namespace

std::optional<std::string> AesEcbDecryptHex(const std::string& key, const std::string& hex)
{
    const std::optional<std::string> cipher = HexBytes(hex);
    if (key.size() < 16 || !cipher || cipher->size() % 16 != 0)
        return std::nullopt;
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    std::string plain(cipher->size() + 16, '\0');
    int length = 0;
    int last = 0;
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                          reinterpret_cast<const unsigned char*>(cipher->data()),
                          static_cast<int>(cipher->size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &last) != 1)
        return std::nullopt;
    plain.resize(static_cast<std::size_t>(length + last));
    return plain;
}

void WebNewDemoRoutes::Mount(httplib::Server& server)
{
    server.Post("/pages/phone", [this](const httplib::Request& request, httplib::Response& response) {
        response.set_content(Reply(request), "application/json");
    });
}

std::string WebNewDemoRoutes::Reply(const httplib::Request& request)
{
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
    if (request.has_param(phoneName)) {
        const std::optional<std::string> phone = AesEcbDecryptHex(key, request.get_param_value(phoneName));
        if (!phone || *phone != customer->phone)
            return Refusal(format, "the phone is not the customer's");
    }
    const int account = m_nextAccount++;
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
