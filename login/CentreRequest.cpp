/*
 * Turns parameter texts into RSA-encrypted query values and uses them in two ways: as a finished
 * sign-on address, or as the body of a POST to the centre. Both ways end in EncodeCipherParam but
 * reach it through different RSA calls. Failure comes back as an empty value or a result code,
 * which callers must check before using the text.
 */
#include "login/CentreRequest.h"

#include "foundation/Base64.h"
#include "foundation/RsaCipher.h"
#include "foundation/TextConvert.h"

namespace pxr9::login {
namespace {

// PKCS#1 v1.5 padding takes at least 11 bytes of a block, so a 128-byte block (a 1024-bit key)
// carries at most 117. The two constants have to change together.
constexpr std::size_t kPieceSize = 117;
constexpr std::size_t kBlockSize = 128;

std::string Base64(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    // The first call, without a buffer, only yields the length to reserve; the second fills the
    // text and its result sets the final size.
    std::wstring text(static_cast<std::size_t>(Base64Encode(data, length, nullptr)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(Base64Encode(data, length, text.data())));
    return std::string(text.begin(), text.end()); // the alphabet is ASCII
}

} // namespace

std::optional<std::string> EncryptCentreParam(const std::string& text, const std::string& keyFile)
{
    if (text.empty() || text.size() > kCentreParamLimit)
        return std::nullopt;
    // Rounds up twice: 250 bytes need 3 pieces, so each takes 84 bytes and the last 82, instead of
    // 117, 117 and 16. A piece therefore never exceeds kPieceSize.
    const std::size_t pieces = (text.size() + kPieceSize - 1) / kPieceSize;
    const std::size_t piece = (text.size() + pieces - 1) / pieces;
    std::string blocks;
    for (std::size_t offset = 0; offset < text.size(); offset += piece) {
        const std::string block = RsaEncryptWithKeyFile(keyFile, text.substr(offset, piece));
        if (block.size() == kBlockSize)
            blocks += block;
    }
    if (blocks.empty())
        return std::nullopt;
    return EncodeCipherParam(blocks);
}

// Base64 can contain '+', '/' and '=', which have meanings of their own in a query, hence the
// second encoding.
std::string EncodeCipherParam(const std::string& blocks)
{
    std::string encoded;
    UrlEncodeUtf8(CString(Base64(blocks).c_str()), encoded);
    return encoded;
}

std::string CentreValue(const std::string& value)
{
    std::string encoded;
    UrlEncodeUtf8(CString(value.c_str()), encoded);
    return encoded;
}

std::string ConfigCenterLoginUrl(const std::string& redirectUrl, const std::string& apiUser, const std::string& keyFile,
                                 const std::string& account, const std::string& password, bool real, int companyId,
                                 long long nowSeconds)
{
    // The values are encoded before joining, so an '&' in a password cannot end its field. The
    // appended "000" turns seconds into milliseconds.
    const std::string param = "userId=" + CentreValue(account) + "&password=" + CentreValue(password) +
                              "&lang=zh_CN&userType=" + (real ? "REAL" : "DEMO") +
                              "&companyId=" + std::to_string(companyId) +
                              "&platTypeKey=pxtc&timeStamp=" + std::to_string(nowSeconds) + "000";
    return LoginApiAddress(redirectUrl, apiUser, keyFile, param);
}

std::string LoginApiAddress(const std::string& redirectUrl, const std::string& apiUser, const std::string& keyFile,
                            const std::string& param)
{
    if (param.size() > kCentreParamLimit)
        return {};
    const std::string cipher = RsaPublicEncrypt(param, keyFile.empty() ? nullptr : keyFile.c_str());
    if (cipher.empty())
        return {};
    return redirectUrl + "/loginApi?apiUser=" + CentreValue(apiUser) + "&param=" + EncodeCipherParam(cipher);
}

CentreReply PostCentreParam(const CentreRequest& request, const std::string& param, std::stop_token stop)
{
    CentreReply reply;
    const std::optional<std::string> encrypted = EncryptCentreParam(param, request.keyFile);
    // Without a ciphertext no request is sent, and the result tells this apart from a transfer
    // failure.
    if (!encrypted) {
        reply.result = kCentreEncryptFailed;
        return reply;
    }
    foundation::WebCallOptions options;
    options.post = true;
    options.body = "loginName=" + CentreValue(request.loginName) + "&param=" + *encrypted;
    options.timeout = request.timeout;
    options.stop = std::move(stop);
    foundation::WebCallResult call = foundation::WebCall(request.centreUrl + "/invokeApi/invoke", options);
    reply.result = call.Ok() ? 0 : call.FailureCode();
    if (call.Ok())
        reply.body = std::move(call.body);
    return reply;
}

} // namespace pxr9::login
