#pragma once
// The config centre's invoke request: the parameter text (its values URL-encoded, which the centre
// decodes) is encrypted with the centre's RSA public key in 117-byte pieces of nearly equal size
// (PKCS#1 v1.5, one 128-byte block each), the joined blocks are Base64-encoded and URL-encoded, and
// POSTed as "loginName=<name>&param=<text>" to "<centre>/invokeApi/invoke". Runs on the caller's
// worker thread; keeps nothing.

#include "foundation/WebCall.h"

#include <optional>
#include <string>

namespace pxr9::login {

// The largest parameter text the encoding takes: 23 pieces.
inline constexpr std::size_t kCentreParamLimit = 2691;
// The result of a request whose parameter could not be encrypted (no key file, empty or too long).
inline constexpr int kCentreEncryptFailed = -10;

// The encrypted, URL-encoded parameter; nothing for an empty text, a text past the limit, or a key
// file that does not encrypt.
[[nodiscard]] std::optional<std::string> EncryptCentreParam(const std::string& text, const std::string& keyFile);

// RSA blocks as a query value: Base64 (standard alphabet, '=' padding), then URL-encoded.
[[nodiscard]] std::string EncodeCipherParam(const std::string& blocks);

// A query value, URL-encoded as the centre decodes it.
[[nodiscard]] std::string CentreValue(const std::string& value);

struct CentreRequest
{
    std::string centreUrl; // the centre's base address (already rewritten to the reachable domain)
    std::string loginName; // the API login name; also names the key file
    std::string keyFile;   // <company folder><loginName>.pem, <company folder>public.pem without a name
    std::chrono::milliseconds timeout{15000};
};

struct CentreReply
{
    int result = 0; // 0, kCentreEncryptFailed, or the transfer's failure code
    std::string body;
};

// "<redirect>/loginApi?apiUser=<user>&param=<param encrypted with the key file, or the configured key
// when the file cannot be read>"; empty when the text is past the limit or nothing encrypts.
[[nodiscard]] std::string LoginApiAddress(const std::string& redirectUrl, const std::string& apiUser,
                                          const std::string& keyFile, const std::string& param);

// The config centre's sign-on address of an account for the real/demo switch:
// "<redirect>/loginApi?apiUser=<user>&param=<encrypted>", the parameter text "userId=&password=
// &lang=zh_CN&userType=REAL|DEMO&companyId=&platTypeKey=pxtc&timeStamp=<seconds>000" with its values
// URL-encoded, encrypted with the key file (the configured key when the file cannot be read). Empty
// when the text is past the limit or nothing encrypts.
[[nodiscard]] std::string ConfigCenterLoginUrl(const std::string& redirectUrl, const std::string& apiUser,
                                               const std::string& keyFile, const std::string& account,
                                               const std::string& password, bool real, int companyId,
                                               long long nowSeconds);

[[nodiscard]] CentreReply PostCentreParam(const CentreRequest& request, const std::string& param,
                                          std::stop_token stop = {});

} // namespace pxr9::login
