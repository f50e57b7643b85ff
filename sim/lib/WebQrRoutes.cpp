#include "sim/lib/WebQrRoutes.h"

#include "foundation/HexText.h"

#include <httplib.h>
#include <json/json.h>
#include <openssl/evp.h>
#include <qrencode.h>
#include <zlib.h>

#include <memory>
#include <vector>

namespace pxr9::sim {
namespace {

constexpr int kQuietZone = 4;

std::string JsonText(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

void AppendChunk(std::string& png, const char* kind, const std::string& data)
{
    const auto put32 = [&png](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((value >> shift) & 0xFF);
    };
    put32(static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(kind, 4) + data;
    png += body;
    put32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

std::string Base64(const std::string& bytes)
{
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace

BannerPicture QrCodePicture(const std::string& text, int scale)
{
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (code == nullptr || scale <= 0)
        return {};
    const int side = (code->width + 2 * kQuietZone) * scale;
    BannerPicture picture{side, side, std::vector<unsigned>(static_cast<std::size_t>(side) * side, 0xFFFFFFu)};
    for (int y = 0; y < side; ++y) {
        const int my = y / scale - kQuietZone;
        for (int x = 0; x < side; ++x) {
            const int mx = x / scale - kQuietZone;
            if (mx >= 0 && my >= 0 && mx < code->width && my < code->width &&
                (code->data[my * code->width + mx] & 1) != 0)
                picture.pixels[static_cast<std::size_t>(y) * side + x] = 0;
        }
    }
    return picture;
}

std::string QrCodePng(const std::string& text, int scale)
{
    const BannerPicture picture = QrCodePicture(text, scale);
    if (picture.pixels.empty())
        return {};
    const int side = picture.width;
    // 8-bit grey rows, each behind its filter byte 0.
    std::string raw;
    raw.reserve(static_cast<std::size_t>(side) * (side + 1));
    for (int y = 0; y < side; ++y) {
        raw += '\0';
        for (int x = 0; x < side; ++x)
            raw += static_cast<char>(picture.pixels[static_cast<std::size_t>(y) * side + x] == 0 ? 0 : 255);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);
    std::string header;
    for (const std::uint32_t value : {static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side)})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>((value >> shift) & 0xFF);
    header += std::string("\x08\x00\x00\x00\x00", 5); // 8 bits, grey, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}

WebQrRoutes::WebQrRoutes(const TradeAccounts& accounts, std::string qrLoginKey)
    : m_accounts(accounts), m_key(std::move(qrLoginKey))
{
}

std::string WebQrRoutes::NewCode()
{
    const std::lock_guard lock(m_mutex);
    const std::string id = "qr-" + std::to_string(m_next++);
    m_codes[id] = Code{};
    return id;
}

int WebQrRoutes::State(const std::string& codeId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_codes.find(codeId);
    return found == m_codes.end() ? 3 : found->second.state;
}

std::string WebQrRoutes::EncryptToken(const std::string& login, const std::string& password) const
{
    Json::Value credentials;
    credentials["loginName"] = login;
    credentials["password"] = password;
    std::string plain = JsonText(credentials);
    plain.resize((plain.size() + 15) / 16 * 16, '\0');
    std::string cipher(plain.size(), '\0');
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(m_key.data()),
                       nullptr);
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    int length = 0;
    EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &length,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    return foundation::detail::BytesToHex(cipher, foundation::detail::HexCase::Upper);
}

void WebQrRoutes::Mount(httplib::Server& server)
{
    server.Get("/getQrcode", [this](const httplib::Request&, httplib::Response& response) {
        const std::string id = NewCode();
        Json::Value reply;
        reply["qrCodeImg"] = "data:image/png;base64," + Base64(QrCodePng("pxr9-qr:" + id, 4));
        reply["uuid"] = id;
        response.set_content(JsonText(reply), "application/json");
    });
    server.Get("/checkQrcode", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string id = request.get_param_value("uuid");
        Json::Value reply;
        const std::lock_guard lock(m_mutex);
        const auto found = m_codes.find(id);
        reply["valid"] = std::to_string(found == m_codes.end() ? 3 : found->second.state);
        reply["token"] = found == m_codes.end() ? std::string() : found->second.token;
        response.set_content(JsonText(reply), "application/json");
    });
    server.Get("/appQrcode/scan", [this](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(m_mutex);
        const auto found = m_codes.find(request.get_param_value("uuid"));
        if (found == m_codes.end() || found->second.state != 0) {
            response.status = 404;
            return;
        }
        found->second.state = 1;
        response.set_content("{\"result\":\"ok\"}", "application/json");
    });
    server.Get("/appQrcode/confirm", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string login = request.get_param_value("loginName");
        const std::string password = request.get_param_value("password");
        const TradeAccount* account = m_accounts.FindByLogin(login);
        if (account == nullptr || !account->enabled || account->password != password) {
            response.status = 403;
            return;
        }
        const std::string token = EncryptToken(login, password);
        const std::lock_guard lock(m_mutex);
        const auto found = m_codes.find(request.get_param_value("uuid"));
        if (found == m_codes.end() || found->second.state == 3) {
            response.status = 404;
            return;
        }
        found->second.state = 2;
        found->second.token = token;
        response.set_content("{\"result\":\"ok\"}", "application/json");
    });
}

} // namespace pxr9::sim
